// The host run loop an editor is served by: descriptors and timers called back on the running thread, and
// handlers that unregister themselves from inside their callback are not called again.
#include "vst3host/runloop.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using namespace Steinberg;

namespace
{

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// One handler for both kinds, counting its calls and running `action` on each.
class CountingHandler final : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
    int events = 0;
    int ticks = 0;
    std::function<void()> action;

    void PLUGIN_API onFDIsSet(Linux::FileDescriptor fd) override
    {
        char byte = 0;
        ASSERT_EQ(::read(fd, &byte, 1), 1);
        ++events;
        if (action)
            action();
    }
    void PLUGIN_API onTimer() override
    {
        ++ticks;
        if (action)
            action();
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    uint32 references = 1;
};

#pragma GCC diagnostic pop

struct Pipe
{
    int fds[2]{-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void signal() const { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
};

} // namespace

TEST(RunLoop, CallsReadableDescriptorsAndDueTimersOnTheRunningThread)
{
    auto loop = owned(new vst3host::RunLoop);
    CountingHandler descriptor;
    CountingHandler timer;
    Pipe pipe;
    ASSERT_EQ(loop->registerEventHandler(&descriptor, pipe.fds[0]), kResultOk);
    ASSERT_EQ(loop->registerTimer(&timer, 10), kResultOk);

    pipe.signal();
    EXPECT_TRUE(loop->runUntil([&] { return descriptor.events == 1 && timer.ticks >= 3; },
                               std::chrono::milliseconds(5000)));
    EXPECT_EQ(loop->unregisterEventHandler(&descriptor), kResultOk);
    EXPECT_EQ(loop->unregisterTimer(&timer), kResultOk);
    EXPECT_EQ(loop->unregisterTimer(&timer), kResultFalse);
    EXPECT_EQ(loop->registerTimer(&timer, 0), kInvalidArgument);
    EXPECT_EQ(loop->registerEventHandler(&descriptor, -1), kInvalidArgument);
    EXPECT_EQ(descriptor.references, 1u);
    EXPECT_EQ(timer.references, 1u);
}

TEST(RunLoop, AHandlerThatUnregistersInsideItsCallbackIsNotCalledAgain)
{
    auto loop = owned(new vst3host::RunLoop);
    CountingHandler first;
    CountingHandler second;
    Pipe pipe;
    // The timer removes itself and the descriptor, as an editor does when it closes from a tick.
    first.action = [&]
    {
        loop->unregisterTimer(&first);
        loop->unregisterEventHandler(&second);
    };
    ASSERT_EQ(loop->registerTimer(&first, 5), kResultOk);
    ASSERT_EQ(loop->registerEventHandler(&second, pipe.fds[0]), kResultOk);

    loop->runUntil([&] { return first.ticks == 1; }, std::chrono::milliseconds(5000));
    pipe.signal();
    loop->runFor(std::chrono::milliseconds(50));
    EXPECT_EQ(first.ticks, 1);
    EXPECT_EQ(second.events, 0);
    EXPECT_EQ(loop->timerCount(), 0u);
    EXPECT_EQ(loop->eventHandlerCount(), 0u);
}

// An idle loop sleeps until its next timer is due: `done` is asked once at the start and once per wake-up,
// and with nothing but one timer every wake-up is that timer's tick.
TEST(RunLoop, SleepsUntilTheNextTimerIsDue)
{
    auto loop = owned(new vst3host::RunLoop);
    CountingHandler timer;
    ASSERT_EQ(loop->registerTimer(&timer, 40), kResultOk);
    int asked = 0;
    loop->runUntil(
        [&]
        {
            ++asked;
            return timer.ticks == 3;
        },
        std::chrono::milliseconds(5000));
    EXPECT_EQ(timer.ticks, 3);
    EXPECT_EQ(asked, 4);
    loop->unregisterTimer(&timer);
}
