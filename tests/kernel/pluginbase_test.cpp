/*
 * Exercises PluginBase through RecordingKernel, a subclass that records each hook the base calls
 * and each update it posts. Block owns the sample buffers and host time a BlockInfo points at, and
 * ListQueue feeds per-frame normalised values the way a host queue does. A block runs
 * preProcessBlock, then either one processFrames call or processFrame per frame, then
 * postProcessBlock, and advances the host time by the frame count. The tests also cover syncing
 * and smoothing into bound variables, meter read-back, registry lookups, channel combinations and
 * presets. Each test builds a fresh kernel with the five parameters, ids 0 to 4, registered by the
 * constructor.
 */
#include "pluginbase.h"

#include <gtest/gtest.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A kernel that doubles channel 0 into every output and records what the base calls.
class RecordingKernel : public PluginBase
{
public:
    // The rate passed with each parameter sets its smoothing clock. Smooth uses 1000 Hz so that
    // its 2 ms ramp lasts exactly two frames. Gain defaults to 2.0 on -10..10, Mode's default "B"
    // is entry 1, and parameter 4 has no binding, so block syncs skip it. finishParameters runs
    // once, after all registrations.
    RecordingKernel()
    {
        addIOCombination({1, 1});
        addIOCombination({2, 2});
        addAuxIOCombination({2, 0});

        auto gain = std::make_unique<PluginParameter>(0, "Gain", "dB", ValueKind::Double, -10.0, 10.0, 2.0);
        gain->bindVariable(&boundGain, BindingKind::Double);
        addParameter(std::move(gain), 44100.0);

        auto smooth = std::make_unique<PluginParameter>(1, "Smooth", "", ValueKind::Double, 0.0, 1.0, 0.0);
        smooth->useSmoothing = true;
        smooth->smoothingKind = SmoothingKind::Linear;
        smooth->smoothingTimeMs = 2.0;
        smooth->bindVariable(&boundSmooth, BindingKind::Double);
        addParameter(std::move(smooth), 1000.0);

        auto mode = std::make_unique<PluginParameter>(2, "Mode", "A,B,C", "B");
        mode->bindVariable(&boundMode, BindingKind::Int);
        addParameter(std::move(mode), 44100.0);

        auto meter = std::make_unique<PluginParameter>(3, "Meter", 10.0, 200.0, 2, false);
        meter->bindVariable(&meterValue, BindingKind::Float);
        addParameter(std::move(meter), 44100.0);

        addParameter(std::make_unique<PluginParameter>(4, "Unbound", ValueKind::Unbound), 44100.0);
        finishParameters();
    }

    bool processFrame(FrameInfo& frame) override
    {
        // The kernel calls smoothParameters itself at the start of each frame, so smoothed values
        // move only while frames run one by one.
        smoothParameters();
        frameIndices.push_back(frame.frameIndex);
        samplePositions.push_back(frame.hostTime->samplePosition);
        for (uint32_t c = 0; c < frame.numOutputChannels; ++c)
            frame.outputFrame[c] = 2.0f * frame.inputFrame[0] + frame.auxInputFrame[0];
        return true;
    }
    // Takes whole blocks when told to, writing -1 to every output sample so that the test sees who ran.
    bool processFrames(BlockInfo& block) override
    {
        // Asks are counted before the flag is checked, so a test can tell a declined ask from the
        // base never asking.
        ++wholeBlockAsks;
        if (!takesWholeBlocks)
            return false;
        for (uint32_t c = 0; c < block.numOutputChannels; ++c)
            std::fill_n(block.outputs[c], block.numFrames, -1.0f);
        return true;
    }
    bool updateParameter(uint32_t, double, UpdateInfo&) override { return true; }
    bool updateParameterNormalized(uint32_t, double, UpdateInfo&) override { return true; }
    bool postUpdateParameter(uint32_t id, double value, UpdateInfo& info) override
    {
        // The posted list is the tests' only view of what the base reported: for each update, its
        // id, value and the UpdateInfo flags naming where it came from.
        posted.push_back({id, value, info});
        return true;
    }
    bool preProcessBlock(BlockInfo&) override
    {
        ++preCalls;
        // syncBoundVariables writes every bound parameter and posts each one, which is what
        // PluginBaseSync checks.
        if (syncOnPre)
            syncBoundVariables();
        return true;
    }
    bool postProcessBlock(BlockInfo&) override
    {
        ++postCalls;
        // Meters are read back from their bound variables after every block, so a value the kernel
        // writes during processing reaches getParameterValue.
        readMeterVariables();
        return true;
    }

    // With processesFrames off, processBlock returns false before calling any hook.
    void setProcessesFrames(bool on) { descriptor.processesFrames = on; }
    void setSampleAccurate(bool on) { descriptor.sampleAccurateAutomation = on; }

    struct Posted
    {
        uint32_t id;
        double value;
        UpdateInfo info;
    };
    std::vector<Posted> posted;
    std::vector<uint32_t> frameIndices;
    std::vector<int64_t> samplePositions;
    int preCalls = 0;
    int postCalls = 0;
    int wholeBlockAsks = 0;
    bool takesWholeBlocks = false;
    bool syncOnPre = false;
    double boundGain = 0.0;
    double boundSmooth = 0.0;
    int32_t boundMode = 0;
    float meterValue = 0.0f;
};

// A host queue delivering one normalised value per frame from a list.
class ListQueue : public IParameterUpdateQueue
{
public:
    // Values are handed out in order, one per nextValue call; once the list runs out it returns
    // false, so later frames get no queued value. valueAtSample never delivers anything.
    explicit ListQueue(std::vector<double> values) : values_(std::move(values)) {}
    uint32_t parameterId() override { return 1; }
    bool valueAtSample(int32_t, double, double&) override { return false; }
    bool nextValue(double& value) override
    {
        if (cursor_ >= values_.size())
            return false;
        value = values_[cursor_++];
        return true;
    }

private:
    std::vector<double> values_;
    std::size_t cursor_ = 0;
};

struct Block
{
    // Outputs start at -1 so that untouched samples show. info points at this Block's own vectors
    // and at time, so a copied Block would still point into the original's members.
    explicit Block(uint32_t frames, uint32_t inChannels = 2, uint32_t outChannels = 2,
                   uint32_t auxChannels = 0)
        : in(inChannels, std::vector<float>(frames)), out(outChannels, std::vector<float>(frames, -1.0f)),
          aux(auxChannels, std::vector<float>(frames))
    {
        for (auto& channel : in)
            inPtr.push_back(channel.data());
        for (auto& channel : out)
            outPtr.push_back(channel.data());
        for (auto& channel : aux)
            auxPtr.push_back(channel.data());
        info.inputs = inPtr.data();
        info.outputs = outPtr.data();
        info.auxInputs = auxPtr.data();
        info.numInputChannels = inChannels;
        info.numOutputChannels = outChannels;
        info.numAuxInputChannels = auxChannels;
        info.numFrames = frames;
        info.hostTime = &time;
    }

    std::vector<std::vector<float>> in, out, aux;
    std::vector<float*> inPtr, outPtr, auxPtr;
    HostTimeInfo time;
    BlockInfo info;
};

// Frames start at position 1000, so they see 1000 to 1004, and the block leaves the position at
// 1005. With no reset, time advances by 5 / 44100 s. Output sample i is 2 × i + 100.
TEST(PluginBaseBlockLoop, RunsEveryFrameAndAdvancesHostTime)
{
    RecordingKernel kernel;
    Block block(5, 2, 2, 1);
    for (uint32_t i = 0; i < 5; ++i)
    {
        block.in[0][i] = static_cast<float>(i);
        block.aux[0][i] = 100.0f;
    }
    block.time.samplePosition = 1000;

    EXPECT_TRUE(kernel.processBlock(block.info));
    EXPECT_EQ(kernel.preCalls, 1);
    EXPECT_EQ(kernel.postCalls, 1);
    EXPECT_EQ(kernel.frameIndices, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(kernel.samplePositions, (std::vector<int64_t>{1000, 1001, 1002, 1003, 1004}));
    EXPECT_EQ(block.time.samplePosition, 1005);
    EXPECT_NEAR(block.time.timeSeconds, 5.0 / 44100.0, 1e-15);
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(block.out[0][i], 2.0f * static_cast<float>(i) + 100.0f);
        EXPECT_EQ(block.out[1][i], block.out[0][i]);
    }
}

TEST(PluginBaseBlockLoop, AKernelTakesWholeBlocksOnlyWhenNothingHappensBetweenFrames)
{
    struct Case
    {
        const char* name;
        bool smoothing;
        bool sampleAccurate;
        bool takes;
        bool asked;
    };
    const Case cases[] = {
        {"taken", false, false, true, true},
        {"declined", false, false, false, true},
        {"smoothing", true, false, true, false},
        {"sample-accurate queues", false, true, true, false},
    };
    // The host time after seven frames run one by one, from an odd start.
    RecordingKernel reference;
    Block referenceBlock(7);
    referenceBlock.time.timeSeconds = 0.1;
    reference.processBlock(referenceBlock.info);

    for (const Case& c : cases)
    {
        RecordingKernel kernel;
        // useSmoothing is switched on before reset so that reset sets up the smoother, as
        // PluginBaseSmoothing checks.
        kernel.findParameter(1)->useSmoothing = c.smoothing;
        ResetSettings settings{44100.0, 24};
        kernel.reset(settings);
        kernel.setSampleAccurate(c.sampleAccurate);
        kernel.takesWholeBlocks = c.takes;
        Block block(7);
        block.time.timeSeconds = 0.1;
        block.time.samplePosition = 20;

        EXPECT_TRUE(kernel.processBlock(block.info)) << c.name;
        EXPECT_EQ(kernel.wholeBlockAsks, c.asked ? 1 : 0) << c.name;
        const bool whole = c.asked && c.takes;
        EXPECT_EQ(kernel.frameIndices.size(), whole ? 0u : 7u) << c.name;
        // -1 means processFrames filled the block; 0.0 means the frames ran over zeroed inputs.
        EXPECT_EQ(block.out[1][6], whole ? -1.0f : 0.0f) << c.name;
        EXPECT_EQ(kernel.preCalls, 1) << c.name;
        EXPECT_EQ(kernel.postCalls, 1) << c.name;
        // The block starts at position 20 and has 7 frames, so it must end at 27 whichever path
        // ran.
        EXPECT_EQ(block.time.samplePosition, 27u) << c.name;
        EXPECT_EQ(block.time.timeSeconds, referenceBlock.time.timeSeconds) << c.name;
    }
}

TEST(PluginBaseBlockLoop, ZeroFramesStillCallsPreAndPost)
{
    RecordingKernel kernel;
    Block block(0);
    EXPECT_TRUE(kernel.processBlock(block.info));
    EXPECT_EQ(kernel.preCalls, 1);
    EXPECT_EQ(kernel.postCalls, 1);
    EXPECT_TRUE(kernel.frameIndices.empty());
}

// When the kernel does not process frames, nothing runs: no hooks are called, outputs keep their
// -1, and host time does not move.
TEST(PluginBaseBlockLoop, DoesNothingWhenTheKernelProcessesNoFrames)
{
    RecordingKernel kernel;
    kernel.setProcessesFrames(false);
    Block block(4);
    EXPECT_FALSE(kernel.processBlock(block.info));
    EXPECT_EQ(kernel.preCalls, 0);
    EXPECT_EQ(kernel.postCalls, 0);
    EXPECT_EQ(block.out[0][0], -1.0f);
    EXPECT_EQ(block.time.samplePosition, 0u);
}

TEST(PluginBaseSync, WritesEveryBoundParameterAndPostsIt)
{
    RecordingKernel kernel;
    kernel.syncOnPre = true;
    kernel.setParameterValue(0, 7.5);
    kernel.setParameterValue(2, 2.0);
    Block block(0);
    // With zero frames, only the sync in preProcessBlock can post anything, so every entry comes
    // from that sync.
    kernel.processBlock(block.info);

    EXPECT_EQ(kernel.boundGain, 7.5);
    EXPECT_EQ(kernel.boundMode, 2);
    // Every bound parameter, changed or not, in registration order; the unbound one is skipped.
    ASSERT_EQ(kernel.posted.size(), 4u);
    const uint32_t ids[] = {0, 1, 2, 3};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(kernel.posted[i].id, ids[i]);
        EXPECT_TRUE(kernel.posted[i].info.fromBlockSync);
        EXPECT_TRUE(kernel.posted[i].info.boundVariableWritten);
    }
}

TEST(PluginBaseSmoothing, SmoothedParameterRampsFrameByFrameIntoItsBoundVariable)
{
    RecordingKernel kernel;
    // Linear smoothing over 2 ms at 1 kHz moves 0.5 per frame. Frames 0 and 1 post 0.5 and 1.0,
    // and frames 2 and 3 post nothing because the target has been reached.
    kernel.setParameterValue(1, 1.0); // a target: 2 ms at 1 kHz crosses the range in two frames
    EXPECT_EQ(kernel.getParameterValue(1), 0.0);

    Block block(4);
    kernel.processBlock(block.info);
    ASSERT_EQ(kernel.posted.size(), 2u);
    EXPECT_TRUE(kernel.posted[0].info.fromSmoothing);
    EXPECT_TRUE(kernel.posted[0].info.boundVariableWritten);
    EXPECT_EQ(kernel.posted[0].value, 0.5);
    EXPECT_EQ(kernel.posted[1].value, 1.0);
    EXPECT_EQ(kernel.boundSmooth, 1.0);
    EXPECT_EQ(kernel.getParameterValue(1), 1.0);
}

TEST(PluginBaseSmoothing, QueuedValuesPassSmoothingByForTheRestOfTheirFrame)
{
    RecordingKernel kernel;
    kernel.setSampleAccurate(true);
    // Queued values for parameter 0 map to -10 + 20n, so 0.25 gives -5 and 0.5 gives 0.
    ListQueue queue({0.25, 0.5});
    kernel.findParameter(0)->updateQueue = &queue;
    kernel.setParameterValue(1, 1.0); // a smoothing step is due on every frame

    Block block(3);
    kernel.processBlock(block.info);
    // Frames 0 and 1 take queued values for parameter 0 (mapped linearly onto -10..10) and skip the
    // smoother after it; frame 2 has no queued value, so the smoother runs.
    ASSERT_EQ(kernel.posted.size(), 3u);
    EXPECT_EQ(kernel.posted[0].id, 0u);
    EXPECT_TRUE(kernel.posted[0].info.fromSampleAccurateQueue);
    EXPECT_EQ(kernel.posted[0].value, -5.0);
    EXPECT_EQ(kernel.posted[1].value, 0.0);
    EXPECT_EQ(kernel.posted[2].id, 1u);
    EXPECT_TRUE(kernel.posted[2].info.fromSmoothing);
    EXPECT_EQ(kernel.posted[2].value, 0.5);
    // Binding wrote the default 2.0 at construction, so 0.0 here is the last queued value having
    // reached the bound variable.
    EXPECT_EQ(kernel.boundGain, 0.0);
}

TEST(PluginBaseSmoothing, SmoothingSwitchedOnBeforeAResetRuns)
{
    RecordingKernel kernel;
    PluginParameter* gain = kernel.findParameter(0);
    gain->useSmoothing = true;
    ResetSettings settings{44100.0, 24};
    // reset recomputes smoothing at 44.1 kHz, so the new 4.0 becomes a target, and one frame moves
    // the value off its default of 2.0.
    kernel.reset(settings);
    kernel.setParameterValue(0, 4.0);

    Block block(1);
    kernel.processBlock(block.info);
    EXPECT_NE(kernel.getParameterValue(0), 2.0);
}

#if defined(__SSE__)
TEST(PluginBaseBlockLoop, FramesRunWithDenormalsFlushedAndTheModeIsRestored)
{
    class ModeKernel : public RecordingKernel
    {
    public:
        bool processFrame(FrameInfo& frame) override
        {
            modeInFrame = _mm_getcsr();
            return RecordingKernel::processFrame(frame);
        }
        unsigned modeInFrame = 0;
    };
    constexpr unsigned kFlushBits = 0x8040; // flush-to-zero and denormals-are-zero
    const unsigned before = _mm_getcsr();
    // The flush bits are cleared first, so a set bit seen inside processFrame can only have come
    // from the base. The base must also put the original mode back once the block is done.
    _mm_setcsr(before & ~kFlushBits);
    ModeKernel kernel;
    Block block(2);
    kernel.processBlock(block.info);
    EXPECT_EQ(kernel.modeInFrame & kFlushBits, kFlushBits);
    EXPECT_EQ(_mm_getcsr() & kFlushBits, 0u);
    // The caller's mode is restored so that later tests in the process run under it.
    _mm_setcsr(before);
}
#endif

TEST(PluginBaseMeters, ReadBackAfterEveryBlock)
{
    RecordingKernel kernel;
    kernel.meterValue = 0.42f;
    Block block(1);
    kernel.processBlock(block.info);
    EXPECT_FLOAT_EQ(static_cast<float>(kernel.getParameterValue(3)), 0.42f);
    // With no parameter marked as a summary meter, the summary is reported as absent and reads
    // 0.0.
    EXPECT_FALSE(kernel.hasSummaryMeters());
    EXPECT_EQ(kernel.getSummaryMeterValue(), 0.0);

    kernel.findParameter(3)->summaryMeter = true;
    EXPECT_TRUE(kernel.hasSummaryMeters());
    EXPECT_FLOAT_EQ(static_cast<float>(kernel.getSummaryMeterValue()), 0.42f);
}

TEST(PluginBaseRegistry, LooksUpByIdIndexAndKind)
{
    RecordingKernel kernel;
    EXPECT_EQ(kernel.getNumParameters(), 5u);
    EXPECT_EQ(kernel.findParameter(2)->controlName, "Mode");
    EXPECT_EQ(kernel.findParameter(99), nullptr);
    EXPECT_EQ(kernel.getParameterByIndex(4)->controlName, "Unbound");
    EXPECT_EQ(kernel.getParameterByIndex(5), nullptr);

    uint32_t position = 0;
    // The search starts at index 0, finds the meter at index 3 and leaves position at 4, the next
    // index to search. A failed search returns null and sets position to the uint32_t maximum.
    EXPECT_EQ(kernel.findNextParameterOfKind(position, ValueKind::Meter)->controlID, 3);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(kernel.findNextParameterOfKind(position, ValueKind::Meter), nullptr);
    EXPECT_EQ(position, std::numeric_limits<uint32_t>::max());

    kernel.setParameterValue(0, -3.7);
    // The value is stored as a float, so it reads back as -3.7f widened to double. The integer
    // getter truncates toward zero, giving -3.
    EXPECT_DOUBLE_EQ(kernel.getParameterValue(0), static_cast<double>(-3.7f));
    EXPECT_EQ(kernel.getParameterValueInt(0), -3);
    EXPECT_EQ(kernel.getParameterValue(99), 0.0);
    kernel.setParameterValue(99, 1.0); // unknown ids change nothing
    EXPECT_EQ(kernel.setParameterValueNormalized(99, 0.5, true), 0.0);
    // 0.75 on -10..10 is -10 + 20 × 0.75 = 5.
    EXPECT_EQ(kernel.setParameterValueNormalized(0, 0.75, true), 5.0);
    EXPECT_FALSE(kernel.writeBoundVariable(99));
    EXPECT_TRUE(kernel.parameterTextEquals(2, "B"));
    EXPECT_FALSE(kernel.parameterTextEquals(99, ""));
}

TEST(PluginBaseRegistry, DuplicateIdKeepsTheFirstMapEntry)
{
    RecordingKernel kernel;
    const uint32_t index =
        kernel.addParameter(std::make_unique<PluginParameter>(0, "Again", ValueKind::Double), 44100.0);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(kernel.findParameter(0)->controlName, "Gain");
}

TEST(PluginBaseRegistry, CopiesAreIndependentAndCanDropSmoothing)
{
    RecordingKernel kernel;
    // Passing true drops smoothing from the copies. Copies carry no bindings and share no state,
    // so setting a copy to 9.0 leaves the kernel's Gain at 2.0.
    auto copies = kernel.copyParameters(true);
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(copies[1]->controlName, "Smooth");
    EXPECT_FALSE(copies[1]->useSmoothing);
    EXPECT_FALSE(copies[0]->hasBinding());
    copies[0]->setControlValue(9.0, true);
    EXPECT_EQ(kernel.getParameterValue(0), 2.0);
}

TEST(PluginBaseChannels, CombinationsAndCounts)
{
    RecordingKernel kernel;
    EXPECT_TRUE(kernel.supportsInputFormat(1));
    EXPECT_TRUE(kernel.supportsOutputFormat(2));
    EXPECT_FALSE(kernel.supportsInputFormat(3));
    // The count arguments index the combination list: 0 is {1,1}, 1 is {2,2}, and 2 lies past the
    // end, which gives 0.
    EXPECT_EQ(kernel.getInputChannelCount(1), 2u);
    EXPECT_EQ(kernel.getOutputChannelCount(0), 1u);
    EXPECT_EQ(kernel.getInputChannelCount(2), 0u);
    EXPECT_EQ(kernel.getDescriptor().auxIOCombinations.size(), 1u);
}

TEST(PluginBasePresets, BuildEditNameAndRemove)
{
    RecordingKernel kernel;
    auto* preset = new PresetInfo(0, "First");
    // Entries take each parameter's current value: Gain's default is 2.0 and Mode "B" is 1.0, one
    // entry per parameter, unbound ones included.
    ASSERT_TRUE(kernel.initPresetParameters(preset->presetParameters));
    ASSERT_EQ(preset->presetParameters.size(), 5u);
    EXPECT_EQ(preset->presetParameters[0].value, 2.0);
    EXPECT_EQ(preset->presetParameters[2].value, 1.0);

    EXPECT_TRUE(PluginBase::setPresetParameter(preset->presetParameters, 0, -4.0));
    EXPECT_EQ(preset->presetParameters[0].value, -4.0);
    const auto before = preset->presetParameters.size();
    // An unknown id returns false and adds no entry.
    EXPECT_FALSE(PluginBase::setPresetParameter(preset->presetParameters, 42, 1.0));
    EXPECT_EQ(preset->presetParameters.size(), before);

    // addPreset returns the new preset count. Out-of-range lookups give an empty name or null.
    EXPECT_EQ(kernel.addPreset(preset), 1u);
    EXPECT_EQ(kernel.addPreset(new PresetInfo(1, "Second")), 2u);
    EXPECT_EQ(kernel.getPresetName(1), "Second");
    EXPECT_EQ(kernel.getPresetName(2), "");
    EXPECT_EQ(kernel.getPreset(2), nullptr);

    // An out-of-range index is ignored, and removing index 0 moves "Second" down to index 0.
    kernel.removePreset(7);
    EXPECT_EQ(kernel.getPresetCount(), 2u);
    kernel.removePreset(0);
    EXPECT_EQ(kernel.getPresetName(0), "Second");
    kernel.clearPresets();
    EXPECT_EQ(kernel.getPresetCount(), 0u);
}

TEST(PluginBasePresets, NoParametersNoEntries)
{
    class EmptyKernel : public RecordingKernel
    {
    public:
        EmptyKernel()
        {
            // Both the list and the id map are cleared before finishParameters runs again, which
            // leaves the kernel with no parameters.
            parameterList.clear();
            parameterMap.clear();
            finishParameters();
        }
    };
    EmptyKernel kernel;
    std::vector<PresetEntry> list;
    // With no parameters, init reports failure and leaves the list empty.
    EXPECT_FALSE(kernel.initPresetParameters(list));
    EXPECT_TRUE(list.empty());
}

} // namespace
