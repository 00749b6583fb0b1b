/*
 * Serves as the host's run loop in tests, all on the calling thread. Registration only appends
 * descriptor and timer entries to two vectors and unregistering erases every entry for a handler.
 * runUntil calls serveOnce in rounds; each round polls the descriptors for up to the given wait,
 * calls the handlers whose descriptor became readable, then fires the timers that are due.
 */
#include "testrunloop.h"

#include <algorithm>
#include <poll.h>

namespace VSTGUI::X11::Test
{

bool TestRunLoop::registerEventHandler(int fileDescriptor, IEventHandler* handler)
{
    // Duplicates are not checked: registering a handler twice adds two entries, and unregistering
    // removes both.
    descriptors.push_back({fileDescriptor, handler});
    return true;
}

bool TestRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    return std::erase_if(descriptors, [handler](const Descriptor& d) { return d.handler == handler; }) > 0;
}

bool TestRunLoop::registerTimer(std::uint64_t intervalMs, ITimerHandler* handler)
{
    const std::chrono::milliseconds interval(intervalMs);
    // The first firing comes one interval after registration, not at once.
    timers.push_back({handler, interval, Clock::now() + interval});
    return true;
}

bool TestRunLoop::unregisterTimer(ITimerHandler* handler)
{
    return std::erase_if(timers, [handler](const Timer& t) { return t.handler == handler; }) > 0;
}

// done is checked before each round, so the answer is true without serving anything if it already
// holds; the limit is only checked between rounds, so a call can run past it by one round.
bool TestRunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (!done())
    {
        if (Clock::now() >= end)
            return false;
        serveOnce(std::chrono::milliseconds(10));
    }
    return true;
}

void TestRunLoop::serveOnce(std::chrono::milliseconds maxWait)
{
    // Handlers may unregister themselves or others, so each is looked up again before it is called.
    const auto polled = descriptors;
    std::vector<pollfd> fds;
    for (const auto& d : polled)
        fds.push_back({d.fd, POLLIN, 0});
    // With no descriptors registered, poll simply sleeps for maxWait, which keeps timer-only loops
    // from spinning.
    poll(fds.data(), fds.size(), static_cast<int>(maxWait.count()));
    for (std::size_t i = 0; i < polled.size(); ++i)
    {
        const auto stillRegistered =
            std::any_of(descriptors.begin(), descriptors.end(),
                        [&](const Descriptor& d) { return d.handler == polled[i].handler; });
        if ((fds[i].revents & POLLIN) != 0 && stillRegistered)
            polled[i].handler->onEvent();
    }

    const auto now = Clock::now();
    // Copied because onTimer may unregister timers; each one is looked up again in the live list.
    const auto due = timers;
    for (const auto& t : due)
    {
        const auto current = std::find_if(timers.begin(), timers.end(),
                                          [&](const Timer& x) { return x.handler == t.handler; });
        // All timers are compared against one `now` taken after polling.
        if (current == timers.end() || current->due > now)
            continue;
        // The next due time counts from now, not from the missed one, so a late timer fires once:
        // a 10 ms timer served 25 ms late fires a single time and is next due 10 ms later.
        current->due = now + current->interval;
        current->handler->onTimer();
    }
}

} // namespace VSTGUI::X11::Test
