#pragma once

#include "platform/iplatformrunloop.h"

#include <chrono>
#include <functional>
#include <vector>

namespace VSTGUI::X11::Test
{

// The host side of a run loop, as a VST 3 host provides it on Linux: polls the registered descriptors and
// fires the registered timers on the calling thread.
class TestRunLoop final : public IPlatformRunLoop
{
public:
    bool registerEventHandler(int fileDescriptor, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(std::uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

    // Serves descriptors and timers until `done` answers true or `limit` has passed; answers done().
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

    std::size_t eventHandlerCount() const noexcept { return descriptors.size(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Descriptor
    {
        int fd;
        IEventHandler* handler;
    };
    struct Timer
    {
        ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void serveOnce(std::chrono::milliseconds maxWait);

    std::vector<Descriptor> descriptors;
    std::vector<Timer> timers;
};

} // namespace VSTGUI::X11::Test
