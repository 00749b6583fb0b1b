/*
 * Checks the dynamics engine at 48 kHz. A table pins the static level-to-gain curve of each
 * processor mode with and without a knee; the other tests settle the engine on a steady detector
 * signal and check the applied and output gain, the detector gain, the -96 dB detector floor, an
 * unknown mode, that processFrames in chunks matches processSample exactly, and that setParameters
 * keeps the detector's level.
 */
#include "dynamicsengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Fields not named keep the engine's own defaults; the release is fixed at 100 ms.
DynamicsEngine makeEngine(int32_t processor, double thresholdDb, double ratio, double kneeDb)
{
    return DynamicsEngine({.sampleRateHz = 48000,
                           .thresholdDb = thresholdDb,
                           .releaseMs = 100.0,
                           .ratio = ratio,
                           .kneeWidthDb = kneeDb,
                           .processor = processor});
}

TEST(GainComputer, LevelToGainInEveryModeWithAndWithoutKnee)
{
    struct Case
    {
        int32_t processor;
        double thresholdDb;
        double ratio;
        double kneeDb;
        double levelDb;
        double gainDb;
    };
    // Above the threshold the compressor gives -(1 - 1/ratio) times the overshoot: -8 dB against
    // -20 at 4:1 gives -0.75 × 12 = -9. The limiter brings the level to the threshold, the
    // expander applies the same factor below it (-10 dB under at 2:1 gives -5), and the gate
    // ignores the ratio and gives level minus threshold.
    const Case cases[] = {
        // Compressor, hard knee.
        {kProcessorComp, -20, 4, 0, -8, -9.0},
        {kProcessorComp, -20, 4, 0, -20, 0.0},
        {kProcessorComp, -20, 4, 0, -30, 0.0},
        {kProcessorComp, -20, 1, 0, 0, 0.0}, // ratio 1: no gain change at any level
        // Compressor, soft knee from -25 to -15 dB.
        {kProcessorComp, -20, 4, 10, -25, 0.0},
        {kProcessorComp, -20, 4, 10, -20, 0.0},
        {kProcessorComp, -20, 4, 10, -16, -2.7},
        {kProcessorComp, -20, 4, 10, -15, -3.75}, // knee end: the hard-knee value
        {kProcessorComp, -20, 4, 10, -10, -7.5},
        // A knee reaching past 0 dBFS ends at 0 dBFS.
        {kProcessorComp, -2, 2, 10, -1, -3.0 / 7.0},
        // Limiter.
        {kProcessorLimit, -10, 1, 0, -4, -6.0},
        {kProcessorLimit, -10, 1, 0, -12, 0.0},
        {kProcessorLimit, -10, 1, 4, -9, -0.75},
        // Downward expander.
        {kProcessorExpand, -40, 2, 0, -50, -5.0},
        {kProcessorExpand, -40, 2, 0, -30, 0.0},
        {kProcessorExpand, -40, 2, 10, -45, -2.5}, // knee start: the hard-knee value
        {kProcessorExpand, -40, 2, 10, -42, -0.7},
        {kProcessorExpand, -40, 2, 10, -35, 0.0},
        // Gate: an expander with slope -1.
        {kProcessorGate, -40, 1, 0, -60, -20.0},
        {kProcessorGate, -40, 1, 0, -96, -56.0},
        {kProcessorGate, -40, 1, 0, -39, 0.0},
        {kProcessorGate, -40, 1, 10, -44, -3.6},
    };
    for (const Case& c : cases)
    {
        const DynamicsEngine engine = makeEngine(c.processor, c.thresholdDb, c.ratio, c.kneeDb);
        EXPECT_NEAR(engine.computeGainDb(c.levelDb), c.gainDb, 1e-12)
            << "processor " << c.processor << " T " << c.thresholdDb << " R " << c.ratio << " W " << c.kneeDb
            << " level " << c.levelDb;
    }
}

// Runs a steady detector signal long enough to settle and returns the engine.
DynamicsEngine settle(int32_t processor, double thresholdDb, double ratio, double detectorAmplitude)
{
    // Hard knee, one second at 48 kHz, with the audio held at 0.25 so the output is the gain times
    // 0.25.
    DynamicsEngine engine = makeEngine(processor, thresholdDb, ratio, 0.0);
    for (int i = 0; i < 48000; ++i)
        engine.processSample(0.25, detectorAmplitude);
    return engine;
}

TEST(DynamicsEngine, AppliesTheComputedGainAndTheOutputGainToTheAudio)
{
    // A constant 0.5 reads -6.02 dB RMS: 14 dB over a -20 dB threshold at 4:1 gives -10.5 dB.
    DynamicsEngine engine = settle(kProcessorComp, -20.0, 4.0, 0.5);
    const double levelDb = 20.0 * std::log10(0.5);
    EXPECT_NEAR(engine.getGainDb(), -0.75 * (levelDb + 20.0), 1e-6);
    EXPECT_NEAR(engine.getGain(), std::pow(10.0, engine.getGainDb() / 20.0), 1e-12);
    EXPECT_NEAR(engine.getOutput(), 0.25 * engine.getGain(), 1e-12);

    // Only the output gain changes, so one more sample must be the settled gain times 10^(6/20).
    engine.setParameters({.sampleRateHz = 48000,
                          .thresholdDb = -20.0,
                          .releaseMs = 100.0,
                          .ratio = 4.0,
                          .outputGainDb = 6.0,
                          .processor = kProcessorComp});
    const double out = engine.processSample(0.25, 0.5);
    EXPECT_NEAR(out, 0.25 * engine.getGain() * std::pow(10.0, 6.0 / 20.0), 1e-12);
}

TEST(DynamicsEngine, DetectorGainMovesOnlyTheDetectedLevel)
{
    DynamicsEngine engine({.sampleRateHz = 48000,
                           .detectorGainDb = 6.0,
                           .thresholdDb = -20.0,
                           .releaseMs = 100.0,
                           .ratio = 4.0});
    // The audio is silent, so only the detector path moves and the output must stay exactly 0.
    for (int i = 0; i < 48000; ++i)
        engine.processSample(0.0, 0.25);
    // 0.25 raised by 6 dB is read as about 0.5.
    EXPECT_NEAR(engine.getDetector().getLevel(), 0.25 * std::pow(10.0, 0.3), 1e-9);
    EXPECT_EQ(engine.getOutput(), 0.0);
}

TEST(DynamicsEngine, SilentDetectorReadsTheFloor)
{
    // A silent detector reads -96 dB: the -60 dB thresholds leave it untouched, while the gate at
    // -40 gives -96 + 40 = -56 dB.
    EXPECT_EQ(settle(kProcessorComp, -60.0, 20.0, 0.0).getGainDb(), 0.0);
    EXPECT_EQ(settle(kProcessorLimit, -60.0, 1.0, 0.0).getGainDb(), 0.0);
    EXPECT_NEAR(settle(kProcessorGate, -40.0, 1.0, 0.0).getGainDb(), -56.0, 1e-12);
}

TEST(DynamicsEngine, UnknownProcessorKeepsTheLastGain)
{
    DynamicsEngine engine = settle(kProcessorComp, -20.0, 4.0, 0.5);
    const double last = engine.getGainDb();
    // Mode 7 matches no processor; a silent detector would move any recomputed gain, so an
    // unchanged value shows the last one is held.
    engine.setParameters(
        {.sampleRateHz = 48000, .thresholdDb = -20.0, .releaseMs = 100.0, .ratio = 4.0, .processor = 7});
    engine.processSample(0.25, 0.0);
    EXPECT_EQ(engine.getGainDb(), last);
}

TEST(DynamicsEngine, FramesInARowMatchSampleBySampleAroundTheQuietShortcut)
{
    struct Case
    {
        const char* name;
        int32_t processor;
        double thresholdDb;
        double ratio;
        double kneeDb;
    };
    // Ratio under 1 and a threshold below the floor give quiet detector levels a gain other than 0
    // dB, so any quiet shortcut must still match the sample path.
    const Case cases[] = {
        {"soft knee", kProcessorComp, -20, 4, 10},
        {"limiter", kProcessorLimit, -30, 1, 0},
        {"ratio below 1 pushes quiet levels down", kProcessorComp, -20, 0.5, 0},
        {"negative knee width starts above the threshold", kProcessorComp, -20, 4, -6},
        {"threshold under the floor reduces silence", kProcessorLimit, -100, 1, 0},
        {"expander", kProcessorExpand, -40, 2, 6},
        {"unknown processor", 7, -20, 4, 0},
    };
    // A detector level rising from -120 dB to 0 dB and falling back in 0.01 dB steps, and audio of 0.25.
    std::vector<float> detector;
    for (int step = -12000; step <= 12000; ++step)
        detector.push_back(static_cast<float>(std::pow(10.0, (std::abs(step) * -0.01) / 20.0)));
    const std::vector<float> audio(detector.size(), 0.25f);
    // The 24,001 frames split into 24 full chunks and a final one-frame chunk.
    constexpr uint32_t kChunkFrames = 1000;

    for (const Case& c : cases)
    {
        DynamicsEngine samplewise = makeEngine(c.processor, c.thresholdDb, c.ratio, c.kneeDb);
        DynamicsEngine framewise = makeEngine(c.processor, c.thresholdDb, c.ratio, c.kneeDb);
        std::vector<double> expected(audio.size());
        std::vector<double> got(audio.size());
        for (std::size_t i = 0; i < audio.size(); ++i)
            expected[i] = samplewise.processSample(audio[i], detector[i]);
        for (std::size_t start = 0; start < audio.size(); start += kChunkFrames)
        {
            const auto frames =
                static_cast<uint32_t>(std::min<std::size_t>(kChunkFrames, audio.size() - start));
            framewise.processFrames(
                audio.data() + start, frames, [&](uint32_t i, double) { return double(detector[start + i]); },
                [&](uint32_t i, double y) { got[start + i] = y; });
        }
        // Exact equality: the chunked path must do the same arithmetic in the same order, and the
        // detector's RMS and envelope must end identical too.
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_EQ(framewise.getGainDb(), samplewise.getGainDb()) << c.name;
        EXPECT_EQ(framewise.getDetector().rmsDb, samplewise.getDetector().rmsDb) << c.name;
        EXPECT_EQ(framewise.getDetector().envelope, samplewise.getDetector().envelope) << c.name;
    }
}

TEST(DynamicsEngine, SettingsChangesKeepTheDetectorLevel)
{
    DynamicsEngine engine = settle(kProcessorComp, -20.0, 4.0, 0.5);
    const double level = engine.getDetector().getLevel();
    // Every setting changes, rate and mode included, yet the level must stay bit-identical;
    // timeConstant 1 shows up as analogMode.
    engine.setParameters({.sampleRateHz = 44100,
                          .detectorGainDb = 3.0,
                          .thresholdDb = -30.0,
                          .attackMs = 10.0,
                          .releaseMs = 200.0,
                          .ratio = 8.0,
                          .outputGainDb = 2.0,
                          .kneeWidthDb = 6.0,
                          .processor = kProcessorExpand,
                          .timeConstant = 1});
    EXPECT_EQ(engine.getDetector().getLevel(), level);
    EXPECT_EQ(engine.getDetector().analogMode, 1);
}

} // namespace
