// The platform side of CVSTGUITimer.
//
// Threads: created, started and stopped on the GUI thread; fire() is called on the GUI thread.
// A started timer registers with the current run loop (iplatformrunloop.h) when there is one, and
// otherwise with the hand-driven offscreen timer queue (offscreen/offscreentimers.h).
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

std::unique_ptr<IPlatformTimer> createPlatformTimer(IPlatformTimerCallback* callback);

} // namespace VSTGUI
