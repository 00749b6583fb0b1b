// The audio path as hosts and validators drive it: lifecycles, unusual process calls, automation, Bypass,
// the meter, the side chain and a second thread.
#include "bundlefixture.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <limits>
#include <random>
#include <thread>
#include <tuple>

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kRateHz = 48000.0;
constexpr int32 kMaxBlock = 512;
constexpr double kToneCycles = 1000.0 / kRateHz;
constexpr std::int64_t kQuarterPeriod = 12; // frames

class Processing : public BundleTest
{
protected:
    void SetUp() override
    {
        plugin = std::make_unique<vst3host::Plugin>(*module);
        plugin->prepare(kRateHz, kMaxBlock);
        harness = std::make_unique<vst3host::ProcessHarness>(
            vst3host::ProcessHarness::layoutOf(*plugin, kMaxBlock, kRateHz));
    }

    // A steady tone on both main input channels (and, when given, another on the side chain).
    void fillInputs(double amplitude, double sidechainAmplitude = 0.0, int32 frames = kMaxBlock)
    {
        std::int64_t start = phase;
        for (int32 channel = 0; channel < 2; ++channel)
        {
            phase = start;
            fillSine(harness->input(0, channel).first(std::size_t(frames)), amplitude, kToneCycles, phase);
        }
        for (int32 channel = 0; channel < 2; ++channel)
        {
            std::int64_t sidePhase = start;
            fillSine(harness->input(1, channel).first(std::size_t(frames)), sidechainAmplitude, kToneCycles,
                     sidePhase);
        }
    }

    double outputRmsDb(int32 frames = kMaxBlock)
    {
        return rmsDb(harness->output(0, 0).first(std::size_t(frames)));
    }

    // The setting most tests start from: compressor on, 4:1, fast attack and release.
    void compressorOn(double thresholdDb)
    {
        auto& changes = harness->inputChanges();
        changes.addChange(kCompOnOff, 0, 1.0);
        changes.addChange(kRatio, 0, ratioNormalized(4.0));
        changes.addChange(kAttack, 0, attackNormalized(1.0));
        changes.addChange(kRelease, 0, releaseNormalized(20.0));
        changes.addChange(kThreshold, 0, thresholdNormalized(thresholdDb));
    }

    // Runs blocks of a steady tone long enough for the detector to settle; returns the last block's level.
    double settle(double amplitude, int blocks = 40, double sidechainAmplitude = 0.0)
    {
        for (int block = 0; block < blocks; ++block)
        {
            fillInputs(amplitude, sidechainAmplitude);
            EXPECT_EQ(harness->process(plugin->processor(), kMaxBlock), kResultOk);
        }
        return outputRmsDb();
    }

    std::unique_ptr<vst3host::Plugin> plugin;
    std::unique_ptr<vst3host::ProcessHarness> harness;
    std::int64_t phase = 0;
};

TEST_F(Processing, RepeatedLifecyclesKeepProcessing)
{
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        if (cycle == 2)
            plugin->reinitialize();
        plugin->prepare(cycle == 1 ? 44100.0 : kRateHz, kMaxBlock);
        harness = std::make_unique<vst3host::ProcessHarness>(
            vst3host::ProcessHarness::layoutOf(*plugin, kMaxBlock, kRateHz));
        compressorOn(-30.0);
        const double level = settle(0.25, 8);
        EXPECT_LT(level, rmsDb(harness->input(0, 0)) - 3.0) << "cycle " << cycle;
        plugin->unprepare();
    }
}

TEST_F(Processing, UnusualCallsAreAnsweredWithoutTouchingAudio)
{
    // Zero frames with valid buffers.
    EXPECT_EQ(harness->process(plugin->processor(), 0), kResultOk);

    // A parameter flush: no buses at all, but the changes still apply.
    harness->inputChanges().addChange(kBypass, 0, 1.0);
    ProcessData flush = harness->makeData(0);
    flush.numInputs = flush.numOutputs = 0;
    flush.inputs = flush.outputs = nullptr;
    EXPECT_EQ(plugin->processor().process(flush), kResultOk);
    harness->inputChanges().clear();
    EXPECT_EQ(plugin->getState()[kStateBytes - 2], 1); // the bypass flag

    // Buses announced with no channels and no buffers, and blocks with frames but no buffers.
    for (const int32 frames : {0, 64})
    {
        ProcessData empty = harness->makeData(frames);
        AudioBusBuffers noInput[2]{};
        AudioBusBuffers noOutput[1]{};
        empty.inputs = noInput;
        empty.outputs = noOutput;
        EXPECT_EQ(plugin->processor().process(empty), kResultOk);
    }

    // No parameter changes, no events, no context.
    ProcessData bare = harness->makeData(kMaxBlock);
    bare.inputParameterChanges = nullptr;
    bare.outputParameterChanges = nullptr;
    bare.inputEvents = nullptr;
    bare.processContext = nullptr;
    EXPECT_EQ(plugin->processor().process(bare), kResultOk);
}

TEST_F(Processing, SetupRefusesRatesTheDspCannotRunAtAndKeepsTheOneHeld)
{
    plugin->unprepare();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double refused : {0.0, 0.5, -48000.0, nan, inf, -inf, 1e300})
    {
        EXPECT_EQ(plugin->setupProcessing(refused, kMaxBlock), kResultFalse) << refused;
        ASSERT_EQ(plugin->setActive(true), kResultOk);
        compressorOn(-30.0);
        const double out = settle(0.25, 8);
        EXPECT_LT(out, rmsDb(harness->input(0, 0)) - 3.0) << refused;
        plugin->setActive(false);
    }
    // The extremes a host may really use run, and the tone stays finite.
    for (const double accepted : {1.0, 768000.0})
    {
        EXPECT_EQ(plugin->setupProcessing(accepted, kMaxBlock), kResultOk) << accepted;
        ASSERT_EQ(plugin->setActive(true), kResultOk);
        settle(0.25, 4);
        EXPECT_TRUE(std::ranges::all_of(harness->output(0, 0), [](float x) { return std::isfinite(x); }));
        plugin->setActive(false);
    }
}

TEST_F(Processing, VaryingBlockSizesAndOutOfPlaceBuffersLeaveInputsAlone)
{
    compressorOn(-30.0);
    harness->inputEvents().addNoteOn(3, 0, 60, 0.8f);
    harness->inputEvents().addNoteOff(3, 0, 60, 0.0f);
    std::mt19937 random(7);
    std::uniform_int_distribution<int32> size(1, kMaxBlock);
    for (int block = 0; block < 200; ++block)
    {
        const int32 frames = block % 50 == 0 ? kMaxBlock : size(random);
        fillInputs(0.5, 0.0, frames);
        const std::vector<float> before(harness->input(0, 0).begin(), harness->input(0, 0).end());
        ASSERT_EQ(harness->process(plugin->processor(), frames), kResultOk);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), harness->input(0, 0).begin()));
        const auto out = harness->output(0, 1).first(std::size_t(frames));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(),
                                [](float s) { return std::isfinite(s) && std::abs(s) <= 1.0f; }));
    }
}

TEST_F(Processing, ManyBlocksFromAnotherThread)
{
    fillInputs(0.25);
    int failures = 0;
    std::thread audio(
        [&]
        {
            for (int call = 0; call < 9999; ++call)
                if (harness->process(plugin->processor(), 64) != kResultOk)
                    ++failures;
        });
    audio.join();
    EXPECT_EQ(failures, 0);
}

// A host may pass a block of garbage (a crashed generator upstream, a denormal storm, a feedback loop);
// once the audio is sound again, so is the compression, with and without the detector's filter.
TEST_F(Processing, CompressionComesBackAfterABlockOfNonFiniteOrHugeSamples)
{
    const float garbage[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f,
                             std::numeric_limits<float>::max()};
    for (const bool filtered : {false, true})
        for (const float sample : garbage)
        {
            compressorOn(-30.0);
            harness->inputChanges().addChange(kSideChainFilter, 0, filtered ? 1.0 : 0.0);
            settle(0.25, 8);
            for (int32 channel = 0; channel < 2; ++channel)
                std::ranges::fill(harness->input(0, channel), sample);
            harness->process(plugin->processor(), kMaxBlock);
            const double out = settle(0.25, 40);
            EXPECT_LT(out, rmsDb(harness->input(0, 0)) - 3.0) << sample << (filtered ? " filtered" : "");
            EXPECT_TRUE(std::ranges::all_of(harness->output(0, 0), [](float x) { return std::isfinite(x); }));
        }
}

TEST_F(Processing, ThresholdAutomationReachesTheOutputWithinFourBlocks)
{
    compressorOn(0.0);
    const double uncompressed = settle(0.25);
    harness->inputChanges().addChange(kThreshold, 0, thresholdNormalized(-30.0));
    for (int block = 0; block < 3; ++block)
    {
        fillInputs(0.25);
        harness->process(plugin->processor(), kMaxBlock);
    }
    fillInputs(0.25);
    harness->process(plugin->processor(), kMaxBlock); // the fourth block after the change
    EXPECT_LT(outputRmsDb(), uncompressed - 6.0);
}

TEST_F(Processing, OnlyTheLastPointOfAQueueCounts)
{
    compressorOn(0.0);
    settle(0.25, 4);
    harness->inputChanges().addChange(kThreshold, 10, thresholdNormalized(-50.0));
    harness->inputChanges().addChange(kThreshold, 100, thresholdNormalized(-12.0));
    harness->inputChanges().addChange(kRatio, 200, 1.7); // out of range: clamped to the maximum
    harness->process(plugin->processor(), kMaxBlock);
    const auto state = plugin->getState();
    EXPECT_FLOAT_EQ(stateValue(state, stateIndexOf(kThreshold)), -12.0);
    EXPECT_FLOAT_EQ(stateValue(state, stateIndexOf(kRatio)), 20.0);
}

TEST_F(Processing, ListAutomationSelectsTheEntryTheHostShows)
{
    struct Case
    {
        ParamValue normalized;
        double entry;
    };
    // Four entries: each holds a quarter of the range, as the host's list parameter shows it.
    const Case cases[] = {{0.0, 0.0},  {0.24, 0.0}, {0.26, 1.0}, {0.6, 2.0},
                          {0.74, 2.0}, {0.76, 3.0}, {1.0, 3.0}};
    for (const Case& c : cases)
    {
        harness->inputChanges().addChange(kProcessor, 0, c.normalized);
        harness->process(plugin->processor(), kMaxBlock);
        EXPECT_EQ(stateValue(plugin->getState(), stateIndexOf(kProcessor)), c.entry) << c.normalized;
        String128 shown{};
        plugin->controller().getParamStringByValue(kProcessor, c.normalized, shown);
        const char* names[] = {"COMP", "LIMIT", "EXPAND", "GATE"};
        EXPECT_EQ(vst3host::toUtf8(shown), names[static_cast<int>(c.entry)]) << c.normalized;
    }
}

TEST_F(Processing, MeterArrivesAsOutgoingChangeWithinTheUnitRange)
{
    // Under the threshold: no gain change, so the meter rests at its 0 dB mark.
    compressorOn(0.0);
    settle(0.25);
    auto meter = harness->outputChanges().lastValue(kMeter);
    ASSERT_TRUE(meter);
    EXPECT_NEAR(*meter, 0.84, 1e-6);
    ASSERT_NE(harness->outputChanges().find(kMeter), nullptr);
    EXPECT_EQ(harness->outputChanges().find(kMeter)->getPointCount(), 1);

    compressorOn(-30.0);
    settle(0.25);
    meter = harness->outputChanges().lastValue(kMeter);
    ASSERT_TRUE(meter);
    EXPECT_GT(*meter, 0.0);
    EXPECT_LT(*meter, 0.84 - 0.05 * 6.0);

    // Far more reduction than the meter's scale shows: the value stays at 0, not below.
    harness->inputChanges().addChange(kThreshold, 0, 0.0);
    harness->inputChanges().addChange(kRatio, 0, 1.0);
    settle(1.0);
    meter = harness->outputChanges().lastValue(kMeter);
    ASSERT_TRUE(meter);
    EXPECT_EQ(*meter, 0.0);
}

TEST_F(Processing, BypassAutomationFadesToTheInputThenCopiesItAndReportsAZeroMeter)
{
    compressorOn(-40.0);
    settle(0.5);
    harness->inputChanges().addChange(kBypass, 0, 1.0);
    harness->inputChanges().addChange(kOutputGain, 0, 1.0); // applied in the same block
    fillInputs(0.5);
    harness->process(plugin->processor(), kMaxBlock);
    // The crossfade takes 10 ms; from then on the outputs are the inputs.
    const auto fadeFrames = std::size_t(0.01 * kRateHz);
    for (int32 channel = 0; channel < 2; ++channel)
    {
        EXPECT_FALSE(std::ranges::equal(harness->input(0, channel).first(fadeFrames),
                                        harness->output(0, channel).first(fadeFrames)));
        EXPECT_TRUE(std::ranges::equal(harness->input(0, channel).subspan(fadeFrames),
                                       harness->output(0, channel).subspan(fadeFrames)));
    }
    EXPECT_EQ(harness->outputChanges().lastValue(kMeter), 0.0);
    EXPECT_FLOAT_EQ(stateValue(plugin->getState(), stateIndexOf(kOutputGain)), 20.0);
    fillInputs(0.5);
    harness->process(plugin->processor(), kMaxBlock);
    for (int32 channel = 0; channel < 2; ++channel)
        EXPECT_TRUE(std::ranges::equal(harness->input(0, channel), harness->output(0, channel)));

    harness->inputChanges().addChange(kBypass, 0, 0.0);
    fillInputs(0.5);
    harness->process(plugin->processor(), kMaxBlock);
    EXPECT_FALSE(std::ranges::equal(harness->input(0, 0), harness->output(0, 0)));
}

TEST_F(Processing, BypassOfAMonoInputFeedsBothOutputs)
{
    plugin->unprepare();
    ASSERT_EQ(plugin->setBusArrangements({SpeakerArr::kMono, SpeakerArr::kStereo}, {SpeakerArr::kStereo}),
              kResultTrue);
    plugin->prepare(kRateHz, kMaxBlock);
    harness = std::make_unique<vst3host::ProcessHarness>(
        vst3host::ProcessHarness::layoutOf(*plugin, kMaxBlock, kRateHz));
    harness->inputChanges().addChange(kBypass, 0, 1.0);
    std::fill(harness->output(0, 1).begin(), harness->output(0, 1).end(), 0.75f);
    fillSine(harness->input(0, 0), 0.5, kToneCycles, phase);
    harness->process(plugin->processor(), kMaxBlock);
    EXPECT_TRUE(std::ranges::equal(harness->input(0, 0), harness->output(0, 0)));
    EXPECT_TRUE(std::ranges::equal(harness->input(0, 0), harness->output(0, 1)));
}

TEST_F(Processing, SideChainDrivesTheGainOnlyWhileSelectedAndActive)
{
    compressorOn(-30.0);
    harness->inputChanges().addChange(kSignalSource, 0, 1.0);
    // A quiet main signal under a loud side chain is pressed down...
    const double underLoudKey = settle(0.02, 40, 0.5);
    EXPECT_LT(underLoudKey, rmsDb(harness->input(0, 0)) - 6.0);
    // ...and passes with a silent one.
    const double underSilentKey = settle(0.02, 40, 0.0);
    EXPECT_NEAR(underSilentKey, rmsDb(harness->input(0, 0)), 0.5);

    // With the side-chain bus switched off by the host, nothing drives the detector.
    plugin->unprepare();
    ASSERT_EQ(plugin->activateBus(kAudio, kInput, 1, false), kResultTrue);
    plugin->setupProcessing(kRateHz, kMaxBlock);
    plugin->setActive(true);
    plugin->setProcessing(true);
    EXPECT_NEAR(settle(0.02, 40, 0.5), rmsDb(harness->input(0, 0)), 0.5);
}

TEST_F(Processing, MonoTrackWithMonoSideChainCompressesFromTheKey)
{
    plugin->unprepare();
    ASSERT_EQ(plugin->setBusArrangements({SpeakerArr::kMono, SpeakerArr::kMono}, {SpeakerArr::kMono}),
              kResultTrue);
    plugin->prepare(kRateHz, kMaxBlock);
    harness = std::make_unique<vst3host::ProcessHarness>(
        vst3host::ProcessHarness::layoutOf(*plugin, kMaxBlock, kRateHz));
    ASSERT_EQ(harness->layout().inputChannels, (std::vector<int32>{1, 1}));
    ASSERT_EQ(harness->layout().outputChannels, (std::vector<int32>{1}));

    compressorOn(-30.0);
    harness->inputChanges().addChange(kSignalSource, 0, 1.0);
    for (int block = 0; block < 40; ++block)
    {
        std::int64_t keyPhase = phase;
        fillSine(harness->input(0, 0), 0.02, kToneCycles, phase);
        fillSine(harness->input(1, 0), 0.5, kToneCycles, keyPhase);
        ASSERT_EQ(harness->process(plugin->processor(), kMaxBlock), kResultOk);
    }
    EXPECT_LT(outputRmsDb(), rmsDb(harness->input(0, 0)) - 6.0);
}

// Ardour's mono track: mono main input, an empty side chain, stereo out. The only channel is compressed
// whichever input channel is chosen, and a side chain selected with no key channels falls back to it.
TEST_F(Processing, MonoTrackWithEmptySideChainCompressesItsOnlyChannel)
{
    plugin->unprepare();
    ASSERT_EQ(plugin->setBusArrangements({SpeakerArr::kMono, SpeakerArr::kEmpty}, {SpeakerArr::kStereo}),
              kResultTrue);
    plugin->prepare(kRateHz, kMaxBlock);
    harness = std::make_unique<vst3host::ProcessHarness>(
        vst3host::ProcessHarness::layoutOf(*plugin, kMaxBlock, kRateHz));
    ASSERT_EQ(harness->layout().inputChannels, (std::vector<int32>{1, 0}));

    compressorOn(-30.0);
    harness->inputChanges().addChange(kInputChannel, 0, 1.0);
    harness->inputChanges().addChange(kSignalSource, 0, 1.0);
    for (int block = 0; block < 40; ++block)
    {
        fillSine(harness->input(0, 0), 0.25, kToneCycles, phase);
        ASSERT_EQ(harness->process(plugin->processor(), kMaxBlock), kResultOk);
    }
    const double in = rmsDb(harness->input(0, 0));
    for (int32 channel = 0; channel < 2; ++channel)
    {
        const double out = rmsDb(harness->output(0, channel));
        EXPECT_LT(out, in - 3.0) << "channel " << channel;
        EXPECT_GT(out, in - 20.0) << "channel " << channel;
    }
}

// A host that restores a project sets everything before activation and may render offline from the first
// block on: that block must already be processed with the settings, whatever the block size.
class Activation : public BundleTest, public ::testing::WithParamInterface<std::tuple<int32, bool>>
{
protected:
    // Compressor on, threshold -20 dB, ratio 4, attack 1 ms, +6 dB makeup, set through the controller.
    static void configure(vst3host::Plugin& plugin)
    {
        IEditController& controller = plugin.controller();
        controller.setParamNormalized(kCompOnOff, 1.0);
        controller.setParamNormalized(kThreshold, thresholdNormalized(-20.0));
        controller.setParamNormalized(kRatio, ratioNormalized(4.0));
        controller.setParamNormalized(kAttack, attackNormalized(1.0));
        controller.setParamNormalized(kOutputGain, 6.0 / 20.0);
    }

    // Activates and processes `silentBlocks` blocks of silence, then one block of a 1 kHz tone at -8 dBFS
    // RMS.
    static std::vector<float> toneBlockAfter(vst3host::Plugin& plugin, int32 blockFrames, int silentBlocks)
    {
        plugin.prepare(kRateHz, blockFrames);
        vst3host::ProcessHarness harness(vst3host::ProcessHarness::layoutOf(plugin, blockFrames, kRateHz));
        for (int block = 0; block < silentBlocks; ++block)
            EXPECT_EQ(harness.process(plugin.processor(), blockFrames), kResultOk);
        std::int64_t phase = kQuarterPeriod; // from the crest, so that a one-frame block is loud too
        fillSine(harness.input(0, 0), std::pow(10.0, -8.0 / 20.0) * std::sqrt(2.0), kToneCycles, phase);
        EXPECT_EQ(harness.process(plugin.processor(), blockFrames), kResultOk);
        const auto out = harness.output(0, 0);
        return {out.begin(), out.end()};
    }
};

TEST_P(Activation, FirstBlockIsProcessedWithTheSettingsMadeBeforeIt)
{
    const auto [blockFrames, throughState] = GetParam();
    vst3host::Plugin plugin(*module);
    configure(plugin);
    // Either this instance, or a fresh one restored from its saved project.
    std::unique_ptr<vst3host::Plugin> restored;
    vst3host::Plugin* host = &plugin;
    if (throughState)
    {
        restored = std::make_unique<vst3host::Plugin>(*module);
        ASSERT_EQ(restored->setState(plugin.getState()), kResultOk);
        host = restored.get();
    }
    const auto first = toneBlockAfter(*host, blockFrames, 0);

    // The same block after four silent ones, by which the block sync has handed every setting to the DSP;
    // silence leaves the detector where it starts.
    vst3host::Plugin reference(*module);
    configure(reference);
    EXPECT_EQ(first, toneBlockAfter(reference, blockFrames, 4));
    // The tone is compressed and made up, not passed through.
    std::int64_t phase = kQuarterPeriod;
    std::vector<float> input(std::size_t(blockFrames), 0.0f);
    fillSine(input, std::pow(10.0, -8.0 / 20.0) * std::sqrt(2.0), kToneCycles, phase);
    EXPECT_NE(first, input);
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, Activation,
                         ::testing::Combine(::testing::Values(1, 64, 4096), ::testing::Bool()));

} // namespace
} // namespace vst3test
