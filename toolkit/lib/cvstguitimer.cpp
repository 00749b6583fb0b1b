/*
 * Runs a repeating timer that calls either a callback or a target object's notify on each tick.
 * The platform timer is made on the first start and kept for later starts. running mirrors whether
 * that timer was started successfully.
 */
#include "cvstguitimer.h"

namespace VSTGUI
{

CVSTGUITimer::CVSTGUITimer(CBaseObject* timerObject, uint32_t fireTime, bool doStart)
    : target(timerObject), fireTimeMs(fireTime)
{
    if (doStart)
        start();
}

CVSTGUITimer::CVSTGUITimer(Callback timerCallback, uint32_t fireTime, bool doStart)
    : callback(std::move(timerCallback)), fireTimeMs(fireTime)
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer() noexcept
{
    stop();
}

bool CVSTGUITimer::start()
{
    if (running)
        return true;
    // Without a platform timer, start answers false and the timer stays stopped.
    if (!platformTimer)
        platformTimer = createPlatformTimer(this);
    running = platformTimer && platformTimer->start(fireTimeMs);
    return running;
}

bool CVSTGUITimer::stop()
{
    if (!running)
        return true;
    running = false;
    return platformTimer->stop();
}

bool CVSTGUITimer::setFireTime(uint32_t newFireTimeMs)
{
    if (newFireTimeMs == fireTimeMs)
        return true;
    fireTimeMs = newFireTimeMs;
    if (!running)
        return true;
    stop();
    return start();
}

void CVSTGUITimer::fire()
{
    // Holding a reference keeps the timer alive while a callback or notify releases the last one
    // of its own.
    SharedPointer<CVSTGUITimer> keepAlive(this);
    if (callback)
        callback(this);
    else if (target)
        target->notify(this, kMsgTimer);
}

} // namespace VSTGUI
