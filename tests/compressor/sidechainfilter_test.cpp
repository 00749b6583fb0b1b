/*
 * Checks a filter with low, band, high and band-reject outputs through the fields and getters it
 * exposes. The defaults are checked against computed coefficients, and the outputs are checked
 * against their sum rule. The tests also cover band-pass gain at the centre, retuning between
 * samples, and recovery from non-finite or runaway input. Each test builds its own filter, so no
 * state is shared between them.
 */
#include "sidechainfilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

TEST(SideChainFilter, ConstructionDefaultsAndImpulse)
{
    SideChainFilter filter;
    // Exact equality: the default g must be this very double, not just close to the one
    // setCoefficients computes.
    EXPECT_EQ(filter.g, 0.031354957919015346);
    // A unit impulse into a filter at rest gives a high pass of h and a band pass of g times that.
    filter.processSample(1.0);
    EXPECT_DOUBLE_EQ(filter.getHighPass(), 0.9686749025561621);
    EXPECT_DOUBLE_EQ(filter.getBandPass(), filter.g * 0.9686749025561621);

    // The defaults are the coefficients of 440 Hz, Q 1 at 44100 Hz.
    SideChainFilter computed;
    computed.setCoefficients(440.0, 44100.0, 1.0);
    EXPECT_NEAR(computed.g, 0.031354957919015346, 1e-12);
    EXPECT_NEAR(computed.h, 0.9686749025561621, 1e-12);
    // twoRPlusG is 2 * 0.5 + g, the damping for Q 1 plus g.
    EXPECT_NEAR(computed.twoRPlusG, 1.0313549579190153, 1e-12);
}

TEST(SideChainFilter, OutputsAlwaysSumBackToTheInput)
{
    SideChainFilter filter;
    filter.setCoefficients(300.0, 48000.0, 4.0);
    for (int i = 0; i < 2000; ++i)
    {
        // Slow and fast sines plus a unit spike every 97th sample exercise the state on smooth and
        // abrupt input alike.
        const double x = std::sin(0.05 * i) + 0.3 * std::sin(1.7 * i) + (i % 97 == 0 ? 1.0 : 0.0);
        filter.processSample(x);
        // Low plus 2 * damping * band plus high must rebuild the input to rounding for every
        // sample.
        const double sum =
            filter.getLowPass() + 2.0 * filter.damping * filter.getBandPass() + filter.getHighPass();
        ASSERT_NEAR(sum, x, 1e-12) << i;
        ASSERT_NEAR(filter.getBandReject(), x - 2.0 * filter.damping * filter.getBandPass(), 1e-15);
    }
}

TEST(SideChainFilter, BandPassGainAtTheCentreIsQ)
{
    for (const double q : {0.5, 2.0, 10.0})
    {
        const double fs = 48000.0;
        const double fc = 500.0;
        SideChainFilter filter;
        filter.setCoefficients(fc, fs, q);
        double peakBand = 0.0;
        double peakReturned = 0.0;
        // Two seconds at 48 kHz; only the second half is measured, so the start-up transient has
        // died away.
        const int n = 96000;
        for (int i = 0; i < n; ++i)
        {
            const double returned = filter.processSample(std::sin(2.0 * std::numbers::pi * fc * i / fs));
            if (i > n / 2)
            {
                peakBand = std::max(peakBand, std::fabs(filter.getBandPass()));
                peakReturned = std::max(peakReturned, std::fabs(returned));
            }
        }
        // The band-pass peak equals Q, e.g. 10 for Q 10, within 0.1 %.
        EXPECT_NEAR(peakBand, q, 1e-3 * q) << q;
        // The value processSample returns peaks at unity at the centre frequency whatever Q is.
        EXPECT_NEAR(peakReturned, 1.0, 1e-3) << q;
    }
}

TEST(SideChainFilter, RetuningChangesNoOutputUntilTheNextSample)
{
    SideChainFilter filter;
    for (int i = 0; i < 10; ++i)
        filter.processSample(std::sin(0.1 * i));
    const double low = filter.getLowPass();
    const double band = filter.getBandPass();
    const double s1 = filter.s1;
    filter.setCoefficients(1000.0, 48000.0, 10.0);
    EXPECT_EQ(filter.getLowPass(), low);
    EXPECT_EQ(filter.getBandPass(), band);
    EXPECT_EQ(filter.s1, s1);
    // Damping is 1 / (2 * Q): 1 / 20 = 0.05 for Q 10.
    EXPECT_DOUBLE_EQ(filter.damping, 0.05);
}

TEST(SideChainFilter, GarbageOrARunawayStateLeavesTheFilterAtRestForTheNextSample)
{
    const double garbage[] = {std::nan(""), INFINITY, -INFINITY, 1e30, -1e12};
    SideChainFilter fresh;
    fresh.setCoefficients(500.0, 48000.0, 2.0);
    const double expected = fresh.processSample(0.5);
    for (const double x : garbage)
    {
        SideChainFilter filter;
        filter.setCoefficients(500.0, 48000.0, 2.0);
        filter.processSample(0.3);
        // Non-finite or oversized input gives 0 and resets the state, so the next sample matches a
        // fresh filter exactly.
        EXPECT_EQ(filter.processSample(x), 0.0) << x;
        EXPECT_EQ(filter.processSample(0.5), expected) << x;
    }
    // A rate below twice the centre frequency makes the coefficients unstable: the output stays bounded.
    SideChainFilter unstable;
    // 1500 Hz is below 2 * 1000 Hz; alternating plus and minus one drives the filter at the
    // Nyquist rate.
    unstable.setCoefficients(1000.0, 1500.0, 10.0);
    for (int i = 0; i < 10000; ++i)
        ASSERT_LT(std::abs(unstable.processSample(i % 2 == 0 ? 1.0 : -1.0)), SideChainFilter::kStateCeiling)
            << i;
}

} // namespace
