#pragma once

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace vst3host
{

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The run loop a Linux host lends a plug-in's editor (Steinberg::Linux::IRunLoop): the plug-in registers file
// descriptors and timers, and the host calls them back on its GUI thread, which here is whichever thread runs
// run(). A handler may register or unregister handlers (itself included) from inside its callback.
// Reference counted; create it with Steinberg::owned(new RunLoop).
class RunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    RunLoop() = default;
    virtual ~RunLoop() = default;

    // Serves descriptors and timers until `done` answers true or `limit` has passed; answers done(). Sleeps
    // until a descriptor is readable or a timer is due, and asks `done` after each such wake-up.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Serves for `duration`.
    void runFor(std::chrono::milliseconds duration);

    std::size_t eventHandlerCount() const noexcept { return descriptors.size(); }
    std::size_t timerCount() const noexcept { return timers.size(); }

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    using Clock = std::chrono::steady_clock;
    struct Descriptor
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    // Waits at most `maxWait` for a descriptor, then calls the ready descriptors and the due timers once.
    void serveOnce(std::chrono::milliseconds maxWait);

    std::vector<Descriptor> descriptors;
    std::vector<Timer> timers;
    std::atomic<Steinberg::uint32> references{1};
};

#pragma GCC diagnostic pop

} // namespace vst3host
