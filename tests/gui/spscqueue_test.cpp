// The custom views' queue from the kernel side to the GUI: how its ring of blocks grows and is reused, and
// a producer thread pushing a million values while the GUI thread drains them refresh after refresh (also
// run under ThreadSanitizer).
#include "guiconnectors.h"
#include "spscqueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

using ValueQueue = SpscQueue<double, 4096>;
using MessageQueue = SpscQueue<ViewMessage, 32>;

TEST(SpscQueue, GrowsByDoublingBlocksUpToItsLargestAndReusesTheBlocksItEmptied)
{
    struct Case
    {
        std::size_t pushed;
        std::size_t slots; // allocated once `pushed` elements wait in a fresh value queue
    };
    // A block of n slots holds n - 1 elements: 15, then 31 more in 32 slots, 63 in 64, ...
    const Case cases[] = {
        {15, 16},
        {16, 16 + 32},
        {15 + 31, 16 + 32},
        {15 + 31 + 1, 16 + 32 + 64},
        {15 + 31 + 63 + 127 + 255 + 511 + 1023 + 2047 + 4095, 8176},
        {15 + 31 + 63 + 127 + 255 + 511 + 1023 + 2047 + 4095 + 1, 8176 + 4096},
    };
    for (const auto& c : cases)
    {
        ValueQueue queue;
        EXPECT_EQ(queue.allocatedSlots(), 16u);
        for (std::size_t i = 0; i < c.pushed; ++i)
            ASSERT_TRUE(queue.push(static_cast<double>(i)));
        EXPECT_EQ(queue.allocatedSlots(), c.slots) << c.pushed;
        double value = -1.;
        for (std::size_t i = 0; i < c.pushed; ++i)
        {
            ASSERT_TRUE(queue.pop(value));
            ASSERT_EQ(value, static_cast<double>(i));
        }
        EXPECT_FALSE(queue.pop(value));
        // Drained, the ring takes the same backlog again without allocating, in order.
        for (std::size_t i = 0; i < c.pushed; ++i)
            ASSERT_TRUE(queue.push(static_cast<double>(i)));
        EXPECT_EQ(queue.allocatedSlots(), c.slots) << c.pushed;
        for (std::size_t i = 0; i < c.pushed; ++i)
        {
            ASSERT_TRUE(queue.pop(value));
            ASSERT_EQ(value, static_cast<double>(i));
        }
        EXPECT_FALSE(queue.pop(value));
    }

    // The message queue's blocks stop growing at 32 slots. A message's text is a view of text that outlives
    // it.
    std::vector<std::string> texts;
    for (int i = 0; i < 15 + 31 + 31 + 1; ++i)
        texts.push_back("message " + std::to_string(i) + " with a text too long to be kept inline");
    MessageQueue messages;
    for (int i = 0; i < 15 + 31 + 31 + 1; ++i)
    {
        ViewMessage message;
        message.value = i;
        message.queryText = texts[static_cast<std::size_t>(i)];
        ASSERT_TRUE(messages.push(message));
    }
    EXPECT_EQ(messages.allocatedSlots(), 16u + 32 + 32 + 32);
    ViewMessage received;
    for (int i = 0; i < 15 + 31 + 31 + 1; ++i)
    {
        ASSERT_TRUE(messages.pop(received));
        ASSERT_EQ(received.value, i);
        ASSERT_EQ(received.queryText,
                  "message " + std::to_string(i) + " with a text too long to be kept inline");
    }
    EXPECT_FALSE(messages.pop(received));
}

TEST(SpscQueue, ElementsPushedWhileTheConsumerIsInsideABlockKeepTheirOrderAcrossBlocks)
{
    // The consumer stays in the first block while the producer wraps around it and moves on, again and
    // again: every element comes out once, in order.
    ValueQueue queue;
    double next = 0.;
    double expected = 0.;
    double value = 0.;
    for (int round = 0; round < 1000; ++round)
    {
        const int push = 7 + round % 23;
        const int pop = 5 + round % 29;
        for (int i = 0; i < push; ++i)
            ASSERT_TRUE(queue.push(next++));
        for (int i = 0; i < pop && queue.pop(value); ++i)
            ASSERT_EQ(value, expected++);
    }
    while (queue.pop(value))
        ASSERT_EQ(value, expected++);
    EXPECT_EQ(expected, next);
}

// A producer pushes `count` numbered elements as fast as it can, pausing now and then as a kernel's
// blocks do; the consumer drains whatever is there at each "refresh" and sleeps in between. Answers the
// numbers in the order the consumer received them.
template <class Queue, class Make, class Number>
std::vector<std::int64_t> passThroughTwoThreads(Queue& queue, std::int64_t count, Make make, Number number)
{
    std::vector<std::int64_t> received;
    received.reserve(static_cast<std::size_t>(count));
    std::thread producer(
        [&]
        {
            for (std::int64_t i = 0; i < count; ++i)
            {
                while (!queue.push(make(i)))
                    std::this_thread::yield();
                if (i % 50000 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    typename Queue::value_type element{};
    for (int refresh = 0; static_cast<std::int64_t>(received.size()) < count; ++refresh)
    {
        while (queue.pop(element))
            received.push_back(number(element));
        std::this_thread::sleep_for(std::chrono::microseconds(refresh % 2 ? 100 : 1000));
    }
    producer.join();
    EXPECT_FALSE(queue.pop(element));
    return received;
}

bool isEveryNumberOnceInOrder(const std::vector<std::int64_t>& received, std::int64_t count)
{
    if (static_cast<std::int64_t>(received.size()) != count)
        return false;
    for (std::int64_t i = 0; i < count; ++i)
    {
        if (received[static_cast<std::size_t>(i)] != i)
            return false;
    }
    return true;
}

TEST(TwoThreads, AMillionValuesPushedWhileTheGuiRefreshesArriveOnceEachInOrder)
{
    constexpr std::int64_t kCount = 1'000'000;
    ValueQueue queue;
    const auto received = passThroughTwoThreads(
        queue, kCount, [](std::int64_t i) { return static_cast<double>(i); },
        [](double value) { return static_cast<std::int64_t>(value); });
    EXPECT_TRUE(isEveryNumberOnceInOrder(received, kCount));
}

// A message's texts are views of text that outlives it: they cross the threads intact.
TEST(TwoThreads, MessagesWithTextsArriveWholeOnceEachInOrder)
{
    constexpr std::int64_t kCount = 100'000;
    std::vector<std::string> texts;
    texts.reserve(kCount);
    for (std::int64_t i = 0; i < kCount; ++i)
        texts.push_back(std::to_string(i) + " a text long enough to live on the heap");
    MessageQueue queue;
    const auto received = passThroughTwoThreads(
        queue, kCount,
        [&](std::int64_t i)
        {
            ViewMessage message;
            message.messageType = kViewMessageOpacity;
            message.value = static_cast<double>(i);
            message.queryText = texts[static_cast<std::size_t>(i)];
            return message;
        },
        [&](const ViewMessage& message)
        {
            const auto i = static_cast<std::int64_t>(message.value);
            return message.queryText == texts[static_cast<std::size_t>(i)] ? i : -1;
        });
    EXPECT_TRUE(isEveryNumberOnceInOrder(received, kCount));
}

} // namespace
} // namespace VSTGUI::Test
