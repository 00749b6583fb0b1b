/*
 * Keeps one process-wide list of running hand-driven timers: start adds a timer, while stop and
 * destruction remove it. advanceTimers walks the list, letting each timer add up elapsed
 * milliseconds and fire once per whole period.
 */
#include "offscreentimers.h"

#include <algorithm>
#include <vector>

namespace VSTGUI::Offscreen
{
namespace
{

class ManualTimer;

std::vector<ManualTimer*>& runningTimers()
{
    static std::vector<ManualTimer*> list;
    return list;
}

class ManualTimer final : public IPlatformTimer
{
public:
    explicit ManualTimer(IPlatformTimerCallback* cb) : callback(cb) {}
    ~ManualTimer() noexcept override { stop(); }

    bool start(std::uint32_t period) override
    {
        if (period == 0)
            return false;
        // Restarting drops any earlier entry, so a timer is listed at most once and counts from
        // zero.
        stop();
        periodMs = period;
        elapsedMs = 0;
        runningTimers().push_back(this);
        return true;
    }
    bool stop() override
    {
        std::erase(runningTimers(), this);
        return true;
    }

    // Answers how many times the timer is due after `ms` more milliseconds.
    std::uint32_t advance(std::uint32_t ms) noexcept
    {
        elapsedMs += ms;
        // Remainders carry over: with a 30 ms period, advancing by 50 fires once and keeps 20, so
        // the next advance by 10 fires again.
        const std::uint32_t due = elapsedMs / periodMs;
        elapsedMs %= periodMs;
        return due;
    }
    void fire() { callback->fire(); }
    bool isRunning() const { return std::ranges::find(runningTimers(), this) != runningTimers().end(); }

private:
    IPlatformTimerCallback* callback;
    std::uint32_t periodMs{0};
    std::uint32_t elapsedMs{0};
};

} // namespace

void advanceTimers(std::uint32_t elapsedMs)
{
    // A callback may stop or start timers, so work on a snapshot and re-check each one.
    const auto snapshot = runningTimers();
    for (auto* timer : snapshot)
    {
        if (std::ranges::find(runningTimers(), timer) == runningTimers().end())
            continue;
        // Checked before each firing, so a callback that stops its own timer ends the rest of the
        // catch-up.
        for (auto due = timer->advance(elapsedMs); due > 0 && timer->isRunning(); --due)
            timer->fire();
    }
}

std::size_t runningTimerCount() noexcept
{
    return runningTimers().size();
}

std::unique_ptr<IPlatformTimer> createManualTimer(IPlatformTimerCallback* callback)
{
    return std::make_unique<ManualTimer>(callback);
}

} // namespace VSTGUI::Offscreen
