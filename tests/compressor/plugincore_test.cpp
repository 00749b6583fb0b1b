/*
 * Tests for PluginCore, driven the way a host shell would drive it: reset with ResetSettings,
 * parameter writes by control ID, then processBlock on arrays of channel pointers. They cover the
 * parameter table, the descriptor and the presets, and that settings reach the DynamicsEngine and
 * the SideChainFilter within a four-block sync cycle. They also cover channel and side-chain
 * routing, the gain-reduction meter and what the editor takes from it, agreement between the
 * frame-by-frame path and the instruction-set block loops, and recovery after a non-finite sample.
 */
#include "plugincore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace
{

constexpr double kSampleRate = 48000.0;
// At 48 kHz a 512-frame block is about 10.7 ms, which sets how many blocks the timing checks need
// before the engine has settled.
constexpr uint32_t kBlockFrames = 512;

// Drives a PluginCore as the shell does: reset with a sample rate, then blocks of constant channel levels.
class CoreFixture : public ::testing::Test
{
protected:
    CoreFixture()
    {
        // Every fixture test starts from a reset at 48 kHz; only the construction test sees the
        // rate before any reset.
        ResetSettings settings{kSampleRate, 24};
        core.reset(settings);
    }

    struct Layout
    {
        // The pairing is what the host reports, while the counts size the buffers; the two may
        // disagree, as in the stereo-into-mono routing case.
        ChannelPairing pairing{2, 2};
        uint32_t inChannels = 2;
        uint32_t outChannels = 2;
        uint32_t auxChannels = 0;
    };

    // Runs `blocks` blocks with every channel held at its level; returns the last output frame.
    std::vector<float> run(int blocks, const Layout& layout, const std::vector<float>& inLevels,
                           const std::vector<float>& auxLevels = {})
    {
        std::vector<std::vector<float>> in(layout.inChannels, std::vector<float>(kBlockFrames));
        std::vector<std::vector<float>> out(layout.outChannels, std::vector<float>(kBlockFrames));
        std::vector<std::vector<float>> aux(layout.auxChannels, std::vector<float>(kBlockFrames));
        // inLevels must hold at least inChannels entries and auxLevels at least auxChannels
        // entries; neither is bounds-checked.
        for (uint32_t c = 0; c < layout.inChannels; ++c)
            std::fill(in[c].begin(), in[c].end(), inLevels[c]);
        for (uint32_t c = 0; c < layout.auxChannels; ++c)
            std::fill(aux[c].begin(), aux[c].end(), auxLevels[c]);
        std::vector<float*> inPtr, outPtr, auxPtr;
        for (auto& channel : in)
            inPtr.push_back(channel.data());
        for (auto& channel : out)
            outPtr.push_back(channel.data());
        for (auto& channel : aux)
            auxPtr.push_back(channel.data());

        // The same buffers are handed over for every block, and blocksRun counts blocks across
        // both run and runSamples so the sync-phase test can tell where it is in the cycle.
        for (int b = 0; b < blocks; ++b)
        {
            ++blocksRun;
            BlockInfo block;
            block.inputs = inPtr.data();
            block.outputs = outPtr.data();
            // With no side chain the core receives a null aux pointer as well as a zero channel
            // count.
            block.auxInputs = auxPtr.empty() ? nullptr : auxPtr.data();
            block.numInputChannels = layout.inChannels;
            block.numOutputChannels = layout.outChannels;
            block.numAuxInputChannels = layout.auxChannels;
            block.numFrames = kBlockFrames;
            block.channelPairing = layout.pairing;
            block.hostTime = &time;
            core.processBlock(block);
        }
        // Only the last frame of each output is kept, which after enough blocks of constant input
        // is the settled value.
        std::vector<float> last;
        for (const auto& channel : out)
            last.push_back(channel.back());
        return last;
    }

    // Processes one block of the given mono samples and returns the output.
    std::vector<float> runSamples(std::vector<float> samples)
    {
        std::vector<float> out(samples.size());
        float* inPtr = samples.data();
        float* outPtr = out.data();
        BlockInfo block;
        block.inputs = &inPtr;
        block.outputs = &outPtr;
        block.numInputChannels = 1;
        block.numOutputChannels = 1;
        // The block length is the vector length, so callers can send bursts or blocks of any size.
        block.numFrames = static_cast<uint32_t>(samples.size());
        block.channelPairing = {1, 1};
        block.hostTime = &time;
        ++blocksRun;
        core.processBlock(block);
        return out;
    }

    void set(uint32_t id, double value) { core.setParameterValue(id, value); }

    // A -40 dB threshold at ratio 20 with a 1 ms attack pushes a constant 0.1 input deep into
    // reduction within a few blocks; the 20 ms release is what the recovery test counts on.
    void compressHard()
    {
        set(controlID::m_uCompOFFON, 1);
        set(controlID::m_dThreshold, -40.0);
        set(controlID::m_dRatio, 20.0);
        set(controlID::m_dAttack_mSec, 1.0);
        set(controlID::m_dRelease_mSec, 20.0);
    }

    // The gain the settled engine applies for a constant detector amplitude.
    double settledGain(double detectorAmplitude) const
    {
        const double levelDb = 20.0 * std::log10(detectorAmplitude);
        // This uses the engine's static curve only, with no attack or release; for example,
        // amplitude 0.1 gives a level of -20 dB, and the gain in dB becomes linear via 10^(dB/20).
        return std::pow(10.0, core.getEngine().computeGainDb(levelDb) / 20.0);
    }

    PluginCore core;
    HostTimeInfo time;
    int blocksRun = 0;
};

TEST_F(CoreFixture, RegistersItsParametersInTableOrder)
{
    // Table order is not ID order: 39 sits between 14 and 15, and 131077 comes before 17, while 16
    // is never registered.
    const uint32_t ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 39, 15, 131077, 17};
    const char* names[] = {"Det Gain",     "Threshold",  "Attack Time",      "Release Time",  "Ratio",
                           "Output Gain",  "Knee Width", "Processor",        "Time Constant", "CompOFFON",
                           "CriticalFreq", "Q",          "SC Filter Off/On", "Signal Source", "Input Channel",
                           "VIEW",         "Comp",       "Scale GUI",        "Blend"};
    static_assert(std::size(ids) == kNumCompressorParameters && std::size(names) == kNumCompressorParameters);
    ASSERT_EQ(core.getNumParameters(), kNumCompressorParameters);
    for (uint32_t i = 0; i < kNumCompressorParameters; ++i)
    {
        EXPECT_EQ(static_cast<uint32_t>(core.getParameterByIndex(i)->controlID), ids[i]) << i;
        EXPECT_EQ(core.getParameterByIndex(i)->controlName, names[i]) << i;
    }
    EXPECT_NE(core.findParameter(39), nullptr);
    EXPECT_NE(core.findParameter(131077), nullptr);
    EXPECT_EQ(core.findParameter(16), nullptr);
    EXPECT_EQ(core.findParameter(131077)->getDisplayText(), "Normal");
    EXPECT_FALSE(core.findParameter(131077)->hasBinding());

    uint32_t position = 0;
    // findNextParameterOfKind moves position past each match, and when none is left it sets
    // position to the largest uint32_t and returns null.
    EXPECT_EQ(core.findNextParameterOfKind(position, ValueKind::Meter)->controlName, "Comp");
    EXPECT_EQ(core.findNextParameterOfKind(position, ValueKind::Meter), nullptr);
    EXPECT_EQ(position, std::numeric_limits<uint32_t>::max());
}

TEST_F(CoreFixture, ParametersCarryTheirRangesTextsAndAttributes)
{
    struct Case
    {
        uint32_t id;
        double min, max, defaultValue;
        const char* text;
        uint64_t attribute;
    };
    // Every bound parameter carries attribute 6 with the listed value, defaults to its listed
    // default and has smoothing off.
    const Case cases[] = {
        {0, -18, 18, 0, "0.00 dB", 0x80000000},
        {1, -60, 0, 0, "0.00 dB", 0x80000000},
        {2, 1, 300, 20, "20.00 mSec", 0x80000000},
        {3, 20, 5000, 1000, "1000.00 mSec", 0x80000000},
        {4, 1, 20, 1, "1.00 ", 0x80000000},
        {5, 0, 20, 0, "0.00 dB", 0x80000000},
        {6, 0, 20, 0, "0.00 dB", 0x80000000},
        {7, 0, 3, 0, "COMP", 0x30000000},
        {8, 0, 1, 0, "Digital", 0x30000000},
        {9, 0, 1, 0, "SWITCH OFF", 0x40000001},
        {10, 20, 1000, 500, "500.00 Hz", 0x80000000},
        {11, 0.5, 10, 0.5, "0.50 ", 0x80000000},
        {12, 0, 1, 0, "SWITCH OFF", 0x40000001},
        {13, 0, 1, 0, "Internal", 0x30000000},
        {14, 0, 1, 0, "Left", 0x30000000},
        {39, 0, 3, 0, "Main", 0x30000000},
        {15, 0, 1, 0, "0.00 Units", 0x08000000},
    };
    for (const Case& c : cases)
    {
        const PluginParameter* p = core.findParameter(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->minValue, c.min) << c.id;
        EXPECT_EQ(p->maxValue, c.max) << c.id;
        EXPECT_EQ(p->defaultValue, c.defaultValue) << c.id;
        EXPECT_EQ(p->getDisplayText(), c.text) << c.id;
        ASSERT_NE(p->getAttribute(6), nullptr) << c.id;
        EXPECT_EQ(p->getAttribute(6)->value, c.attribute) << c.id;
        EXPECT_FALSE(p->useSmoothing) << c.id;
        EXPECT_TRUE(p->hasBinding()) << c.id;
    }
    EXPECT_EQ(core.findParameter(131077)->getAttribute(6), nullptr);
    // The display text of a list parameter follows its value, so processor 2 reads "EXPAND".
    core.setParameterValue(controlID::m_uProcessor, 2);
    EXPECT_EQ(core.findParameter(controlID::m_uProcessor)->getDisplayText(), "EXPAND");
}

TEST_F(CoreFixture, DescriptorAndChannelCombinations)
{
    const PluginDescriptor& d = core.getDescriptor();
    EXPECT_EQ(d.pluginName, "VornikV0010");
    EXPECT_EQ(d.vendorName, "Ombrel");
    EXPECT_TRUE(d.hasSidechain);
    EXPECT_EQ(d.aaxProductCode, 0x6E347157u);
    EXPECT_EQ(d.aaxVendorCode, 0x72626D4Fu); // "Ombr", lowest byte first
    EXPECT_EQ(d.aaxEffectID, "aaxDeveloper.VornikV0010");
    EXPECT_EQ(d.vst3ComponentID, "{4a1d93f2-6c07-4e58-b1a9-c2e5d7f08b16}");
    // Side-chain combinations have zero outputs, and the side chain may be mono or stereo.
    EXPECT_EQ(d.ioCombinations, (std::vector<ChannelPairing>{{1, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(d.auxIOCombinations, (std::vector<ChannelPairing>{{1, 0}, {2, 0}}));
    EXPECT_EQ(PluginBase::getChannelCount(d.auxIOCombinations[1].inputFormat), 2u);
}

TEST_F(CoreFixture, FactoryPresetHoldsEveryParameter)
{
    // Preset 0 lists every parameter in table order at its default value.
    ASSERT_EQ(core.getPresetCount(), 10u); // "Factory Preset" first, then the bank
    const PresetInfo* preset = core.getPreset(0);
    EXPECT_EQ(preset->presetName, "Factory Preset");
    ASSERT_EQ(preset->presetParameters.size(), kNumCompressorParameters);
    for (uint32_t i = 0; i < kNumCompressorParameters; ++i)
    {
        const PluginParameter* p = core.getParameterByIndex(i);
        EXPECT_EQ(preset->presetParameters[i].controlID, static_cast<uint32_t>(p->controlID));
        EXPECT_EQ(preset->presetParameters[i].value, p->defaultValue) << p->controlName;
    }
    EXPECT_EQ(preset->presetParameters[kNumCompressorParameters - 2].value, 3.0); // "Scale GUI" at "Normal"
    EXPECT_EQ(preset->presetParameters.back().value, 100.0);                      // "Blend" all processed
}

TEST_F(CoreFixture, ResetHandsTheBoundDefaultsToTheDsp)
{
    const DynamicsEngine& engine = core.getEngine();
    EXPECT_EQ(engine.thresholdDb, 0.0);
    EXPECT_EQ(engine.ratio, 1.0);
    EXPECT_EQ(engine.detectorGain, 1.0);
    EXPECT_EQ(engine.getDetector().attackMs, 20.0);
    EXPECT_EQ(engine.getDetector().releaseMs, 1000.0);
    EXPECT_EQ(engine.sampleRate, 48000);
    // g = tan(pi * fc / fs); for the 500 Hz default at 48 kHz that is about 0.0327. A damping of
    // 1.0 for Q 0.5, like 0.1 for Q 5 further down, matches 1 / (2Q).
    EXPECT_NEAR(core.getSideChainFilter().g, std::tan(std::numbers::pi * 500.0 / kSampleRate), 1e-9);
    EXPECT_DOUBLE_EQ(core.getSideChainFilter().damping, 1.0);
}

// Construction leaves the DSP objects holding what the parameters hold, as a reset would at the registration
// rate: the record of what was pushed starts true, so that a setting still at its default is never missing.
TEST(CoreConstruction, TheDspHoldsTheDefaultsBeforeAnyReset)
{
    // Without a reset the DSP objects already hold the parameter defaults, at a 44100 Hz rate.
    const PluginCore core;
    const DynamicsEngine& engine = core.getEngine();
    EXPECT_EQ(engine.detectorGain, 1.0);
    EXPECT_EQ(engine.thresholdDb, 0.0);
    EXPECT_EQ(engine.getDetector().attackMs, 20.0);
    EXPECT_EQ(engine.getDetector().releaseMs, 1000.0);
    EXPECT_EQ(engine.ratio, 1.0);
    EXPECT_EQ(engine.sampleRate, 44100);
    EXPECT_NEAR(core.getSideChainFilter().g, std::tan(std::numbers::pi * 500.0 / 44100.0), 1e-9);
    EXPECT_DOUBLE_EQ(core.getSideChainFilter().damping, 1.0);
}

// Activation pushes whatever the parameters hold at that moment; a value changed back before the next sync
// must still reach the DSP then, for every setting the engine and the filter take.
TEST_F(CoreFixture, ASettingActivatedAndChangedBackBeforeTheSyncStillReachesTheDsp)
{
    const Layout mono{{1, 1}, 1, 1, 0};
    struct Case
    {
        uint32_t id;
        double activated;
        std::function<double()> dsp;
    };
    const DynamicsEngine& engine = core.getEngine();
    const SideChainFilter& filter = core.getSideChainFilter();
    const Case cases[] = {
        {controlID::m_dInputGain_dB, 12.0, [&] { return engine.detectorGain; }},
        {controlID::m_dThreshold, -30.0, [&] { return engine.thresholdDb; }},
        {controlID::m_dAttack_mSec, 200.0, [&] { return engine.getDetector().attackMs; }},
        {controlID::m_dRelease_mSec, 30.0, [&] { return engine.getDetector().releaseMs; }},
        {controlID::m_dRatio, 8.0, [&] { return engine.ratio; }},
        {controlID::m_dOutputGain_dB, 12.0, [&] { return engine.outputGain; }},
        {controlID::m_dKneeWidth, 10.0, [&] { return engine.kneeWidthDb; }},
        {controlID::m_uProcessor, 3.0, [&] { return double(engine.processorType); }},
        {controlID::m_uTimeConstant, 1.0, [&] { return double(engine.analogMode); }},
        {controlID::m_dCriticalFreq_Hz, 900.0, [&] { return filter.g; }},
        {controlID::m_dQ, 8.0, [&] { return filter.damping; }},
    };
    // For each setting: sync at the current value, write another value and reset, which pushes it;
    // then write the old value back and run one full sync cycle. The DSP must return to its
    // earlier value rather than skip the write because that value was pushed before.
    for (const Case& c : cases)
    {
        run(4, mono, {0.5f});
        const double settled = c.dsp();
        const double before = core.getParameterValue(c.id);
        set(c.id, c.activated);
        ResetSettings settings{kSampleRate, 24};
        core.reset(settings);
        EXPECT_NE(c.dsp(), settled) << c.id;
        set(c.id, before);
        run(4, mono, {0.5f});
        EXPECT_EQ(c.dsp(), settled) << c.id;
    }
}

struct RoutingCase
{
    const char* name;
    ChannelPairing pairing;
    uint32_t inChannels;
    uint32_t outChannels;
    uint32_t auxChannels;
    int inputChannel;
    int sideChain;
    float expectedInput;    // the sample that is processed; 0 where the outputs stay silent
    float expectedDetector; // what the detector hears
};

class CoreRouting : public CoreFixture, public ::testing::WithParamInterface<RoutingCase>
{
};

TEST_P(CoreRouting, ProcessesTheChosenChannelWithTheChosenDetector)
{
    const RoutingCase& c = GetParam();
    compressHard();
    set(controlID::m_uInputChannel, c.inputChannel);
    set(controlID::m_uSCInternal, c.sideChain);
    // Main inputs sit at 0.1 left and 0.2 right, and side-chain channels at 0.5 and 0.05. The
    // side-chain channel follows the chosen input channel when two exist; with one, it is used for
    // either side, and a right choice on a mono input processes the left.
    const std::vector<float> out =
        run(40, {c.pairing, c.inChannels, c.outChannels, c.auxChannels}, {0.1f, 0.2f}, {0.5f, 0.05f});
    // Every output channel must carry the chosen input times the settled gain for what the
    // detector hears, or silence where the pairing gives no valid route.
    const float expected = c.expectedInput == 0.0f
                               ? 0.0f
                               : static_cast<float>(c.expectedInput * settledGain(c.expectedDetector));
    for (const float sample : out)
        EXPECT_NEAR(sample, expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CoreRouting,
    ::testing::Values(RoutingCase{"Mono", {1, 1}, 1, 1, 0, 0, 0, 0.1f, 0.1f},
                      RoutingCase{"MonoToStereo", {1, 2}, 1, 2, 0, 0, 0, 0.1f, 0.1f},
                      RoutingCase{"StereoLeft", {2, 2}, 2, 2, 0, 0, 0, 0.1f, 0.1f},
                      RoutingCase{"StereoRight", {2, 2}, 2, 2, 0, 1, 0, 0.2f, 0.2f},
                      RoutingCase{"StereoIntoMonoIsSilent", {2, 1}, 2, 1, 0, 0, 0, 0.0f, 0.0f},
                      RoutingCase{"SideChainSelectedButAbsent", {2, 2}, 2, 2, 0, 1, 1, 0.2f, 0.2f},
                      RoutingCase{"SideChainPresentButInternal", {2, 2}, 2, 2, 2, 0, 0, 0.1f, 0.1f},
                      RoutingCase{"SideChainOneChannelRight", {2, 2}, 2, 2, 1, 1, 1, 0.2f, 0.5f},
                      RoutingCase{"SideChainTwoChannelsRight", {2, 2}, 2, 2, 2, 1, 1, 0.2f, 0.05f},
                      RoutingCase{"SideChainTwoChannelsLeft", {2, 2}, 2, 2, 2, 0, 1, 0.1f, 0.5f},
                      RoutingCase{"SideChainTwoChannelsMonoInput", {1, 1}, 1, 1, 2, 1, 1, 0.1f, 0.5f}),
    [](const ::testing::TestParamInfo<RoutingCase>& param) { return std::string(param.param.name); });

TEST_F(CoreFixture, SideChainFilterFeedsTheBandToTheDetector)
{
    compressHard();
    set(controlID::m_uSCInternal, 1);
    set(controlID::m_uSCFilterOffOn, 1);
    // A constant side chain lies outside every band: the filtered detector hears (almost) nothing.
    const std::vector<float> out = run(40, {{2, 2}, 2, 2, 2}, {0.1f, 0.2f}, {0.5f, 0.5f});
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);
    EXPECT_NEAR(out[1], 0.1f, 1e-6f);
}

TEST_F(CoreFixture, ChangesReachTheDspByTheFourthBlockWhateverThePhase)
{
    const Layout mono{{1, 1}, 1, 1, 0};
    set(controlID::m_uCompOFFON, 1);
    set(controlID::m_dRatio, 4.0);
    set(controlID::m_dAttack_mSec, 1.0);
    // A change written right after any of the four blocks of the sync cycle, the worst one included.
    for (int phase = 0; phase < 4; ++phase)
    {
        set(controlID::m_dThreshold, 0.0);
        run(8, mono, {0.5f});
        // The extra blocks line the change up with each of the four positions in blocksRun modulo
        // 4.
        while (blocksRun % 4 != phase)
            run(1, mono, {0.5f});
        EXPECT_FLOAT_EQ(run(1, mono, {0.5f})[0], 0.5f) << phase;

        set(controlID::m_dThreshold, -30.0);
        run(3, mono, {0.5f});
        // At -30 dB the input is 24 dB over the threshold; ratio 4 then takes off 18 dB, to about
        // 0.063, but only if the new threshold was pushed within these four blocks.
        EXPECT_LT(run(1, mono, {0.5f})[0], 0.25f) << phase;
        EXPECT_EQ(core.getEngine().thresholdDb, -30.0) << phase;
    }
}

TEST_F(CoreFixture, RetunesTheSideChainFilterWhenFrequencyOrQChange)
{
    set(controlID::m_dCriticalFreq_Hz, 100.0);
    set(controlID::m_dQ, 5.0);
    // Four blocks cover one sync cycle, after which the filter has g = tan(pi * 100 / 48000) and
    // damping 0.1 for Q 5.
    run(4, {{2, 2}, 2, 2, 0}, {0.0f, 0.0f});
    EXPECT_NEAR(core.getSideChainFilter().g, std::tan(std::numbers::pi * 100.0 / kSampleRate), 1e-9);
    EXPECT_DOUBLE_EQ(core.getSideChainFilter().damping, 0.1);
}

TEST_F(CoreFixture, MeterReadsEachBlocksDeepestReductionAndRestsOnTheLeftWhenSwitchedOff)
{
    // Off since construction: the needle rests on the left.
    run(8, {{1, 1}, 1, 1, 0}, {0.5f});
    EXPECT_EQ(core.getParameterValue(controlID::m_dMeterComp), 0.0);

    // On with no gain change (the factory settings) reads 0.84.
    set(controlID::m_uCompOFFON, 1);
    run(8, {{1, 1}, 1, 1, 0}, {0.5f});
    // With the compressor on and no gain change, the meter reads 0.84 rather than 0.
    EXPECT_FLOAT_EQ(static_cast<float>(core.getParameterValue(controlID::m_dMeterComp)), 0.84f);

    // 0.5 reads -6.02 dB; a limiter at -12 dB pulls it down by 5.98 dB.
    set(controlID::m_uProcessor, kProcessorLimit);
    set(controlID::m_dThreshold, -12.0);
    set(controlID::m_dAttack_mSec, 1.0);
    run(40, {{1, 1}, 1, 1, 0}, {0.5f});
    const double gainDb = core.getEngine().getGainDb();
    // A limiter at -12 dB on 0.5 (-6.02 dB) settles at -12 - (-6.02) = -5.98 dB of gain.
    EXPECT_NEAR(gainDb, -12.0 - 20.0 * std::log10(0.5), 1e-6);
    const double meter = core.getParameterValue(controlID::m_dMeterComp);
    EXPECT_NEAR(meter, PluginCore::meterValueForGainDb(gainDb), 1e-6);

    // A block whose loud part is over before its end reads the reduction of its loud part, not its last
    // frame's.
    set(controlID::m_dRelease_mSec, 20.0);
    run(4, {{1, 1}, 1, 1, 0}, {0.5f});
    // The first 200 frames are loud and the other 312 are quiet, so the gain recovers by over 3 dB
    // while the meter keeps the loud part's reading.
    std::vector<float> burst(kBlockFrames, 0.01f);
    std::fill(burst.begin(), burst.begin() + 200, 0.5f);
    runSamples(burst);
    EXPECT_GT(core.getEngine().getGainDb(), gainDb + 3.0);
    EXPECT_NEAR(core.getParameterValue(controlID::m_dMeterComp), meter, 1e-6);

    // Switched off: once the crossfade has ended the input passes untouched and the needle rests on the left.
    set(controlID::m_uCompOFFON, 0);
    // These four blocks let the off crossfade finish; after that, 0.03 reaches both outputs of a
    // mono-to-stereo layout bit for bit.
    run(4, {{1, 1}, 1, 1, 0}, {0.5f});
    const std::vector<float> out = run(8, {{1, 2}, 1, 2, 0}, {0.03f});
    EXPECT_EQ(out[0], 0.03f);
    EXPECT_EQ(out[1], 0.03f);
    EXPECT_EQ(core.getParameterValue(controlID::m_dMeterComp), 0.0);
}

TEST_F(CoreFixture, TheEditorTakesTheDeepestMeterValueSinceItLastLooked)
{
    set(controlID::m_uCompOFFON, 1);
    set(controlID::m_uProcessor, kProcessorLimit);
    set(controlID::m_dThreshold, -12.0);
    set(controlID::m_dAttack_mSec, 1.0);
    set(controlID::m_dRelease_mSec, 20.0);
    run(20, {{1, 1}, 1, 1, 0}, {0.5f});
    const double deep = core.getParameterValue(controlID::m_dMeterComp);
    // This first take clears what the editor has seen, so the next take covers only the blocks
    // that follow.
    core.takeMeterValue(controlID::m_dMeterComp);
    // A loud block, then quiet ones: the editor, looking after them, still sees the loud one.
    run(1, {{1, 1}, 1, 1, 0}, {0.5f});
    run(6, {{1, 1}, 1, 1, 0}, {0.01f});
    const double shallow = core.getParameterValue(controlID::m_dMeterComp);
    EXPECT_GT(shallow, deep + 0.2);
    // takeMeterValue returns the deepest reading since the previous take, here the loud block's,
    // though the parameter now holds the shallow value.
    EXPECT_NEAR(core.takeMeterValue(controlID::m_dMeterComp), deep, 1e-6);
    // With no block since, the last block's value.
    EXPECT_EQ(core.takeMeterValue(controlID::m_dMeterComp), shallow);
}

// The ways through a block that needs nothing between frames: frame by frame, and the block loop built for
// each instruction set this CPU runs.
struct WaysCase
{
    const char* name;
    ChannelPairing pairing;
    uint32_t inChannels;
    uint32_t outChannels;
    uint32_t auxChannels;
    // Parameter writes applied in order before the reset.
    std::vector<std::pair<uint32_t, double>> settings;
};

// One block of `in` (the main channels, then the side chain) through `core`; returns the outputs.
std::vector<std::vector<float>> runBlock(PluginCore& core, const WaysCase& c,
                                         std::vector<std::vector<float>>& in, uint32_t frames)
{
    // Outputs start at -7 so that any frame a path leaves unwritten shows up as a mismatch.
    std::vector<std::vector<float>> out(c.outChannels, std::vector<float>(frames, -7.0f));
    std::vector<float*> inPtr, outPtr;
    for (auto& channel : in)
        inPtr.push_back(channel.data());
    for (auto& channel : out)
        outPtr.push_back(channel.data());
    HostTimeInfo time;
    BlockInfo block;
    block.inputs = inPtr.data();
    block.outputs = outPtr.data();
    // The side-chain pointers follow the main ones in the same array, so `in` must hold inChannels
    // + auxChannels channels.
    block.auxInputs = inPtr.data() + c.inChannels;
    block.numInputChannels = c.inChannels;
    block.numOutputChannels = c.outChannels;
    block.numAuxInputChannels = c.auxChannels;
    block.numFrames = frames;
    block.channelPairing = c.pairing;
    block.hostTime = &time;
    core.processBlock(block);
    return out;
}

TEST(CoreBlockPaths, EveryWayGivesTheFrameByFrameOutputAndState)
{
    using namespace controlID;
    const auto compressorWith = [](std::vector<std::pair<uint32_t, double>> extra)
    {
        // The shared compressor settings go first, so any entry in `extra` for the same ID, such
        // as the gate's -30 dB threshold or the limiter's zero knee, overrides them.
        extra.insert(extra.begin(), {{m_uCompOFFON, 1},
                                     {m_dThreshold, -20},
                                     {m_dRatio, 4},
                                     {m_dKneeWidth, 10},
                                     {m_dAttack_mSec, 5},
                                     {m_dRelease_mSec, 100}});
        return extra;
    };
    const WaysCase cases[] = {
        {"SideChainThroughTheFilterRight",
         {2, 2},
         2,
         2,
         2,
         compressorWith({{m_uSCInternal, 1}, {m_uSCFilterOffOn, 1}, {m_dQ, 2}, {m_uInputChannel, 1}})},
        {"MonoToStereoInternalFiltered", {1, 2}, 1, 2, 0, compressorWith({{m_uSCFilterOffOn, 1}})},
        {"MonoLimiterHardKnee",
         {1, 1},
         1,
         1,
         0,
         compressorWith({{m_uProcessor, kProcessorLimit}, {m_dKneeWidth, 0}})},
        {"StereoGateOneSideChainChannel",
         {2, 2},
         2,
         2,
         1,
         compressorWith({{m_uProcessor, kProcessorGate}, {m_dThreshold, -30}, {m_uSCInternal, 1}})},
        {"CompressorOff", {2, 2}, 2, 2, 0, {{m_uInputChannel, 1}}},
    };
    // Noise whose level moves through the knee and far below it, in blocks of uneven length.
    const uint32_t blockFrames[] = {512, 511, 1, 0, 300, 512, 512, 77, 512, 512};
    // A fixed seed makes the noise, and so every compared output, repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);

    for (const WaysCase& c : cases)
    {
        PluginCore frameByFrame;
        frameByFrame.runFrameByFrame(true);
        ASSERT_TRUE(frameByFrame.useInstructionSet(InstructionSet::Baseline));
        PluginCore baseline;
        ASSERT_TRUE(baseline.useInstructionSet(InstructionSet::Baseline));
        PluginCore fused;
        // useInstructionSet returns false where this CPU cannot run the fused loop; that loop is
        // then skipped, and where it runs it is held to 1e-6 rather than to bit equality.
        const bool fusedRuns = fused.useInstructionSet(InstructionSet::Avx2Fma);
        for (PluginCore* core : {&frameByFrame, &baseline, &fused})
        {
            for (const auto& [id, value] : c.settings)
                core->setParameterValue(id, value);
            ResetSettings settings{kSampleRate, 24};
            // Settings are written before the reset so that the reset pushes them to the DSP.
            core->reset(settings);
        }

        for (int round = 0; round < 6; ++round)
        {
            // Round levels are 0.5, 0.25, 0.001, 0.125, 0.1 and 0.001, so the noise passes through
            // the knee and falls well below it.
            const float level = round % 3 == 2 ? 0.001f : 0.5f / static_cast<float>(1 + round);
            // The lengths include 1 and 0 frames, which test the loop edges and an empty block.
            for (const uint32_t frames : blockFrames)
            {
                std::vector<std::vector<float>> in(c.inChannels + c.auxChannels, std::vector<float>(frames));
                for (auto& channel : in)
                    std::generate(channel.begin(), channel.end(), [&] { return level * uniform(random); });
                // The frame-by-frame output is the reference, and the baseline block loop must
                // match it exactly.
                const auto expected = runBlock(frameByFrame, c, in, frames);
                ASSERT_EQ(runBlock(baseline, c, in, frames), expected) << c.name << ", round " << round;
                if (!fusedRuns)
                    continue;
                const auto out = runBlock(fused, c, in, frames);
                for (uint32_t ch = 0; ch < c.outChannels; ++ch)
                    for (uint32_t i = 0; i < frames; ++i)
                        ASSERT_NEAR(out[ch][i], expected[ch][i], 1e-6f) << c.name << ", round " << round;
            }
        }

        // The state the next block starts from, and the meter.
        const DynamicsEngine& reference = frameByFrame.getEngine();
        const DynamicsEngine& engine = baseline.getEngine();
        // The engine state, the detector state, the filter state and the meter after the last
        // block must also match bit for bit, since the next block starts from them.
        EXPECT_EQ(engine.getGainDb(), reference.getGainDb()) << c.name;
        EXPECT_EQ(engine.getGain(), reference.getGain()) << c.name;
        EXPECT_EQ(engine.getOutput(), reference.getOutput()) << c.name;
        EXPECT_EQ(engine.getDetector().envelope, reference.getDetector().envelope) << c.name;
        EXPECT_EQ(engine.getDetector().rmsLevel, reference.getDetector().rmsLevel) << c.name;
        EXPECT_EQ(engine.getDetector().rmsDb, reference.getDetector().rmsDb) << c.name;
        const SideChainFilter& referenceFilter = frameByFrame.getSideChainFilter();
        const SideChainFilter& filter = baseline.getSideChainFilter();
        EXPECT_EQ(filter.s1, referenceFilter.s1) << c.name;
        EXPECT_EQ(filter.s2, referenceFilter.s2) << c.name;
        EXPECT_EQ(filter.getHighPass(), referenceFilter.getHighPass()) << c.name;
        EXPECT_EQ(filter.getBandReject(), referenceFilter.getBandReject()) << c.name;
        const double meter = frameByFrame.getParameterValue(m_dMeterComp);
        EXPECT_EQ(baseline.getParameterValue(m_dMeterComp), meter) << c.name;
        if (fusedRuns)
        {
            EXPECT_NEAR(fused.getParameterValue(m_dMeterComp), meter, 1e-6) << c.name;
        }
    }
}

TEST_F(CoreFixture, RecoversFromANonFiniteSampleWithinTheReleaseTime)
{
    compressHard(); // release 20 ms
    const std::size_t n = 9600;
    // Each block is 9600 frames, 200 ms at 48 kHz; four of them settle the gain below -20 dB,
    // because 0.5 is about 34 dB over -40 dB and ratio 20 gives about -32 dB.
    std::vector<float> steady(n, 0.5f);
    for (int i = 0; i < 4; ++i)
        runSamples(steady);
    const double steadyGainDb = core.getEngine().getGainDb();
    ASSERT_LT(steadyGainDb, -20.0);

    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        std::vector<float> samples(n, 0.5f);
        // One bad sample early in the block; every later output must stay finite, and the gain
        // must return to its settled value.
        samples[100] = bad;
        const std::vector<float> out = runSamples(samples);
        for (std::size_t i = 101; i < n; ++i)
            ASSERT_TRUE(std::isfinite(out[i])) << i;
        // 20 ms at 48 kHz is 960 samples after the bad one.
        std::vector<float> tail(out.begin() + 101 + 960, out.end());
        for (const float sample : tail)
            EXPECT_NEAR(sample, 0.5 * std::pow(10.0, steadyGainDb / 20.0), 1e-4);
        // By the end of the block the gain is back within 1e-6 dB of where it was before the bad
        // sample.
        EXPECT_NEAR(core.getEngine().getGainDb(), steadyGainDb, 1e-6);
    }
}

} // namespace
