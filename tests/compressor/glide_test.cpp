// The motions every setting change goes through: a Slew follows a piecewise-linear curve no faster than its
// rate, a Fade moves a weight between 0 and 1; both end exactly on their target, and running them in
// stretches of any length gives the same path as sample by sample.
#include "glide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// The path sample by sample, the way the loops see it (each stretch's value plus its step per sample),
// advancing `motion` to the end of it.
template <class Motion>
std::vector<double> walk(Motion& motion, uint32_t samples, uint32_t maxStretch = kUntilChanged)
{
    std::vector<double> path;
    while (path.size() < samples)
    {
        const uint32_t left = samples - static_cast<uint32_t>(path.size());
        const uint32_t length = std::min({motion.stretch(), left, maxStretch});
        double value = motion.value();
        for (uint32_t i = 0; i < length; ++i)
            path.push_back(value += motion.step());
        motion.advance(length);
        EXPECT_NEAR(motion.value(), path.back(), 1e-9);
    }
    return path;
}

double largestStep(double start, const std::vector<double>& path)
{
    double largest = std::abs(path.front() - start);
    for (std::size_t i = 1; i < path.size(); ++i)
        largest = std::max(largest, std::abs(path[i] - path[i - 1]));
    return largest;
}

TEST(Slew, AJumpIsChasedAtTheRateAndLandsExactlyOnItsTarget)
{
    struct Case
    {
        double from;
        double to;
        double rate;
    };
    for (const Case c : {Case{0.0, -20.0, 2.0 / 48.0}, Case{-60.0, 0.0, 2.0 / 44.1},
                         Case{1.0, 0.05, 0.1 / 48.0}, Case{3.0, 3.0 + 1e-12, 0.01}})
    {
        Slew slew;
        slew.setRate(c.rate);
        slew.settle(c.from);
        slew.curveTo(c.to, 1);
        const auto path = walk(slew, 4000);
        EXPECT_LE(largestStep(c.from, path), c.rate * (1.0 + 1e-9)) << c.from << " to " << c.to;
        const auto samplesNeeded = static_cast<std::size_t>(std::ceil(std::abs(c.to - c.from) / c.rate));
        EXPECT_NEAR(path[samplesNeeded - 1], c.to, 1e-9) << "not there after " << samplesNeeded << " samples";
        EXPECT_TRUE(slew.atRest());
        EXPECT_EQ(slew.value(), c.to);
        EXPECT_EQ(slew.stretch(), kUntilChanged);
    }
}

TEST(Slew, FollowsACurveSlowerThanItsRateExactly)
{
    Slew slew;
    slew.setRate(0.05);
    slew.settle(-30.0);
    slew.curveTo(-10.0, 1000); // 0.02 a sample
    const auto path = walk(slew, 1200);
    for (std::size_t i = 0; i < 1000; i += 97)
        EXPECT_NEAR(path[i], -30.0 + 0.02 * double(i + 1), 1e-9);
    EXPECT_NEAR(path[999], -10.0, 1e-9);
    EXPECT_EQ(slew.value(), -10.0);
    EXPECT_TRUE(slew.atRest());
}

TEST(Slew, APathDoesNotDependOnWhereItIsCut)
{
    // A fast ramp the slew lags behind, turned back while it chases, as points a host sends would.
    const auto run = [](uint32_t maxStretch)
    {
        Slew slew;
        slew.setRate(0.04);
        slew.settle(0.0);
        slew.curveTo(30.0, 200);
        auto path = walk(slew, 300, maxStretch);
        slew.curveTo(-5.0, 100);
        const auto rest = walk(slew, 800, maxStretch);
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    };
    const auto whole = run(kUntilChanged);
    for (const uint32_t cut : {1u, 7u, 64u})
    {
        const auto pieces = run(cut);
        ASSERT_EQ(pieces.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i)
            ASSERT_NEAR(pieces[i], whole[i], 1e-9) << "cut every " << cut << ", sample " << i;
    }
    EXPECT_LE(largestStep(0.0, whole), 0.04 * (1.0 + 1e-9));
    EXPECT_NEAR(whole.back(), -5.0, 1e-9);
}

TEST(Fade, CrossesInItsLengthEitherWayAndTurnsRoundWhereItIs)
{
    Fade fade;
    fade.setLength(480);
    fade.settle(false);
    fade.set(true);
    const auto up = walk(fade, 480);
    EXPECT_NEAR(up.back(), 1.0, 1e-12);
    EXPECT_EQ(fade.value(), 1.0);
    EXPECT_NEAR(up[239], 0.5, 1e-12);
    EXPECT_LE(largestStep(0.0, up), 1.0 / 480.0 + 1e-12);

    EXPECT_TRUE(fade.atRest());

    // Turned back before the end: from a quarter down again.
    fade.set(false);
    fade.advance(360);
    fade.set(true);
    fade.advance(0);
    EXPECT_NEAR(fade.value(), 0.25, 1e-12);
    fade.set(false);
    const auto down = walk(fade, 200);
    EXPECT_NEAR(down.front(), 0.25 - 1.0 / 480.0, 1e-12);
    EXPECT_NEAR(down[119], 0.0, 1e-12);
    EXPECT_TRUE(fade.atRest());

    // Between two states that swap places, the weight of the other one.
    fade.set(true);
    fade.advance(100);
    const double before = fade.value();
    fade.turnRound();
    EXPECT_NEAR(fade.value(), 1.0 - before, 1e-15);
    EXPECT_TRUE(fade.on());
}

} // namespace
