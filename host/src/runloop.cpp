/*
 * Keeps the file descriptors and timers a plug-in registers through Linux::IRunLoop and serves
 * them on the host's own thread. Registering only records a handler in a list. serveOnce polls the
 * recorded descriptors for no longer than the time until the nearest timer. It then calls back the
 * ready descriptors and after them the due timers. runUntil and runFor repeat serveOnce against a
 * wall-clock deadline, and the object counts its references through the FUnknown methods and
 * deletes itself at the last release.
 */
#include "vst3host/runloop.h"

#include <algorithm>
#include <poll.h>

namespace vst3host
{

using namespace Steinberg;

// Duplicates are not checked, so the same handler or descriptor can be recorded more than once,
// and each entry is polled.
tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    descriptors.push_back({handler, fd});
    return kResultOk;
}

// Removes every entry for this handler, whatever its descriptor; kResultFalse tells the caller it
// had none.
tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto removed =
        std::erase_if(descriptors, [handler](const Descriptor& d) { return d.handler == handler; });
    return removed > 0 ? kResultOk : kResultFalse;
}

// The first call back comes one interval after registration, not at once; a zero interval is
// refused with kInvalidArgument.
tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    const std::chrono::milliseconds interval(milliseconds);
    timers.push_back({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto removed = std::erase_if(timers, [handler](const Timer& t) { return t.handler == handler; });
    return removed > 0 ? kResultOk : kResultFalse;
}

void RunLoop::serveOnce(std::chrono::milliseconds maxWait)
{
    // Example: maxWait 20 ms and a timer due in 3.2 ms give a 4 ms wait; an overdue timer gives 0,
    // so poll returns at once.
    auto wait = maxWait;
    const auto now = Clock::now();
    // Rounded up: a wait cut short of a timer's due time would only wake up to find nothing due.
    for (const Timer& timer : timers)
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(
                                  std::max(timer.due - now, Clock::duration::zero())));

    std::vector<pollfd> polled;
    polled.reserve(descriptors.size());
    for (const Descriptor& d : descriptors)
        polled.push_back({d.fd, POLLIN, 0});
    // Handlers may change the lists from inside their callbacks: call back copies, and only those still
    // registered when their turn comes.
    const std::vector<Descriptor> served = descriptors;
    // A timeout gives zero and an error a negative count; either way no descriptor is called back,
    // but due timers still run below.
    if (::poll(polled.data(), polled.size(), static_cast<int>(wait.count())) > 0)
        for (std::size_t i = 0; i < polled.size(); ++i)
        {
            // Hang-up and error count as ready too, so a closed or failed descriptor still reaches
            // its handler.
            if ((polled[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            // polled and served were built from the same list in the same order, so index i names
            // one entry in both, even after a callback has changed descriptors.
            const auto& handler = served[i].handler;
            const bool stillRegistered =
                std::any_of(descriptors.begin(), descriptors.end(),
                            [&](const Descriptor& d) { return d.handler == handler; });
            if (stillRegistered)
                handler->onFDIsSet(served[i].fd);
        }

    const std::vector<Timer> due = timers;
    for (const Timer& timer : due)
    {
        // The clock is read again for each timer, since earlier callbacks take time.
        if (timer.due > Clock::now())
            continue;
        const auto it = std::find_if(timers.begin(), timers.end(),
                                     [&](const Timer& t) { return t.handler == timer.handler; });
        if (it == timers.end())
            continue;
        // The next due time counts from now, not from the old due time, so a late pass does not
        // bring a burst of catch-up calls.
        it->due = Clock::now() + it->interval;
        timer.handler->onTimer();
    }
}

// done() is checked before each pass, and the method returns true as soon as it holds. At the
// deadline it returns done() once more, so a condition met by the last pass still counts. A limit
// of zero or less serves nothing.
bool RunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (!done())
    {
        const auto left = end - Clock::now();
        if (left <= Clock::duration::zero())
            return done();
        // Rounded up so the last pass reaches the deadline instead of ending just short of it.
        serveOnce(std::chrono::ceil<std::chrono::milliseconds>(left));
    }
    return true;
}

void RunLoop::runFor(std::chrono::milliseconds duration)
{
    // The condition never holds, so this serves for the whole duration.
    runUntil([] { return false; }, duration);
}

tresult PLUGIN_API RunLoop::queryInterface(const TUID queried, void** obj)
{
    // Only FUnknown and IRunLoop are answered, both with the IRunLoop pointer and a reference
    // added for the caller; other ids get a null pointer.
    if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
    {
        addRef();
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API RunLoop::addRef()
{
    return ++references;
}

uint32 PLUGIN_API RunLoop::release()
{
    // Once the count reaches zero the object is gone and must not be touched again.
    const auto left = --references;
    if (left == 0)
        delete this;
    return left;
}

} // namespace vst3host
