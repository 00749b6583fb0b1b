// The needle meter: its detector's ballistics and the frame of the strip it shows for a level.
#include "cvumeterex.h"
#include "guitest_support.h"

#include "meterdetector.h"
#include "offscreenframe.h"
#include "plugincore.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

TEST(MeterDetector, CoefficientsFollowTheTimeConstantDefinition)
{
    struct Case
    {
        bool analog;
        float attackMs;
        float releaseMs;
        double attack;
        double release;
    };
    // exp(1000 ln(0.367) / (20 · t)) for the analog definition, exp(1000 ln(0.01) / (20 · t)) otherwise.
    const Case cases[] = {
        {true, 10.f, 200.f, std::exp(1000. * std::log(0.367) / 200.),
         std::exp(1000. * std::log(0.367) / 4000.)},
        {false, 10.f, 200.f, std::exp(1000. * std::log(0.01) / 200.),
         std::exp(1000. * std::log(0.01) / 4000.)},
        {true, 200.f, 10.f, std::exp(1000. * std::log(0.367) / 4000.),
         std::exp(1000. * std::log(0.367) / 200.)},
    };
    for (const auto& c : cases)
    {
        MeterDetector detector;
        detector.setup(20.f, c.attackMs, c.releaseMs, c.analog, MeterDetector::kRms, false);
        EXPECT_NEAR(detector.getAttackCoefficient(), c.attack, 1e-6 * c.attack) << c.analog;
        EXPECT_NEAR(detector.getReleaseCoefficient(), c.release, 1e-6) << c.analog;
        EXPECT_EQ(detector.getEnvelope(), 0.f);
    }
    MeterDetector compressorMeter;
    compressorMeter.setup(20.f, 10.f, 200.f, true, MeterDetector::kRms, false);
    EXPECT_NEAR(compressorMeter.getAttackCoefficient(), 0.00666, 1e-5);
    EXPECT_NEAR(compressorMeter.getReleaseCoefficient(), 0.778, 1e-3);
}

TEST(MeterDetector, SettlesOnTheInputInEachModeAndStepsWithItsCoefficient)
{
    struct Case
    {
        int32_t mode;
        float settled;
    };
    for (const Case c : {Case{MeterDetector::kPeak, 0.25f}, Case{MeterDetector::kMeanSquare, 0.0625f},
                         Case{MeterDetector::kRms, 0.25f}})
    {
        MeterDetector detector;
        detector.setup(20.f, 10.f, 200.f, true, c.mode, false);
        float level = 0.f;
        for (int step = 0; step < 100; ++step)
            level = detector.processLevel(0.25f);
        EXPECT_NEAR(level, c.settled, 1e-6f) << c.mode;
    }
    // One step of a fall from 1 to 0 in peak mode keeps the release coefficient's share; a rise is taken
    // with the attack coefficient; negative input counts by its magnitude.
    MeterDetector detector;
    detector.setup(20.f, 10.f, 200.f, true, MeterDetector::kPeak, false);
    const float afterRise = detector.processLevel(-1.f);
    EXPECT_FLOAT_EQ(afterRise, 1.f - detector.getAttackCoefficient());
    const float afterFall = detector.processLevel(0.f);
    EXPECT_FLOAT_EQ(afterFall, detector.getReleaseCoefficient() * afterRise);
}

TEST(MeterDetector, KeepsItsEnvelopeWithinZeroToOneEvenForNaN)
{
    MeterDetector detector;
    detector.setup(20.f, 10.f, 200.f, true, MeterDetector::kPeak, false);
    for (int step = 0; step < 50; ++step)
        detector.processLevel(4.f);
    EXPECT_EQ(detector.getEnvelope(), 1.f);
    detector.processLevel(std::nanf(""));
    EXPECT_EQ(detector.getEnvelope(), 0.f);
    EXPECT_GT(detector.processLevel(1.f), 0.9f);
}

TEST(MeterDetector, LogOutputMapsMinus60To0DbOntoTheScale)
{
    struct Case
    {
        float input;
        float shown;
    };
    const Case cases[] = {{0.f, 0.f},         {0.0005f, 0.f},    {0.001f, 0.f},
                          {0.01f, 1.f / 3.f}, {0.1f, 2.f / 3.f}, {1.f, 1.f}};
    for (const auto& c : cases)
    {
        MeterDetector detector;
        detector.setup(20.f, 0.001f, 200.f, false, MeterDetector::kPeak, true);
        EXPECT_NEAR(detector.processLevel(c.input), c.shown, 1e-5f) << c.input;
    }
}

// A meter on an offscreen frame with a needle strip whose frames each have their own colour, so that
// the frame drawn can be read back from one pixel.
class NeedleMeterTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 4;
    static constexpr int kFrameHeight = 3;
    static constexpr int kFrames = 80;

    void SetUp() override
    {
        frame = makeOwned<CFrame>(CRect(0, 0, kWidth, kFrameHeight), nullptr);
        ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    }

    static CColor colourOf(int index)
    {
        return CColor(static_cast<uint8_t>(index * 3), static_cast<uint8_t>(255 - index * 3), 7, 255);
    }

    static SharedPointer<CBitmap> makeNeedleStrip()
    {
        std::vector<CColor> frames;
        for (int i = 0; i < kFrames; ++i)
            frames.push_back(colourOf(i));
        return makeStrip(kWidth, kFrameHeight, frames);
    }

    CVuMeterEx* addMeter(bool inverted, double frameHeight = kFrameHeight, double zeroFrame = 52.,
                         int32_t mode = MeterDetector::kPeak)
    {
        auto* meter = new CVuMeterEx(CRect(0, 0, kWidth, kFrameHeight), makeNeedleStrip(), nullptr, kFrames,
                                     inverted, true);
        meter->setFrameHeight(frameHeight);
        meter->setFrameCount(kFrames);
        meter->setZeroFrame(zeroFrame);
        meter->setupBallistics(20.f, 10.f, 200.f, true, mode, false);
        frame->addView(meter);
        return meter;
    }

    // Steps and draws the meter `steps` times with `value` and answers the frame shown.
    int shownFrame(CVuMeterEx* meter, float value, int steps = 1)
    {
        for (int step = 0; step < steps; ++step)
        {
            meter->setValue(value);
            meter->advance();
            Offscreen::renderFrame(frame);
        }
        const CColor shown = Offscreen::getOffscreenFrame(frame)->getPixel(1, 1);
        for (int i = 0; i < kFrames; ++i)
        {
            if (shown == colourOf(i))
                return i;
        }
        return -1;
    }

    SharedPointer<CFrame> frame;
};

TEST_F(NeedleMeterTest, RestsOnFrameZeroAndSettlesOnFrameFloorOf79TimesTheLevel)
{
    auto* meter = addMeter(false);
    EXPECT_EQ(shownFrame(meter, 0.f), 0);
    struct Case
    {
        float value;
        int frame;
    };
    for (const auto c :
         {Case{0.25f, 19}, Case{0.6f, 47}, Case{0.999f, 78}, Case{1.f, 79}, Case{0.5f, 39}, Case{0.f, 0}})
        EXPECT_EQ(shownFrame(meter, c.value, 60), c.frame) << c.value;
}

TEST_F(NeedleMeterTest, TheNeedleFallsNoFasterThanTheDecreaseStepAllows)
{
    auto* meter = addMeter(false);
    meter->setDecreaseStepValue(0.1f);
    shownFrame(meter, 1.f, 60);
    const int afterOneRedraw = shownFrame(meter, 0.f);
    EXPECT_GE(afterOneRedraw, 71);
    EXPECT_LT(afterOneRedraw, 79);
    EXPECT_EQ(shownFrame(meter, 0.f, 80), 0);
}

// The gain-reduction needle at the timer's 20 steps a second: a 300 ms burst of 10 dB of reduction (0.05 of
// the scale a dB below the rest at 0.84) shows at once, whatever the decrease step, and the needle comes back
// with the 200 ms release.
TEST_F(NeedleMeterTest, AReductionNeedleShowsABurstAtOnceAndComesBackWithItsRelease)
{
    auto* meter = addMeter(false, kFrameHeight, 52., MeterDetector::kReduction);
    meter->setDecreaseStepValue(0.1f);
    const float rest = 0.84f;
    const float burst = rest - 0.05f * 10.f;
    EXPECT_EQ(shownFrame(meter, rest, 40), 66);
    EXPECT_NEAR(shownFrame(meter, burst), 26, 1);
    EXPECT_EQ(shownFrame(meter, burst, 5), 26);
    // Back by 63 % in 200 ms (four steps), and on the rest again within a second.
    EXPECT_NEAR(shownFrame(meter, rest, 4), 26 + 0.63 * (66 - 26), 2);
    EXPECT_EQ(shownFrame(meter, rest, 16), 66);
}

// Only a step that moves the needle to another frame asks for drawing: a settled meter, a still one and a
// step too small for a frame are not drawn again, and drawing does not move the needle.
TEST_F(NeedleMeterTest, AStepAsksForDrawingOnlyWhenTheNeedleMovesToAnotherFrame)
{
    auto* meter = addMeter(false);
    EXPECT_TRUE(meter->advance());
    Offscreen::renderFrame(frame);
    EXPECT_FALSE(meter->advance());

    meter->setValue(0.6f);
    EXPECT_TRUE(meter->advance());
    Offscreen::renderFrame(frame);
    const int afterOneStep = shownFrame(meter, 0.6f, 0);
    EXPECT_GT(afterOneStep, 0);
    Offscreen::renderFrame(frame);
    EXPECT_EQ(shownFrame(meter, 0.6f, 0), afterOneStep);
    for (int step = 0; step < 60; ++step)
    {
        if (meter->advance())
            Offscreen::renderFrame(frame);
    }
    EXPECT_EQ(shownFrame(meter, 0.6f, 0), 47);
    EXPECT_FALSE(meter->advance());
    // Just above the value that shows frame 47: the same frame, nothing to draw.
    meter->setValue(0.6f + 0.5f / 79.f);
    EXPECT_FALSE(meter->advance());
}

TEST_F(NeedleMeterTest, AnInvertedNeedleRestsBelowItsZeroFrameAndFallsToFrameZero)
{
    auto* meter = addMeter(true);
    EXPECT_EQ(shownFrame(meter, 0.f), 51);
    EXPECT_EQ(shownFrame(meter, 1.f, 60), 0);
}

TEST_F(NeedleMeterTest, ANegativeValueOrNoFrameHeightShowsFrameZero)
{
    auto* withoutHeight = addMeter(false, 0.);
    EXPECT_EQ(shownFrame(withoutHeight, 1.f, 60), 0);
    frame->removeAll();

    auto* meter = addMeter(false);
    meter->setMin(-1.f);
    shownFrame(meter, 1.f, 60);
    EXPECT_EQ(shownFrame(meter, -0.5f), 0);
    EXPECT_GT(meter->getDetector().getEnvelope(), 0.f);
}

// Which rows of a vertical LED meter are lit ("1", top first): white on over a black off bitmap.
std::string litRows(CFrame* frame, CVuMeterEx* meter, float value, int steps)
{
    for (int step = 0; step < steps; ++step)
    {
        meter->setValue(value);
        meter->advance();
        Offscreen::renderFrame(frame);
    }
    std::string rows;
    for (int y = 0; y < 8; ++y)
        rows += Offscreen::getOffscreenFrame(frame)->getPixel(1, y) == kWhiteCColor ? '1' : '0';
    return rows;
}

TEST(LedMeter, LightsFromTheBottomOrFromTheTopWhenInvertedAndTwoLedsAreALamp)
{
    const auto frame = makeOwned<CFrame>(CRect(0, 0, 4, 8), nullptr);
    ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    auto addMeter = [&](int32_t leds, bool inverted)
    {
        frame->removeAll();
        auto* meter = new CVuMeterEx(CRect(0, 0, 4, 8), makeStrip(4, 8, {kWhiteCColor}),
                                     makeStrip(4, 8, {kBlackCColor}), leds, inverted, false);
        meter->setupBallistics(20.f, 10.f, 200.f, true, MeterDetector::kPeak, false);
        frame->addView(meter);
        return meter;
    };

    auto* meter = addMeter(8, false);
    EXPECT_EQ(litRows(frame, meter, 0.5f, 60), "00001111");
    EXPECT_EQ(litRows(frame, meter, 1.f, 60), "11111111");
    meter = addMeter(8, true);
    EXPECT_EQ(litRows(frame, meter, 0.25f, 60), "11000000");

    // Two LEDs: fully on from half scale, fully off below it, at once and without decay.
    meter = addMeter(2, false);
    EXPECT_EQ(litRows(frame, meter, 0.49f, 1), "00000000");
    EXPECT_EQ(litRows(frame, meter, 0.5f, 1), "11111111");
    EXPECT_EQ(litRows(frame, meter, 0.f, 1), "00000000");
}

// The needle as the editor runs it beside the audio: the kernel processes 512-frame blocks at 48 kHz, and at
// every 50 ms tick the meter takes the kernel's deepest reading since the last one through the shipped
// ballistics. The needle's reduction (0.05 of the scale a dB below the rest at 0.84) is compared with the
// gain the engine applied.
class NeedleBesideTheAudio : public ::testing::Test
{
protected:
    static constexpr double kRateHz = 48000.0;
    static constexpr uint32_t kBlock = 512;
    static constexpr uint32_t kTickFrames = 2400;

    void SetUp() override
    {
        for (const auto& [id, value] :
             std::vector<std::pair<uint32_t, double>>{{controlID::m_uCompOFFON, 1},
                                                      {controlID::m_dThreshold, -30},
                                                      {controlID::m_dRatio, 4},
                                                      {controlID::m_dAttack_mSec, 10},
                                                      {controlID::m_dRelease_mSec, 200}})
            core.setParameterValue(id, value);
        ResetSettings settings{kRateHz, 24};
        core.reset(settings);
        const PluginParameter* meterParameter = core.findParameter(controlID::m_dMeterComp);
        needle.setupBallistics(20.f, static_cast<float>(meterParameter->meterAttackMs),
                               static_cast<float>(meterParameter->meterReleaseMs), true,
                               static_cast<int32_t>(meterParameter->detectorMode), false);
    }

    // Runs `input` through the kernel; per tick, the needle's reduction in dB and the engine's deepest gain
    // (dB, negative) during the tick.
    void play(const std::vector<float>& input)
    {
        std::vector<float> out(kBlock);
        HostTimeInfo time;
        double deepestInTick = 0.0;
        for (std::size_t start = 0; start + kBlock <= input.size(); start += kBlock)
        {
            std::vector<float> block(input.begin() + std::ptrdiff_t(start),
                                     input.begin() + std::ptrdiff_t(start + kBlock));
            float* in = block.data();
            float* outPtr = out.data();
            BlockInfo info;
            info.inputs = &in;
            info.outputs = &outPtr;
            info.numInputChannels = info.numOutputChannels = 1;
            info.numFrames = kBlock;
            info.channelPairing = {kChannelFormatMono, kChannelFormatMono};
            info.hostTime = &time;
            core.processBlock(info);
            deepestInTick = std::min(deepestInTick, core.getEngine().deepestGainDb);
            if ((start + kBlock) / kTickFrames != start / kTickFrames)
            {
                needle.setValue(static_cast<float>(core.takeMeterValue(controlID::m_dMeterComp)));
                needle.advance();
                const float level = needle.getDetector().getEnvelope();
                needleDb.push_back((1.0 - level - 0.84) / 0.05);
                engineDb.push_back(deepestInTick);
                deepestInTick = 0.0;
            }
        }
    }

    PluginCore core;
    CVuMeterEx needle{CRect(0, 0, 4, 3), nullptr, nullptr, 80, false, true};
    std::vector<double> needleDb;
    std::vector<double> engineDb;
};

TEST_F(NeedleBesideTheAudio, ASteadyToneReadsItsReductionWithinADecibel)
{
    std::vector<float> tone(static_cast<std::size_t>(kRateHz));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.35 * std::sin(2.0 * std::numbers::pi * 997.0 * double(i) / kRateHz));
    play(tone);
    // The tone's -12 dB RMS lies 18 dB over the threshold, 13.5 dB of reduction at 4:1; the detector's ripple
    // reaches deeper on the tone's crests.
    EXPECT_LT(engineDb.back(), -13.0);
    EXPECT_GT(engineDb.back(), -16.0);
    EXPECT_NEAR(needleDb.back(), engineDb.back(), 1.0);
}

TEST_F(NeedleBesideTheAudio, TheLoudestNoteOfAPhraseReadsItsReductionWithinTwoDecibels)
{
    // Plucked notes 300 ms apart, loud and soft, each a decaying tone, against the demo's threshold of -24 dB
    // (the needle's scale ends 16.8 dB down).
    core.setParameterValue(controlID::m_dThreshold, -24.0);
    std::vector<float> phrase(std::size_t(2.4 * kRateHz), 0.0f);
    const double amplitudes[] = {0.1, 0.5, 0.05, 0.9, 0.2, 0.3, 0.08, 0.4};
    for (std::size_t note = 0; note < std::size(amplitudes); ++note)
        for (std::size_t i = 0; i < std::size_t(0.3 * kRateHz); ++i)
        {
            const double t = double(i) / kRateHz;
            phrase[note * std::size_t(0.3 * kRateHz) + i] +=
                float(amplitudes[note] * std::exp(-t * 8.0) * std::sin(2.0 * std::numbers::pi * 196.0 * t));
        }
    play(phrase);
    const double deepestApplied = *std::min_element(engineDb.begin(), engineDb.end());
    const double deepestShown = *std::min_element(needleDb.begin(), needleDb.end());
    EXPECT_LT(deepestApplied, -10.0);
    EXPECT_NEAR(deepestShown, deepestApplied, 2.0);
}

} // namespace
} // namespace VSTGUI::Test
