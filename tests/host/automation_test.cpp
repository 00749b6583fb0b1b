#include "vst3host/automation.h"

#include <gtest/gtest.h>

#include <algorithm>

using Steinberg::int32;
using vst3host::AutomationCurve;
using vst3host::AutomationPoint;
using vst3host::automationPointsForBlock;
using vst3host::QueuePoint;

namespace
{

// At 1000 Hz a point's time in milliseconds is its sample.
constexpr double kRateHz = 1000.0;
constexpr std::int64_t kFrames = 6000;

// Jumps at 0 (from 0.1 to 0.3: the render starts at 0.3), at 2.001 s (inside the blocks of every size tried)
// and at 4.096 s (on a block boundary of every size but 333); a ramp that ends on the first sample of a block
// of 32 and of 256 (1.28 s), one that ends inside every block size, holds between and after.
const AutomationPoint kPoints[] = {{0.0, 0.1},   {0.0, 0.3},   {0.5, 0.3},   {1.28, 0.9}, {2.001, 0.9},
                                   {2.001, 0.4}, {4.096, 0.4}, {4.096, 0.0}, {5.0, 1.0}};

// The curve of kPoints, sample by sample: a jump at s reaches the old value on s - 1.
double expectedAt(std::int64_t n)
{
    if (n <= 500)
        return 0.3;
    if (n <= 1280)
        return 0.3 + 0.6 * double(n - 500) / 780.0;
    if (n <= 2000)
        return 0.9;
    if (n <= 4095)
        return 0.4;
    if (n <= 5000)
        return double(n - 4096) / 904.0;
    return 1.0;
}

const std::int64_t kCorners[] = {0, 500, 1280, 2000, 2001, 4095, 4096, 5000};

} // namespace

// Runs the blocks and rebuilds every sample as a plug-in does from what it receives (ivstparameterchanges.h):
// a straight line from the previous point, which for the block's first one is the last value sent at offset
// -1, to each point, held after the last one. Sends a point only where the curve moves.
TEST(Automation, APlugInRebuildsTheSameCurveWhateverTheBlockSize)
{
    const AutomationCurve curve(kPoints, kRateHz);
    for (const int32 blockFrames : {32, 256, 333, 4096})
    {
        double last = curve.valueAt(0); // set before activation
        for (std::int64_t start = 0; start < kFrames; start += blockFrames)
        {
            const auto frames = int32(std::min<std::int64_t>(blockFrames, kFrames - start));
            const auto points = automationPointsForBlock(curve, start, frames);
            int32 previousOffset = -1;
            for (const auto& p : points)
            {
                ASSERT_GT(p.offset, previousOffset) << "block of " << blockFrames << " at " << start;
                ASSERT_LT(p.offset, frames);
                previousOffset = p.offset;
            }
            bool moves = false;
            for (std::int64_t n = std::max<std::int64_t>(start, 1); n < start + frames; ++n)
                moves = moves || expectedAt(n) != expectedAt(n - 1);
            EXPECT_EQ(points.empty(), !moves) << "block of " << blockFrames << " at " << start;
            const auto corners =
                std::count_if(std::begin(kCorners), std::end(kCorners),
                              [&](std::int64_t c) { return c >= start && c < start + frames; });
            EXPECT_LE(std::int64_t(points.size()), corners + 1) << "the corners and the last sample at most";

            double fromOffset = -1.0;
            double fromValue = last;
            std::size_t next = 0;
            for (int32 s = 0; s < frames; ++s)
            {
                for (; next < points.size() && points[next].offset <= s; ++next)
                {
                    fromOffset = points[next].offset;
                    fromValue = points[next].value;
                }
                const double value = next == points.size() || fromOffset == s
                                         ? fromValue
                                         : fromValue + (points[next].value - fromValue) * (s - fromOffset) /
                                                           (points[next].offset - fromOffset);
                ASSERT_NEAR(value, expectedAt(start + s), 1e-12)
                    << "block of " << blockFrames << ", sample " << start + s;
            }
            if (!points.empty())
                last = points.back().value;
        }
    }
}

TEST(Automation, SendsJumpsAsTheOldValueOnTheSampleBeforeAndTheNewOneOnIt)
{
    const AutomationCurve curve(kPoints, kRateHz);
    const std::vector<QueuePoint> insideBlock = {{16, 0.9}, {17, 0.4}, {31, 0.4}};
    EXPECT_EQ(automationPointsForBlock(curve, 1984, 32), insideBlock);
    EXPECT_TRUE(automationPointsForBlock(curve, 4064, 32).empty()) << "the old value is held up to the jump";
    const std::vector<QueuePoint> onTheFirstSample = {{0, 0.0}, {31, 31.0 / 904.0}};
    EXPECT_EQ(automationPointsForBlock(curve, 4096, 32), onTheFirstSample);
    EXPECT_EQ(curve.valueAt(0), 0.3) << "a jump at 0 starts at the new value";
    const std::vector<QueuePoint> firstBlock = {};
    EXPECT_EQ(automationPointsForBlock(curve, 0, 32), firstBlock) << "the value at 0 is set before";
}

TEST(Automation, PointsOnOneSampleMergeTheLaterWinning)
{
    struct Case
    {
        std::vector<AutomationPoint> points;
        std::vector<AutomationCurve::Knot> knots;
    };
    const Case cases[] = {
        {{{0.25, 0.7}}, {{250, 0.7}}},
        // Two times that round to one sample are a jump.
        {{{0.0096, 0.2}, {0.0099, 0.6}}, {{9, 0.2}, {10, 0.6}}},
        // A jump onto a sample that already has a corner replaces it.
        {{{0.009, 0.2}, {0.010, 0.5}, {0.010, 0.8}}, {{9, 0.5}, {10, 0.8}}},
        {{{0.010, 0.2}, {0.010, 0.5}, {0.010, 0.8}}, {{9, 0.5}, {10, 0.8}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutomationCurve(c.points, kRateHz).knots(), c.knots) << c.points.size() << " points";
    const AutomationCurve constant(cases[0].points, kRateHz);
    for (const std::int64_t start : {0, 224, 240, 4096})
        EXPECT_TRUE(automationPointsForBlock(constant, start, 32).empty())
            << "a constant curve sends nothing";
}
