// The platform side of CVSTGUITimer.
//
// Threads: created, started and stopped on the GUI thread; fire() is called on the GUI thread.
// A started timer registers with the current run loop (iplatformrunloop.h) when there is one, and
// otherwise runs on a timer of the platform factory (iplatformfactory.h; the offscreen platform's
// is driven by hand). Without either it does not start.
#pragma once

#include <cstdint>
#include <memory>

namespace VSTGUI
{

class IPlatformTimerCallback
{
public:
    virtual void fire() = 0;

protected:
    ~IPlatformTimerCallback() = default;
};

class IPlatformTimer
{
public:
    virtual ~IPlatformTimer() noexcept = default;
    virtual bool start(std::uint32_t periodMs) = 0;
    virtual bool stop() = 0;
};

// The toolkit's timer: serves `callback` as described above.
std::unique_ptr<IPlatformTimer> createPlatformTimer(IPlatformTimerCallback* callback);

} // namespace VSTGUI
