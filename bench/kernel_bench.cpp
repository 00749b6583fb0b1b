// Cost of the compressor kernel per frame, beside a bare loop doing the same maths for one channel with
// no framework around it. Both report nanoseconds per frame as the counter "time_per_frame". The kernel
// runs with each loop this CPU supports and with three inputs: noise, noise scaled into the denormal range
// (about 1e-39) and digital silence.
//
// `kernel_bench --blocks N [--instruction-set baseline|avx2fma] [--input noise|denormal|silence]` runs N
// kernel blocks and nothing else, for instruction counts under callgrind (see bench/callgrind.sh).
#include "dspmath.h"
#include "plugincore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

// The noise tables hold kNoiseBlocks * kBlockFrames = 16 * 512 = 8192 frames, and processBlock
// walks through them block by block, so the seventeenth block reads the first block's samples
// again.
constexpr double kSampleRate = 48000.0;
constexpr uint32_t kBlockFrames = 512;
constexpr std::size_t kNoiseBlocks = 16;

// The benchmark setting: compressor on, side chain through the band-pass filter.
constexpr double kThresholdDb = -20.0;
constexpr double kRatio = 4.0;
constexpr double kKneeDb = 10.0;
constexpr double kAttackMs = 5.0;
constexpr double kReleaseMs = 100.0;
constexpr double kFilterHz = 500.0;
constexpr double kFilterQ = 2.0;

enum class InputKind
{
    Noise,
    Denormal,
    Silence,
};

struct InputName
{
    InputKind kind;
    const char* name;
};
// These names are accepted by --input and make up the last part of each registered benchmark name.
constexpr InputName kInputNames[] = {
    {InputKind::Noise, "noise"}, {InputKind::Denormal, "denormal"}, {InputKind::Silence, "silence"}};

struct InstructionSetName
{
    InstructionSet set;
    const char* name;
};
constexpr InstructionSetName kInstructionSetNames[] = {{InstructionSet::Baseline, "baseline"},
                                                       {InstructionSet::Avx2Fma, "avx2fma"}};

// Several blocks of uniform noise in -0.5..0.5, so that the detector sees a changing signal; the same noise
// 2e-39 times as loud (a float denormal), or zeros.
std::vector<float> makeNoise(uint32_t seed, InputKind kind = InputKind::Noise)
{
    // Noise peaks at 0.5, so scaled samples stay within 1e-39. That is below the smallest normal
    // float (about 1.18e-38), so every nonzero sample is denormal.
    constexpr float kDenormalScale = 2e-39f;
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> noise(kNoiseBlocks * kBlockFrames);
    std::generate(noise.begin(), noise.end(), [&] { return uniform(generator); });
    if (kind == InputKind::Denormal)
        std::transform(noise.begin(), noise.end(), noise.begin(), [](float x) { return x * kDenormalScale; });
    if (kind == InputKind::Silence)
        std::fill(noise.begin(), noise.end(), 0.0f);
    return noise;
}

class KernelRig
{
public:
    // Four seeds give the two main inputs and the two side-chain inputs different noise.
    // Parameters are set before reset, and four untimed blocks follow, so timing does not begin
    // from the freshly reset state.
    KernelRig(InstructionSet set, InputKind kind)
        : inputs{makeNoise(1, kind), makeNoise(2, kind)}, sideChain{makeNoise(3, kind), makeNoise(4, kind)},
          outputs(2, std::vector<float>(kBlockFrames))
    {
        using namespace controlID;
        core.useInstructionSet(set);
        core.setParameterValue(m_uCompOFFON, 1);
        core.setParameterValue(m_uSCInternal, 1);
        core.setParameterValue(m_uSCFilterOffOn, 1);
        core.setParameterValue(m_dCriticalFreq_Hz, kFilterHz);
        core.setParameterValue(m_dQ, kFilterQ);
        core.setParameterValue(m_dThreshold, kThresholdDb);
        core.setParameterValue(m_dRatio, kRatio);
        core.setParameterValue(m_dKneeWidth, kKneeDb);
        core.setParameterValue(m_dAttack_mSec, kAttackMs);
        core.setParameterValue(m_dRelease_mSec, kReleaseMs);
        ResetSettings settings{kSampleRate, 32};
        core.reset(settings);
        for (int i = 0; i < 4; ++i)
            processBlock();
    }

    void processBlock() noexcept
    {
        // Example: blockIndex 17 gives 17 % 16 = 1, so offset is 512, the second block of the
        // table.
        const std::size_t offset = (blockIndex++ % kNoiseBlocks) * kBlockFrames;
        float* in[] = {inputs[0].data() + offset, inputs[1].data() + offset};
        float* aux[] = {sideChain[0].data() + offset, sideChain[1].data() + offset};
        // Both output buffers are overwritten on every block; only channel 0 is read back, through
        // output().
        float* out[] = {outputs[0].data(), outputs[1].data()};
        BlockInfo block;
        block.inputs = in;
        block.outputs = out;
        block.auxInputs = aux;
        block.numInputChannels = 2;
        block.numOutputChannels = 2;
        block.numAuxInputChannels = 2;
        block.numFrames = kBlockFrames;
        block.hostTime = &time;
        core.processBlock(block);
    }

    const std::vector<float>& output() const noexcept { return outputs[0]; }

private:
    PluginCore core;
    std::vector<float> inputs[2];
    std::vector<float> sideChain[2];
    std::vector<std::vector<float>> outputs;
    HostTimeInfo time;
    std::size_t blockIndex = 0;
};

// kIsRate divides the counter by elapsed seconds and kInvert turns the result over. For example,
// 1000 iterations of 512 frames in 0.01 s give 512000 frames/s inverted, which is 1.95e-8 s, shown
// as 19.5 ns per frame.
void setNanosecondsPerFrame(benchmark::State& state)
{
    // An inverted rate is seconds per frame; the console shows it in ns.
    const double frames = static_cast<double>(state.iterations()) * kBlockFrames;
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void runKernel(benchmark::State& state, InstructionSet set, InputKind kind)
{
    KernelRig rig(set, kind);
    for (auto _ : state)
    {
        rig.processBlock();
        // Marking the output as used and clobbering memory stops the compiler from dropping the
        // block's writes as dead.
        benchmark::DoNotOptimize(rig.output().data());
        benchmark::ClobberMemory();
    }
    setNanosecondsPerFrame(state);
}

// The same per-sample maths for one channel with nothing around it: band-pass step, mean-square one-pole,
// level in dB, soft-knee gain computer, gain to linear, multiply.
class BareCompressor
{
public:
    BareCompressor()
    {
        // The band-pass coefficients are prewarped. For 500 Hz at 48 kHz, g = tan(0.0327) ≈
        // 0.0327, r = 0.5 / Q = 0.25, and filterH normalises the feedback loop each sample solves.
        const double g = std::tan(std::numbers::pi * kFilterHz / kSampleRate);
        const double r = 0.5 / kFilterQ;
        filterG = g;
        filterTwoRPlusG = 2.0 * r + g;
        filterH = 1.0 / (1.0 + 2.0 * r * g + g * g);
        // After kSampleRate * ms / 1000 samples, coef raised to that power is 0.01: a step has
        // covered 99 % in 240 samples (5 ms attack) or 4800 samples (100 ms release).
        attackCoef = std::pow(0.01, 1000.0 / (kSampleRate * kAttackMs));
        releaseCoef = std::pow(0.01, 1000.0 / (kSampleRate * kReleaseMs));
    }

    float process(float audio, float detector) noexcept
    {
        // hp is solved first, then bp; each state takes its integrator's input twice, once for the
        // output and once for the next sample.
        const double hp = (detector - filterTwoRPlusG * s1 - s2) * filterH;
        const double bp = filterG * hp + s1;
        s1 = bp + filterG * hp;
        s2 = filterG * bp + s2 + filterG * bp;

        const double squared = bp * bp;
        // The attack coefficient is chosen while the squared band-pass output rises above the
        // running mean square, the release one otherwise. The result is capped at 1.0, which is 0
        // dB.
        const double coef = squared > meanSquare ? attackCoef : releaseCoef;
        meanSquare = std::min(coef * (meanSquare - squared) + squared, 1.0);

        // 10 / ln 10 * ln(x) is 10 log10(x). At or below 2.5118864e-10 (10^-9.6), the level is
        // pinned at -96 dB.
        const double levelDb =
            meanSquare > 2.5118864e-10 ? 10.0 / std::numbers::ln10 * dspmath::ln(meanSquare) : -96.0;
        // With threshold -20 and knee 10, the knee runs from -25 to -15 dB, and inside it the 0.75
        // slope scales linearly. At -17 dB the slope is 0.6 and the gain is 0.6 * (-3) = -1.8 dB;
        // at -10 dB it is 0.75 * -10 = -7.5 dB; below the threshold the min keeps the gain at 0.
        double slope = 1.0 - 1.0 / kRatio;
        const double kneeStart = kThresholdDb - 0.5 * kKneeDb;
        const double kneeEnd = std::min(0.0, kThresholdDb + 0.5 * kKneeDb);
        if (levelDb > kneeStart && levelDb < kThresholdDb + 0.5 * kKneeDb)
            slope *= (levelDb - kneeStart) / (kneeEnd - kneeStart);
        const double gainDb = std::min(0.0, slope * (kThresholdDb - levelDb));
        // Multiplying by ln 10 / 20 makes exp give 10^(gainDb / 20). For example, -7.5 dB becomes
        // a factor of about 0.42.
        return static_cast<float>(dspmath::exp(gainDb * (std::numbers::ln10 / 20.0)) * audio);
    }

private:
    double filterG = 0.0, filterTwoRPlusG = 0.0, filterH = 0.0, s1 = 0.0, s2 = 0.0;
    double attackCoef = 0.0, releaseCoef = 0.0, meanSquare = 0.0;
};

void BM_BareLoop(benchmark::State& state)
{
    // Seeds 1 and 3 match the rig's first main and side-chain channels, so the bare loop sees the
    // same samples as the kernel's channel 0.
    const std::vector<float> audio = makeNoise(1);
    const std::vector<float> detector = makeNoise(3);
    std::vector<float> out(kBlockFrames);
    BareCompressor compressor;
    std::size_t blockIndex = 0;
    for (auto _ : state)
    {
        const std::size_t offset = (blockIndex++ % kNoiseBlocks) * kBlockFrames;
        for (uint32_t i = 0; i < kBlockFrames; ++i)
            out[i] = compressor.process(audio[offset + i], detector[offset + i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setNanosecondsPerFrame(state);
}
BENCHMARK(BM_BareLoop);

// A linear strcmp scan of a name table, answering a copy of the first entry whose name matches, or
// nothing.
template <class Entry, std::size_t kCount>
std::optional<Entry> findByName(const Entry (&entries)[kCount], const char* name)
{
    for (const Entry& entry : entries)
        if (std::strcmp(entry.name, name) == 0)
            return entry;
    return std::nullopt;
}

struct BlocksOnly
{
    long blocks = 0;
    // With no --instruction-set, the run uses whatever bestInstructionSet() answers.
    InstructionSet set = bestInstructionSet();
    InputKind kind = InputKind::Noise;
};

// `--blocks N [--instruction-set NAME] [--input NAME]`; nothing for any other arguments, or for an
// instruction set this CPU lacks.
std::optional<BlocksOnly> parseBlocksOnly(int argc, char** argv)
{
    // A valid command line is the program, --blocks, N, then option/value pairs, so argc is odd.
    // For example, "--blocks 100 --input silence" gives argc 5.
    if (argc < 3 || argc % 2 == 0 || std::strcmp(argv[1], "--blocks") != 0)
        return std::nullopt;
    BlocksOnly run;
    // Text that is not a number parses as 0, and zero or negative counts run no blocks.
    run.blocks = std::strtol(argv[2], nullptr, 10);
    for (int i = 3; i + 1 < argc; i += 2)
    {
        // The value is looked up in both tables; a name from the other table, or a set the CPU
        // lacks, fails the whole parse.
        const auto namedSet = findByName(kInstructionSetNames, argv[i + 1]);
        const auto namedInput = findByName(kInputNames, argv[i + 1]);
        if (std::strcmp(argv[i], "--instruction-set") == 0 && namedSet &&
            supportsInstructionSet(namedSet->set))
            run.set = namedSet->set;
        else if (std::strcmp(argv[i], "--input") == 0 && namedInput)
            run.kind = namedInput->kind;
        else
            return std::nullopt;
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    // Only a leading --blocks selects this mode; otherwise every argument goes to Google
    // Benchmark.
    if (argc >= 2 && std::strcmp(argv[1], "--blocks") == 0)
    {
        const auto run = parseBlocksOnly(argc, argv);
        if (!run)
        {
            std::fprintf(stderr, "usage: kernel_bench --blocks N [--instruction-set baseline|avx2fma] "
                                 "[--input noise|denormal|silence]\n");
            return 2;
        }
        KernelRig rig(run->set, run->kind);
        for (long i = 0; i < run->blocks; ++i)
            rig.processBlock();
        // The exit code depends on a computed sample, so the processed blocks cannot be optimised
        // away.
        return rig.output()[0] == 12345.0f ? 1 : 0;
    }
    // Benchmarks are registered before Initialize, so --benchmark_filter applies to names such as
    // "PluginCore/avx2fma/denormal", and only sets this CPU supports are registered.
    for (const InstructionSetName& set : kInstructionSetNames)
    {
        if (!supportsInstructionSet(set.set))
            continue;
        for (const InputName& input : kInputNames)
            benchmark::RegisterBenchmark((std::string("PluginCore/") + set.name + "/" + input.name).c_str(),
                                         runKernel, set.set, input.kind);
    }
    // Initialize removes the flags it recognises; anything left over is reported and ends the run
    // with exit code 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
