#include "dspmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The level and gain maths may replace the library's log and exp only where they agree to 1e-9 relative.
constexpr double kTolerance = 1e-10;

TEST(DspMath, LogAgreesWithTheLibraryAcrossTheDetectorRange)
{
    // From the -96 dB floor of a mean square to full scale and beyond, octave edges included.
    for (double x = 1e-12; x < 1e3; x *= 1.0137)
    {
        const double expected = std::log(x);
        ASSERT_NEAR(dspmath::ln(x), expected, kTolerance * std::max(1.0, std::fabs(expected))) << x;
    }
    for (const double x :
         {0.5, 1.0, 2.0, std::sqrt(0.5), std::sqrt(2.0), 0.7071067811865475, 1.4142135623730951})
        EXPECT_NEAR(dspmath::ln(x), std::log(x), kTolerance * std::fabs(std::log(x))) << x;
    EXPECT_EQ(dspmath::ln(1.0), 0.0);
    EXPECT_NEAR(dspmath::ln(0.5), -std::log(2.0), 1e-16);
    // Close to 1 the result keeps its relative precision.
    EXPECT_NEAR(dspmath::ln(1.0 + 1e-9) / std::log(1.0 + 1e-9), 1.0, kTolerance);
}

TEST(DspMath, ExpAgreesWithTheLibraryAcrossTheGainRange)
{
    for (double y = -30.0; y <= 30.0; y += 0.00731)
        ASSERT_NEAR(dspmath::exp(y) / std::exp(y), 1.0, kTolerance) << y;
    EXPECT_EQ(dspmath::exp(0.0), 1.0);
    // Far outside the range of any gain the result is clamped, never infinite or zero.
    EXPECT_TRUE(std::isfinite(dspmath::exp(1e6)));
    EXPECT_GT(dspmath::exp(-1e6), 0.0);
}

} // namespace
