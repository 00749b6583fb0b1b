// The host's event loop as the toolkit sees it.
//
// Threads: the GUI thread registers and unregisters, and the run loop calls the handlers back on the
// GUI thread. Handlers stay owned by the caller and must stay alive until unregistered. This mirrors
// Steinberg::Linux::IRunLoop; the editor wraps that interface in an IPlatformRunLoop and passes it
// in FrameConfig (iplatformframe.h). The toolkit itself includes no VST 3 header.
#pragma once

#include "../vstguibase.h"

#include <cstdint>

namespace VSTGUI
{

class IPlatformRunLoop : public CBaseObject
{
public:
    class IEventHandler
    {
    public:
        // The file descriptor is readable.
        virtual void onEvent() = 0;

    protected:
        ~IEventHandler() = default;
    };

    class ITimerHandler
    {
    public:
        virtual void onTimer() = 0;

    protected:
        ~ITimerHandler() = default;
    };

    virtual bool registerEventHandler(int fileDescriptor, IEventHandler* handler) = 0;
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
    virtual bool registerTimer(std::uint64_t intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

// The run loop toolkit timers use: the one of the most recently opened frame that is still open, or
// null (then timers run on the platform factory's timers, iplatformtimer.h). Set by CFrame::open.
IPlatformRunLoop* getCurrentRunLoop() noexcept;
// Called by CFrame: `owner` opened with `runLoop` (ignored when null), or closed.
void addFrameRunLoop(const void* owner, IPlatformRunLoop* runLoop);
void removeFrameRunLoop(const void* owner) noexcept;

} // namespace VSTGUI
