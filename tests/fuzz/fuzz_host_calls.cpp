// A host call sequence driven by the input, through the host library: initialize and terminate, bus
// arrangements of any kind, any processing set-up (sample rates from 0, negative and NaN up to 768 kHz and
// beyond), activation in any order, and blocks up to the agreed size with missing or null buffers, zero
// channels, the side chain present or absent, parameter changes of any id and value, events, and audio
// holding NaN, infinities, denormals and 1e30. Nothing may crash or trip a sanitizer, and afterwards a normal
// set-up must compress a tone.
#include "vst3host/module.h"
#include "vst3host/plugin.h"
#include "vst3host/processharness.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Largest maximum block offered to setupProcessing; process then never asks for more frames than
// the size last agreed to.
constexpr int32 kLargestBlock = 8192;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Usual rates mixed with zero, negative, non-finite, vanishingly small and enormous ones.
constexpr double kSampleRates[] = {1.0,     768000.0, 0.0,    -48000.0, kNaN,  kInf,    44100.0,
                                   48000.0, 96000.0,  1e-300, 1e300,    -kInf, 22050.5, 2.0};
// ~SpeakerArrangement(0) sets every speaker bit.
constexpr SpeakerArrangement kArrangements[] = {
    SpeakerArr::kEmpty,  SpeakerArr::kMono,   SpeakerArr::kStereo,   SpeakerArr::k51,
    SpeakerArr::k71Cine, SpeakerArr::k30Cine, ~SpeakerArrangement(0)};
// The ids the final check sets, plus 39 and ids far beyond, up to 0xFFFFFFFF, so unknown ids reach
// both the controller and the processor.
constexpr ParamID kIds[] = {0,  1,  2,  3,  4,  5,  6,      7,       8,          9,  10,
                            11, 12, 13, 14, 39, 15, 131077, 0x20000, 0x70727374, 16, 0xFFFFFFFF};
// 1e-320 is a subnormal double; the rest go outside 0..1 or are non-finite.
constexpr double kValues[] = {0.0, 1.0, 0.5, -1.0, 2.0, kNaN, kInf, -kInf, 1e-320, 0.999999, 1e30};
// 1e-40f and -1e-42f are subnormal floats; max is the largest finite float.
constexpr float kSamples[] = {0.0f,
                              0.5f,
                              -1.0f,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              1e-40f,
                              -1e-42f,
                              1e30f,
                              -1e30f,
                              std::numeric_limits<float>::max()};

// Aborting makes libFuzzer record the input as a crash, just as a sanitizer report would.
void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_host_calls: %s\n", what);
    std::abort();
}

// Once the input is used up, ConsumeIntegralInRange gives its lower bound, so pick then always
// returns the first entry.
template <class T, std::size_t N>
T pick(FuzzedDataProvider& input, const T (&table)[N])
{
    return table[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// Loaded once in LLVMFuzzerInitialize and shared by every Session, so the bundle is not reopened
// per input.
std::unique_ptr<vst3host::Module>& module()
{
    static std::unique_ptr<vst3host::Module> loaded;
    return loaded;
}

class Session
{
public:
    // Each Session builds a new plug-in instance from the shared module.
    explicit Session(FuzzedDataProvider& input) : input_(input), plugin_(*module()) {}

    void run()
    {
        // At most 64 steps, fewer when the input runs out; the normal set-up check runs after them
        // in every case.
        for (int step = 0; step < 64 && input_.remaining_bytes() > 0; ++step)
        {
            switch (input_.ConsumeIntegralInRange<int>(0, 9))
            {
            case 0:
                initialize();
                break;
            case 1:
                // Terminates whatever the state; clearing initialized_ makes the final check
                // initialise again.
                plugin_.component().terminate();
                initialized_ = false;
                break;
            case 2:
                arrangeBuses();
                break;
            case 3:
                setupProcessing(pick(input_, kSampleRates),
                                input_.ConsumeIntegralInRange<int32>(-8, kLargestBlock));
                break;
            case 4:
                plugin_.setActive(input_.ConsumeBool());
                break;
            case 5:
                plugin_.activateBus(input_.ConsumeBool() ? kAudio : kEvent,
                                    input_.ConsumeBool() ? kInput : kOutput,
                                    input_.ConsumeIntegralInRange<int32>(-1, 2), input_.ConsumeBool());
                break;
            case 6:
                plugin_.controller().setParamNormalized(pick(input_, kIds), pick(input_, kValues));
                break;
            case 7:
                plugin_.setState(
                    input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange<std::size_t>(0, 200)));
                break;
            case 8:
                plugin_.setProcessing(input_.ConsumeBool());
                break;
            default:
                process();
                break;
            }
        }
        checkNormalSetUp();
    }

private:
    void initialize()
    {
        // initialized_ is set only on kResultOk; each success hands the controller the host's
        // handler again.
        if (plugin_.component().initialize(&plugin_.hostContext()) == kResultOk)
        {
            initialized_ = true;
            plugin_.controller().setComponentHandler(&plugin_.handler());
        }
    }

    void arrangeBuses()
    {
        // Zero to three input and zero to two output buses, each with a picked arrangement;
        // whether the plug-in accepts is not checked.
        std::vector<SpeakerArrangement> inputs(input_.ConsumeIntegralInRange<std::size_t>(0, 3));
        std::vector<SpeakerArrangement> outputs(input_.ConsumeIntegralInRange<std::size_t>(0, 2));
        for (auto& a : inputs)
            a = pick(input_, kArrangements);
        for (auto& a : outputs)
            a = pick(input_, kArrangements);
        plugin_.setBusArrangements(inputs, outputs);
    }

    void setupProcessing(double sampleRateHz, int32 maxBlock)
    {
        // Blocks stay within the size the plug-in last agreed to.
        if (plugin_.setupProcessing(sampleRateHz, maxBlock) == kResultOk)
            agreedBlock_ = std::max(maxBlock, 0);
    }

    void process()
    {
        const int32 frames = input_.ConsumeIntegralInRange<int32>(0, agreedBlock_);
        vst3host::ProcessHarness harness(
            vst3host::ProcessHarness::layoutOf(plugin_, std::max(agreedBlock_, 1), 48000.0));
        const auto& layout = harness.layout();
        // One picked value fills every input channel, either flat or scaled by sin(0.1·i); for
        // 1e30f with tone the samples swing between about ±1e30.
        const float sample = pick(input_, kSamples);
        const bool tone = input_.ConsumeBool();
        for (std::size_t bus = 0; bus < layout.inputChannels.size(); ++bus)
            for (int32 channel = 0; channel < layout.inputChannels[bus]; ++channel)
            {
                auto samples = harness.input(int32(bus), channel);
                for (std::size_t i = 0; i < samples.size(); ++i)
                    samples[i] = tone ? sample * float(std::sin(0.1 * double(i))) : sample;
            }
        // Up to six changes, with any offset, negative or past the block included.
        for (int changes = input_.ConsumeIntegralInRange<int>(0, 6); changes > 0; --changes)
            harness.inputChanges().addChange(pick(input_, kIds), input_.ConsumeIntegral<int32>(),
                                             pick(input_, kValues));
        for (int events = input_.ConsumeIntegralInRange<int>(0, 3); events > 0; --events)
            harness.inputEvents().addNoteOn(input_.ConsumeIntegral<int32>(), input_.ConsumeIntegral<int16>(),
                                            input_.ConsumeIntegral<int16>(), float(pick(input_, kValues)));

        ProcessData data = harness.makeData(frames);
        // Shape 0 leaves the data whole; each of 1 to 6 breaks one part of it.
        const int shape = input_.ConsumeIntegralInRange<int>(0, 6);
        if (shape == 1)
            data.inputs = nullptr;
        if (shape == 2)
            data.outputs = nullptr;
        // Keeps at most the first input bus, dropping the side chain when it was there.
        if (shape == 3)
            data.numInputs = std::min(data.numInputs, 1);
        // Guarded so the last bus index exists before its buffers are nulled.
        if (shape == 4 && data.numInputs > 0)
            data.inputs[data.numInputs - 1].channelBuffers32 = nullptr;
        if (shape == 5 && data.numOutputs > 0)
            data.outputs[0].numChannels = 0;
        if (shape == 6)
        {
            data.processContext = nullptr;
            data.inputParameterChanges = nullptr;
            data.inputEvents = nullptr;
            data.outputParameterChanges = nullptr;
        }
        // The result is ignored: only a crash or a sanitizer report fails here.
        plugin_.processor().process(data);
    }

    // After whatever came before, a host's ordinary set-up on the same instance compresses a tone.
    void checkNormalSetUp()
    {
        if (!initialized_)
            initialize();
        require(initialized_, "the instance cannot be initialised again");
        // Processing and activation go off first, since VST 3 changes bus arrangements only while
        // the component is inactive.
        plugin_.setProcessing(false);
        plugin_.setActive(false);
        // Main and side-chain inputs in stereo and a stereo output; anything but kResultTrue
        // aborts.
        require(plugin_.setBusArrangements({SpeakerArr::kStereo, SpeakerArr::kStereo},
                                           {SpeakerArr::kStereo}) == kResultTrue,
                "the stereo arrangement is refused");
        plugin_.activateAllBuses(true);
        IEditController& controller = plugin_.controller();
        // Pairs of id and normalized value, given both to the controller and to the processor as
        // changes at offset 0.
        const ParamValue settings[][2] = {{9, 1.0},  {1, 40.0 / 60.0}, {4, 3.0 / 19.0}, {2, 0.0},
                                          {3, 0.0},  {0, 0.5},         {5, 0.0},        {6, 0.0},
                                          {7, 0.0},  {12, 1.0},        {13, 0.0},       {14, 0.0},
                                          {10, 0.5}, {11, 0.0},        {0x20000, 0.0}};
        constexpr int32 kBlock = 512;
        plugin_.prepare(48000.0, kBlock);
        vst3host::ProcessHarness harness(vst3host::ProcessHarness::layoutOf(plugin_, kBlock, 48000.0));
        // As hosts do: the controller learns each value, and the processor gets it with the next block.
        for (const auto& [id, value] : settings)
        {
            controller.setParamNormalized(ParamID(id), value);
            harness.inputChanges().addChange(ParamID(id), 0, value);
        }
        double inputSquares = 0.0;
        double outputSquares = 0.0;
        // The phase carries across blocks so the 1 kHz sine stays continuous; amplitude 0.5 is an
        // RMS of about 0.354, near -9 dBFS.
        std::int64_t phase = 0;
        for (int block = 0; block < 40; ++block)
        {
            for (int32 channel = 0; channel < 2; ++channel)
                for (std::size_t i = 0; i < kBlock; ++i)
                    harness.input(0, channel)[i] = float(
                        0.5 * std::sin(2.0 * M_PI * 1000.0 / 48000.0 * double(phase + std::int64_t(i))));
            phase += kBlock;
            require(harness.process(plugin_.processor(), kBlock) == kResultOk, "process failed");
            // Every block, the first output channel must hold only finite samples.
            for (const float s : harness.output(0, 0))
                require(std::isfinite(s), "a tone came out with non-finite samples");
            // The first 30 blocks, 15360 frames or 320 ms at 48 kHz, let the level settle; only
            // the last 10 blocks of channel 0 are measured.
            if (block < 30)
                continue;
            for (std::size_t i = 0; i < kBlock; ++i)
            {
                inputSquares += double(harness.input(0, 0)[i]) * harness.input(0, 0)[i];
                outputSquares += double(harness.output(0, 0)[i]) * harness.output(0, 0)[i];
            }
        }
        // -9 dBFS RMS, 11 dB over a -20 dB threshold at 4:1: about 8 dB of reduction.
        const double changeDb = 10.0 * std::log10(outputSquares / inputSquares);
        require(changeDb < -4.0 && changeDb > -12.0, "the tone is not compressed as set");
    }

    FuzzedDataProvider& input_;
    vst3host::Plugin plugin_;
    // Starts true, so the final check initialises again only after a terminate in case 1.
    bool initialized_ = true;
    // The block size assumed before any setupProcessing is accepted.
    int32 agreedBlock_ = 1024;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Runs once per fuzzer process, before any input.
    module() = std::make_unique<vst3host::Module>(VORNIK_BUNDLE_PATH);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // A new Session, and so a new plug-in instance, for each input.
    Session(input).run();
    return 0;
}
