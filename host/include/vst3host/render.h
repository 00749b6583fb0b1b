#pragma once

#include "audiofile.h"
#include "module.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vst3host
{

struct RenderSettings
{
    std::optional<std::filesystem::path> sidechainPath;
    std::vector<std::string> assignments; // "NAME=VALUE", applied in order after the program and the state
    // "NAME=VALUE@SECONDS,VALUE@SECONDS,...": each starts at its value at 0 s, after the assignments, and
    // is sent block by block as a host sends automation (see automationPointsForBlock).
    std::vector<std::string> automations;
    std::optional<int> program; // set through the program-change parameter
    int blockFrames = 512;
    std::optional<std::filesystem::path> stateIn;
    std::optional<std::filesystem::path> stateOut;
    // Called now and then with the fraction done (0..1).
    std::function<void(double)> progress;
};

// Levels of one analysis window (RMS, dB with a -96 dB floor).
struct LevelPoint
{
    double timeSeconds = 0.0;
    double inputDb = -96.0;
    double outputDb = -96.0;
    // How far the effect pulls this window below its neutral output (see ReductionReference), in dB. 0 for
    // windows without signal.
    double gainReductionDb = 0.0;
};

// What gain reduction is measured against.
enum class ReductionReference
{
    // The same render with the plug-in's dynamics out of the way and the rest of its settings kept, its
    // output gain too (our plug-in at Processor COMP and Ratio 1): a window's reduction is that render's
    // output level minus this one's, for a compressor, a limiter, an expander and a gate alike.
    NeutralRender,
    // Any other plug-in: the window's input level plus restingGainDb, minus its output level. Only an
    // estimate: a signal reduced throughout (a steady compressed tone) has no window at rest.
    LargestGainWindow,
};

struct RenderReport
{
    double sampleRateHz = 0.0;
    std::int64_t frames = 0;
    double inputPeakDb = -96.0;
    double inputRmsDb = -96.0;
    double outputPeakDb = -96.0;
    double outputRmsDb = -96.0;
    ReductionReference reference = ReductionReference::LargestGainWindow;
    // What the effect applies at rest (output gain included): the largest gain (output level - input level)
    // of any window with signal, in the neutral render where there is one.
    double restingGainDb = 0.0;
    double maxGainReductionDb = 0.0;
    std::vector<LevelPoint> levels; // one per analysis window of 10 ms
};

// Runs `input` (and the side chain, when given) through the module's audio effect class, as a host would:
// stereo or mono main buses after the input's channel count, the side-chain bus after the side-chain file (a
// missing side chain is silence), the state, program and assignments applied, then block by block. Where the
// plug-in's dynamics can be neutralised (ReductionReference) it renders the input twice, neutralised first.
// Returns the output (as many channels as the main output bus) and fills `report`. Throws HostError.
AudioData render(Module& module, const AudioData& input, const RenderSettings& settings,
                 RenderReport& report);

// Draws input level, output level and gain reduction over time into a PNG (cairo); throws HostError.
void writeLevelPlot(const std::filesystem::path& path, const RenderReport& report, const std::string& title);

struct BenchResult
{
    double sampleRateHz = 0.0;
    std::int64_t frames = 0;
    double nanosecondsPerFrame = 0.0;
    double realTimeFactor = 0.0; // audio seconds processed per second of wall time
    // Settings of the configuration whose parameter the plug-in does not have (other plug-ins than ours).
    std::vector<std::string> skippedSettings;
};

enum class BenchInput
{
    Noise,    // +-0.5 uniform noise
    Denormal, // the same noise scaled to +-1e-39, below the smallest normal float
    Silence,  // zeros
};

struct BenchSettings
{
    double seconds = 10.0;
    BenchInput input = BenchInput::Noise;
    std::vector<std::string> assignments; // "NAME=VALUE", applied after the configuration below
    // "NAME=VALUE@SECONDS,...", as render takes them, from the warm-up's first block on.
    std::vector<std::string> automations;
};

// The compressor benchmark configuration through the module's process: 48000 Hz, 512-frame blocks, the
// input on both main inputs and a two-channel side chain, side-chain detection with its filter on (500 Hz,
// Q 2), compressor on, threshold -20 dB, ratio 4, knee 10 dB, attack 5 ms, release 100 ms; then the
// settings' assignments and automation. One second of blocks warms up first and is not counted. Throws
// HostError for an assignment the plug-in does not take.
BenchResult bench(Module& module, const BenchSettings& settings);

// A deterministic plucked-string guitar phrase (Karplus-Strong), loud and soft notes, mono.
AudioData synthesizeGuitarPhrase(double sampleRateHz);

} // namespace vst3host
