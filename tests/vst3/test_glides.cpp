// Changes as a host sends them inside a block: each lands at its frame and moves the output there without a
// step, whatever the setting.
#include "bundlefixture.h"

#include <algorithm>
#include <cmath>

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kRateHz = 48000.0;
constexpr int32 kBlock = 512;
constexpr int32 kChangeOffset = 200;
constexpr double kToneCycles = 997.0 / kRateHz;
constexpr double kToneAmplitude = 0.35;
constexpr int kSettleBlocks = 30;
constexpr int kBlocksAfter = 4; // 42 ms: every glide and fade has ended
constexpr int32 kOneMs = 48;

inline constexpr ParamID kDetGain = 0;
inline constexpr ParamID kKneeWidth = 6;
inline constexpr ParamID kTimeConstant = 8;
inline constexpr ParamID kCriticalFreq = 10;

struct Setting
{
    ParamID id;
    ParamValue normalized;
};

struct GlideCase
{
    const char* name;
    std::vector<Setting> before; // on top of the compressor at -30 dB, 4:1, 10 ms, 100 ms
    ParamID changed;
    ParamValue from;
    ParamValue to;
};

ParamValue outputGainNormalized(double db)
{
    return db / 20.0;
}

ParamValue detGainNormalized(double db)
{
    return (db + 18.0) / 36.0;
}

// The main input's left channel is the tone, the right one the tone 11 dB lower; the side chain is the tone
// 6 dB lower. (A switch between sources far apart in level is a level step into the detector, which its
// attack follows as it follows a note's onset: with 10 ms, by up to 0.15 dB a frame at 25 dB.)
class Glides : public BundleTest, public testing::WithParamInterface<GlideCase>
{
protected:
    struct Run
    {
        std::vector<float> input;  // left
        std::vector<float> output; // left
    };

    // The settings, then blocks of the tone; with `change`, the block after settling carries a jump of the
    // changed parameter at kChangeOffset, sent as the VST 3 header asks: the old value a frame before.
    Run run(const GlideCase& c, bool change)
    {
        vst3host::Plugin plugin(*module);
        plugin.prepare(kRateHz, kBlock);
        vst3host::ProcessHarness harness(vst3host::ProcessHarness::layoutOf(plugin, kBlock, kRateHz));
        std::vector<Setting> settings = {{kCompOnOff, 1.0},
                                         {kThreshold, thresholdNormalized(-30.0)},
                                         {kRatio, ratioNormalized(4.0)},
                                         {kAttack, attackNormalized(10.0)},
                                         {kRelease, releaseNormalized(100.0)}};
        settings.insert(settings.end(), c.before.begin(), c.before.end());
        settings.push_back({c.changed, c.from});
        for (const Setting& s : settings)
            harness.inputChanges().addChange(s.id, 0, s.normalized);

        Run result;
        std::int64_t phase = 0;
        for (int block = 0; block < kSettleBlocks + 1 + kBlocksAfter; ++block)
        {
            const std::int64_t start = phase;
            fillSine(harness.input(0, 0), kToneAmplitude, kToneCycles, phase);
            phase = start;
            fillSine(harness.input(0, 1), kToneAmplitude * 0.28, kToneCycles, phase);
            phase = start;
            fillSine(harness.input(1, 0), kToneAmplitude * 0.5, kToneCycles, phase);
            phase = start;
            fillSine(harness.input(1, 1), kToneAmplitude * 0.5, kToneCycles, phase);
            if (change && block == kSettleBlocks)
            {
                harness.inputChanges().addChange(c.changed, kChangeOffset - 1, c.from);
                harness.inputChanges().addChange(c.changed, kChangeOffset, c.to);
            }
            EXPECT_EQ(harness.process(plugin.processor(), kBlock), kResultOk);
            if (block >= kSettleBlocks)
            {
                const auto in = harness.input(0, 0);
                const auto out = harness.output(0, 0);
                result.input.insert(result.input.end(), in.begin(), in.end());
                result.output.insert(result.output.end(), out.begin(), out.end());
            }
        }
        plugin.unprepare();
        return result;
    }
};

// The largest change of the gain the effect applies (output over input) between neighbouring frames, in
// dB; frames near the tone's zero crossings, where the ratio says nothing, are left out.
double largestGainStepDb(const std::vector<float>& input, const std::vector<float>& output)
{
    double largest = 0.0;
    for (std::size_t i = 1; i < input.size(); ++i)
    {
        if (std::abs(input[i]) < 0.25 * kToneAmplitude || std::abs(input[i - 1]) < 0.25 * kToneAmplitude)
            continue;
        const double gain = double(output[i]) / input[i];
        const double previous = double(output[i - 1]) / input[i - 1];
        largest = std::max(largest, std::abs(20.0 * std::log10(gain / previous)));
    }
    return largest;
}

TEST_P(Glides, LandsAtItsFrameAndMovesTheGainWithoutAStep)
{
    const GlideCase& c = GetParam();
    const Run steady = run(c, false);
    const Run changed = run(c, true);
    ASSERT_EQ(changed.output.size(), steady.output.size());

    // Nothing moves before the change's frame; within a millisecond after, the output has left the
    // unchanged one.
    const auto offset = std::size_t(kChangeOffset);
    EXPECT_TRUE(
        std::equal(changed.output.begin(), changed.output.begin() + kChangeOffset, steady.output.begin()));
    bool moved = false;
    for (std::size_t i = offset; i < offset + kOneMs; ++i)
        moved = moved || changed.output[i] != steady.output[i];
    EXPECT_TRUE(moved) << c.name << ": no change within 1 ms of the point";

    EXPECT_LE(largestGainStepDb(changed.input, changed.output), 0.1) << c.name;
    // Switched off or bypassed, once the fade has ended the output is the input, sample for sample.
    if ((c.changed == kCompOnOff || c.changed == kBypass) && c.to == (c.changed == kBypass ? 1.0 : 0.0))
    {
        const auto lastBlock = changed.output.size() - std::size_t(kBlock);
        EXPECT_TRUE(std::equal(changed.output.begin() + std::ptrdiff_t(lastBlock), changed.output.end(),
                               changed.input.begin() + std::ptrdiff_t(lastBlock)))
            << c.name;
    }
    // The change did happen: a different gain at the end (all but the time constant, which moves only the
    // detector's ripple).
    if (c.changed != kTimeConstant)
    {
        const auto last = changed.output.size() - 1;
        EXPECT_GT(std::abs(changed.output[last] - steady.output[last]) +
                      std::abs(changed.output[last - 5] - steady.output[last - 5]),
                  1e-4)
            << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EverySetting, Glides,
    testing::Values(
        GlideCase{"OutputGainUp", {}, kOutputGain, outputGainNormalized(0.0), outputGainNormalized(12.0)},
        GlideCase{"OutputGainDown", {}, kOutputGain, outputGainNormalized(20.0), outputGainNormalized(0.0)},
        GlideCase{"ThresholdUp", {}, kThreshold, thresholdNormalized(-30.0), thresholdNormalized(-10.0)},
        GlideCase{"ThresholdDown", {}, kThreshold, thresholdNormalized(-20.0), thresholdNormalized(-60.0)},
        GlideCase{"RatioUp", {}, kRatio, ratioNormalized(4.0), ratioNormalized(20.0)},
        GlideCase{"RatioFromOne", {}, kRatio, ratioNormalized(1.0), ratioNormalized(20.0)},
        GlideCase{"DetGainUp", {}, kDetGain, detGainNormalized(0.0), detGainNormalized(12.0)},
        GlideCase{"KneeWidthUp", {{kThreshold, thresholdNormalized(-12.5)}}, kKneeWidth, 0.5, 1.0},
        GlideCase{"CompressorOff", {}, kCompOnOff, 1.0, 0.0},
        GlideCase{"CompressorOn", {}, kCompOnOff, 0.0, 1.0},
        GlideCase{"ProcessorLimit", {}, kProcessor, 0.0, 1.0 / 3.0},
        GlideCase{"ProcessorGate", {}, kProcessor, 0.0, 1.0},
        GlideCase{"TimeConstantAnalog", {}, kTimeConstant, 0.0, 1.0},
        GlideCase{"SideChainSource", {}, kSignalSource, 0.0, 1.0},
        GlideCase{"InternalSource", {}, kSignalSource, 1.0, 0.0},
        GlideCase{"RightChannel", {}, kInputChannel, 0.0, 1.0},
        GlideCase{"FilterOn", {{kCriticalFreq, 0.0}}, kSideChainFilter, 0.0, 1.0},
        GlideCase{"FilterFrequency", {{kSideChainFilter, 1.0}}, kCriticalFreq, 480.0 / 980.0, 1.0},
        GlideCase{"BlendDown", {}, kBlend, 1.0, 0.2}, GlideCase{"BlendUp", {}, kBlend, 0.0, 1.0},
        GlideCase{"BypassOn", {}, kBypass, 0.0, 1.0}, GlideCase{"BypassOff", {}, kBypass, 1.0, 0.0}),
    [](const testing::TestParamInfo<GlideCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vst3test
