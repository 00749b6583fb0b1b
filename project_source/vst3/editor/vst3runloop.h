// The host's Steinberg::Linux::IRunLoop as the toolkit's IPlatformRunLoop. The VST 3 editor makes one from
// the run loop its IPlugFrame offers and passes it to CFrame::open in FrameConfig::runLoop, so that the
// toolkit's X11 frame and timers run on the host's loop while the toolkit itself includes no VST 3 header.
//
// Threads: GUI thread only, like the host's run loop.
#pragma once

#include "platform/iplatformrunloop.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>

#include <vector>

namespace Steinberg::Vst::Tessel
{

class VST3RunLoop final : public VSTGUI::IPlatformRunLoop
{
public:
    // Holds a reference to the host's run loop for as long as this object lives.
    explicit VST3RunLoop(Steinberg::Linux::IRunLoop* hostRunLoop);
    // Unregisters whatever is still registered, so the host never calls into a dead toolkit handler.
    ~VST3RunLoop() noexcept override;

    bool registerEventHandler(int fileDescriptor, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(std::uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

private:
    class HostEventHandler;
    class HostTimerHandler;

    Steinberg::IPtr<Steinberg::Linux::IRunLoop> host;
    std::vector<Steinberg::IPtr<HostEventHandler>> eventHandlers;
    std::vector<Steinberg::IPtr<HostTimerHandler>> timerHandlers;
};

} // namespace Steinberg::Vst::Tessel
