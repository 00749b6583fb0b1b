/*
 * Makes the toolkit's timers. Each start uses the run loop that is current at that moment; when
 * there is none, it falls back to a platform-factory timer that is created on demand and calls the
 * callback directly. stop undoes whichever source is active, and the destructor calls stop.
 */
#include "iplatformfactory.h"
#include "iplatformrunloop.h"
#include "iplatformtimer.h"

namespace VSTGUI
{
namespace
{

// Serves the timer from the run loop that is current when it starts, and from the platform factory's
// timer when there is none.
class PlatformTimer final : public IPlatformTimer, private IPlatformRunLoop::ITimerHandler
{
public:
    explicit PlatformTimer(IPlatformTimerCallback* cb) : callback(cb) {}
    ~PlatformTimer() noexcept override { stop(); }

    bool start(std::uint32_t periodMs) override
    {
        // Stopping first drops any earlier registration, so restarting with a new period never
        // leaves two sources firing.
        stop();
        if (periodMs == 0)
            return false;
        // When a run loop is current but refuses the timer, start fails without trying the factory
        // timer.
        if (auto* loop = getCurrentRunLoop())
        {
            if (loop->registerTimer(periodMs, this))
            {
                runLoop = loop;
                return true;
            }
            return false;
        }
        // The factory timer is made once and reused by later starts; with no factory installed,
        // start answers false.
        if (!platformTimer)
        {
            if (const auto* factory = getPlatformFactory())
                platformTimer = factory->createTimer(callback);
        }
        return platformTimer && platformTimer->start(periodMs);
    }
    bool stop() override
    {
        if (runLoop)
        {
            runLoop->unregisterTimer(this);
            runLoop = nullptr;
        }
        // Answers true when no factory timer was ever made.
        return !platformTimer || platformTimer->stop();
    }

private:
    // On the run-loop path the loop calls onTimer, which forwards to the callback.
    void onTimer() override { callback->fire(); }

    IPlatformTimerCallback* callback;
    std::unique_ptr<IPlatformTimer> platformTimer;
    SharedPointer<IPlatformRunLoop> runLoop;
};

} // namespace

std::unique_ptr<IPlatformTimer> createPlatformTimer(IPlatformTimerCallback* callback)
{
    return std::make_unique<PlatformTimer>(callback);
}

} // namespace VSTGUI
