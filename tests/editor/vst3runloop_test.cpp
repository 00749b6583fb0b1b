/*
 * Tests VST3RunLoop, which carries the toolkit's run-loop registrations over to a host's Linux
 * IRunLoop, against a fake host that keeps a counted reference to every wrapper it is handed. The
 * first test registers a descriptor and a timer, checks the host saw the same fd and interval,
 * then calls the host's wrappers as a host would and checks that the calls reach the toolkit
 * handler only until it is unregistered. The second checks that destroying the loop unregisters
 * everything and gives back its one reference on the host. The third checks that failed
 * registrations come back as false.
 */
#include <gtest/gtest.h>

#include "vst3runloop.h"

#include <map>

namespace Steinberg::Vst::Tessel
{
namespace
{

using Steinberg::IPtr;
using Steinberg::tresult;
namespace Linux = Steinberg::Linux;

// The VST 3 interfaces have no virtual destructor by design: objects are deleted by their own release().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A host run loop that records registrations and keeps a reference to each handler, as hosts do.
class FakeHostRunLoop final : public Linux::IRunLoop
{
public:
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (refuse)
            return Steinberg::kResultFalse;
        // The IPtr adds a reference to the wrapper, so the wrapper lives as long as this entry or
        // a copy of it does; the map is keyed by the wrapper pointer, so registering the same one
        // again replaces its entry.
        events[handler] = {IPtr<Linux::IEventHandler>(handler), fd};
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        // erase gives 1 only for a registered handler, so an unknown or repeated unregistration
        // reports kResultFalse, which the test sees as false from loop->unregisterTimer.
        return events.erase(handler) == 1 ? Steinberg::kResultOk : Steinberg::kResultFalse;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (refuse)
            return Steinberg::kResultFalse;
        timers[handler] = {IPtr<Linux::ITimerHandler>(handler), ms};
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        return timers.erase(handler) == 1 ? Steinberg::kResultOk : Steinberg::kResultFalse;
    }

    tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The counts only move and never delete, because the fake lives on the stack; starting at 1
    // lets the destruction test see the loop take and give back exactly one reference.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::uint32 references = 1;
    bool refuse = false;
    // Maps the raw pointer the host was handed to the host's own reference and the descriptor or
    // interval it came with.
    std::map<Linux::IEventHandler*, std::pair<IPtr<Linux::IEventHandler>, Linux::FileDescriptor>> events;
    std::map<Linux::ITimerHandler*, std::pair<IPtr<Linux::ITimerHandler>, Linux::TimerInterval>> timers;
};

#pragma GCC diagnostic pop

// A single toolkit handler in both roles, counting calls so the tests see which host callbacks got
// through.
struct CountingHandler final : VSTGUI::IPlatformRunLoop::IEventHandler,
                               VSTGUI::IPlatformRunLoop::ITimerHandler
{
    void onEvent() override { ++events; }
    void onTimer() override { ++ticks; }
    int events = 0;
    int ticks = 0;
};

TEST(VST3RunLoop, HostCallsReachTheToolkitHandlersUntilUnregistered)
{
    FakeHostRunLoop host;
    auto loop = VSTGUI::makeOwned<VST3RunLoop>(&host);
    CountingHandler handler;

    ASSERT_TRUE(loop->registerEventHandler(7, &handler));
    ASSERT_TRUE(loop->registerTimer(50, &handler));
    ASSERT_EQ(host.events.size(), 1u);
    ASSERT_EQ(host.timers.size(), 1u);
    EXPECT_EQ(host.events.begin()->second.second, 7);
    EXPECT_EQ(host.timers.begin()->second.second, 50u);

    // Copies of the host's references keep both wrappers alive after unregistering erases the
    // host's entries, so the late calls below still have objects to call.
    auto eventWrapper = host.events.begin()->second.first;
    auto timerWrapper = host.timers.begin()->second.first;
    void* queried = nullptr;
    // Querying IEventHandler yields the wrapper itself with a reference added, which the release()
    // below gives back so the counts stay even.
    EXPECT_EQ(eventWrapper->queryInterface(Linux::IEventHandler_iid, &queried), Steinberg::kResultOk);
    EXPECT_EQ(queried, eventWrapper.get());
    eventWrapper->release();
    EXPECT_EQ(eventWrapper->queryInterface(Linux::ITimerHandler_iid, &queried), Steinberg::kNoInterface);
    EXPECT_EQ(queried, nullptr);
    // Descriptor 7 matches the registration; one event and two timer calls must show up as 1 and
    // 2.
    eventWrapper->onFDIsSet(7);
    timerWrapper->onTimer();
    timerWrapper->onTimer();
    EXPECT_EQ(handler.events, 1);
    EXPECT_EQ(handler.ticks, 2);

    EXPECT_TRUE(loop->unregisterEventHandler(&handler));
    EXPECT_TRUE(loop->unregisterTimer(&handler));
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.timers.empty());
    EXPECT_FALSE(loop->unregisterTimer(&handler)) << "already gone";

    // A host that still holds a wrapper and calls it late must not reach the toolkit handler.
    eventWrapper->onFDIsSet(7);
    timerWrapper->onTimer();
    EXPECT_EQ(handler.events, 1);
    EXPECT_EQ(handler.ticks, 2);
}

TEST(VST3RunLoop, DestructionUnregistersEverythingAndReleasesTheHost)
{
    FakeHostRunLoop host;
    CountingHandler first;
    CountingHandler second;
    {
        auto loop = VSTGUI::makeOwned<VST3RunLoop>(&host);
        // Constructing the loop takes one reference on the host, from the fake's starting 1 to 2.
        EXPECT_EQ(host.references, 2u);
        loop->registerEventHandler(3, &first);
        loop->registerTimer(10, &first);
        loop->registerTimer(20, &second);
    }
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.timers.empty());
    // Back to 1: leaving the scope released the host once.
    EXPECT_EQ(host.references, 1u);
}

TEST(VST3RunLoop, RefusalsAreReported)
{
    FakeHostRunLoop host;
    host.refuse = true;
    auto loop = VSTGUI::makeOwned<VST3RunLoop>(&host);
    CountingHandler handler;
    EXPECT_FALSE(loop->registerEventHandler(3, &handler));
    EXPECT_FALSE(loop->registerTimer(10, &handler));
    EXPECT_FALSE(loop->registerTimer(10, nullptr));

    // With no host at all, registration reports failure.
    auto noHost = VSTGUI::makeOwned<VST3RunLoop>(nullptr);
    EXPECT_FALSE(noHost->registerTimer(10, &handler));
}

} // namespace
} // namespace Steinberg::Vst::Tessel
