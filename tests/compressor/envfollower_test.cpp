/*
 * Tests for a peak follower and an RMS follower, which smooth the input with one-pole attack and
 * release coefficients built from a time in ms, a sample rate and a digital or analog mode. Each
 * result is read back as a linear level, as dB with a -96 dB floor, or as a dB value refreshed
 * once per rate/100 calls. The tests drive samples through processSample and then inspect public
 * fields such as envelope, attackCoef and rmsLevel directly.
 */
#include "envfollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST(EnvFollowerCoefficients, DigitalAndAnalogTimeConstants)
{
    struct Case
    {
        int32_t mode;
        double attackMs;
        int32_t rate;
        double expected;
    };
    // The coefficient is base^(1000 / (rate * ms)), with base 0.01 in digital mode and e^-1 in
    // analog mode; for 1 ms at 44100 Hz that is 0.01^0.022676 = 0.90084.
    const Case cases[] = {
        {0, 1.0, 44100, 0.900841792501361},
        {0, 20.0, 48000, std::pow(0.01, 1000.0 / (48000.0 * 20.0))},
        {1, 20.0, 44100, std::pow(0.367879441, 1000.0 / 882000.0)},
        {1, 300.0, 96000, std::pow(0.367879441, 1000.0 / (96000.0 * 300.0))},
    };
    for (const Case& c : cases)
    {
        EnvFollower follower;
        // Release is passed as twice the attack, so the release check below can reuse the same
        // formula with the time doubled.
        follower.setParameters(c.attackMs, 2.0 * c.attackMs, c.rate, c.mode);
        EXPECT_NEAR(follower.attackCoef, c.expected, 1e-15) << c.mode << " " << c.attackMs;
        EXPECT_NEAR(follower.releaseCoef,
                    std::pow(c.mode ? 0.367879441 : 0.01, 1000.0 / (c.rate * 2.0 * c.attackMs)), 1e-15);
        // Integer division: 44100 gives 441, and 48000 gives 480.
        EXPECT_EQ(follower.dbInterval, c.rate / 100);
    }
    // The four-argument constructor takes the same path: exp(-1000 / 882000) = 0.998867.
    EnvFollower analog(20.0, 20.0, 44100, 1);
    EXPECT_NEAR(analog.attackCoef, 0.998867, 1e-6);
}

TEST(EnvFollowerCoefficients, StepCoversTheStatedShareInTheStatedTime)
{
    // After attackMs of a unit step, the distance to the input has shrunk to 1 % (digital) or e^-1 (analog).
    for (const int32_t mode : {0, 1})
    {
        // 480 samples are 10 ms at 48 kHz, so the remaining distance is coef^480 = base^1.
        EnvFollower follower(10.0, 10.0, 48000, mode);
        for (int i = 0; i < 480; ++i)
            follower.processSample(1.0);
        EXPECT_NEAR(1.0 - follower.getLevel(), mode ? 0.367879441 : 0.01, 1e-9) << mode;
    }
}

TEST(EnvFollowerPeak, ClampsToUnityAndFallsWithTheReleaseCoefficient)
{
    // A -2.0 input is rectified and clamped, so the level tops out at exactly 1.0.
    EnvFollower follower(1.0, 100.0, 44100, 0);
    for (int i = 0; i < 1000; ++i)
        follower.processSample(-2.0);
    EXPECT_EQ(follower.getLevel(), 1.0);

    EnvFollower falling(1.0, 1000.0, 44100, 0);
    falling.envelope = 0.5;
    // An input equal to the envelope leaves it unchanged; a zero input then scales it by
    // releaseCoef alone.
    EXPECT_EQ(falling.processSample(0.5), 0.5);
    falling.processSample(0.0);
    EXPECT_NEAR(falling.getLevel(), 0.5 * falling.releaseCoef, 1e-15);
}

TEST(EnvFollowerLevels, SilenceReadsTheFloorNeverMinusInfinity)
{
    EnvFollowerRMS rms(5.0, 50.0, 44100, 0);
    for (int i = 0; i < 100; ++i)
        rms.processSample(0.0);
    // Silence reads exactly -96 dB, whether the follower was fed zeros or was only constructed.
    EXPECT_EQ(rms.getLevelDb(), -96.0);
    EnvFollower peak;
    EXPECT_EQ(peak.getLevelDb(), -96.0);

    // Just above the floor the exact level is reported.
    peak.envelope = 2e-5;
    // 2e-5 is about -93.98 dB, which lies above the floor, so no clamping applies.
    EXPECT_NEAR(peak.getLevelDb(), 20.0 * std::log10(2e-5), 1e-9);
}

TEST(EnvFollowerLevels, RmsOfAConstantSettlesOnTheConstant)
{
    EnvFollowerRMS rms(1.0, 1.0, 44100, 0);
    double level = 0.0;
    for (int i = 0; i < 4410; ++i)
        level = rms.processSample(0.5);
    EXPECT_NEAR(level, 0.5, 1e-12);
    // The RMS envelope holds the mean square (0.25), while processSample returns its root (0.5).
    EXPECT_NEAR(rms.envelope, 0.25, 1e-12);
    EXPECT_NEAR(rms.getLevelDb(), 20.0 * std::log10(0.5), 1e-9);
    EXPECT_NEAR(rms.getLevelDb(), -6.0206, 1e-4);

    // The RMS of a full-scale sine is 1/sqrt(2).
    EnvFollowerRMS sine(50.0, 50.0, 48000, 0);
    // One second of a 1 kHz sine at 48 kHz, long enough for 50 ms times to settle.
    for (int i = 0; i < 48000; ++i)
        sine.processSample(std::sin(2.0 * 3.14159265358979 * 1000.0 * i / 48000.0));
    EXPECT_NEAR(sine.getLevel(), std::sqrt(0.5), 0.01);
}

TEST(EnvFollowerLevels, DecimatedReadingRefreshesOnceEveryIntervalPlusOneCalls)
{
    EnvFollower follower(1.0, 1.0, 44100, 0);
    follower.envelope = 0.1;
    // The first call and the next 440 return the stored -96 dB even though the envelope reads -20
    // dB.
    EXPECT_EQ(follower.getLevelDbDecimated(), -96.0); // countdown 441 on entry: the stored value
    for (int i = 0; i < 440; ++i)
        EXPECT_EQ(follower.getLevelDbDecimated(), -96.0);
    EXPECT_NEAR(follower.getLevelDbDecimated(), -20.0, 1e-9); // the 442nd call refreshes
    follower.envelope = 1.0;
    // After a refresh, the envelope change is not seen until the countdown runs out again.
    EXPECT_NEAR(follower.getLevelDbDecimated(), -20.0, 1e-9);
}

TEST(EnvFollowerLifecycle, ResetClearsTheEnvelopeButNotTheRmsReadings)
{
    EnvFollowerRMS rms(1.0, 1.0, 44100, 1);
    for (int i = 0; i < 1000; ++i)
        rms.processSample(0.5);
    rms.getLevelDb();
    const double level = rms.rmsLevel;
    const double db = rms.rmsDb;

    // reset takes new times and a new rate but keeps the mode, the previous RMS level and the dB
    // reading.
    rms.reset(10.0, 10.0, 48000);
    EXPECT_EQ(rms.envelope, 0.0);
    EXPECT_EQ(rms.analogMode, 1);
    EXPECT_EQ(rms.rmsLevel, level);
    EXPECT_EQ(rms.rmsDb, db);

    // A change of times keeps the level.
    rms.processSample(0.5);
    const double envelope = rms.envelope;
    rms.setParameters(100.0, 100.0, 48000, 0);
    EXPECT_EQ(rms.envelope, envelope);
    rms.setDefaults();
    // setDefaults returns to the 1 ms, 44100 Hz digital coefficient and to a 441-call interval.
    EXPECT_EQ(rms.attackCoef, 0.900841792501361);
    EXPECT_EQ(rms.dbInterval, 441);
}

TEST(EnvFollowerRobustness, NonFiniteInputRestartsTheEnvelopeFromSilence)
{
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
    {
        EnvFollowerRMS rms(5.0, 50.0, 48000, 0);
        for (int i = 0; i < 4800; ++i)
            rms.processSample(0.5);
        // A NaN or infinite sample sets the envelope to 0, and the following 100 ms of 0.5 at 5 ms
        // attack bring it back.
        rms.processSample(bad);
        EXPECT_EQ(rms.envelope, 0.0) << bad;
        for (int i = 0; i < 4800; ++i)
            rms.processSample(0.5);
        EXPECT_NEAR(rms.getLevel(), 0.5, 1e-6) << bad;
    }
}

} // namespace
