/*
 * Builds the compressor's whole-block loop. runAnyRouting and runRouted turn whether the run has a
 * side chain, a filter, gliding settings and a second output into template flags, so each of the
 * sixteen routings gets its own runFrames with no per-frame tests. runFrames gives the engine two
 * lambdas: one fetches the detector sample and one writes the outputs. The same routing code is
 * compiled once plainly and once for AVX2 and FMA. compressorLoopFor hands out a pointer to either
 * loop, and supportsInstructionSet tells at run time whether the CPU can run it.
 */
#include "compressorloop.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define VORNIK_AVX2_FMA_LOOP 1
#endif

namespace
{

// One loop per routing, and one more where settings glide, so that none of it is decided per frame. The
// filter works on a copy in locals; the engine keeps its own state in locals for the length of the loop.
template <bool kSideChain, bool kFiltered, bool kTwoOutputs, bool kGliding>
[[gnu::always_inline]] inline void runFrames(const CompressorRun& run, SideChainFilter* filter,
                                             DynamicsEngine& engine) noexcept
{
    const float* const sideChain = run.sideChain;
    float* const output = run.output;
    float* const secondOutput = run.secondOutput;
    // When unfiltered, a default-built filter stands in and is never advanced.
    SideChainFilter band = kFiltered ? *filter : SideChainFilter{};
    // This is the detector sample last fed to the filter; finishBandReject needs it once the loop
    // ends.
    double lastFilterInput = 0.0;
    // With a side chain the detector hears sideChain[i]; otherwise it hears the audio sample
    // passed in.
    const auto detectorAt = [&](uint32_t i, double audio) noexcept
    {
        double detector = kSideChain ? static_cast<double>(sideChain[i]) : audio;
        if constexpr (kFiltered)
        {
            lastFilterInput = detector;
            detector = band.advance(detector);
        }
        return detector;
    };
    const auto write = [&](uint32_t i, double y) noexcept
    {
        const float sample = static_cast<float>(y);
        output[i] = sample;
        if constexpr (kTwoOutputs)
            secondOutput[i] = sample;
    };
    if constexpr (kGliding)
        engine.processFramesGliding(run.audio, run.frames, *run.gliding, detectorAt, write);
    else
        engine.processFrames(run.audio, run.frames, detectorAt, write);
    if constexpr (kFiltered)
    {
        // With zero frames the filter was never advanced, so the caller's filter is left as it
        // was. Otherwise the advanced copy is written back.
        if (run.frames > 0)
        {
            band.finishBandReject(lastFilterInput);
            *filter = band;
        }
    }
}

template <bool kSideChain, bool kFiltered>
[[gnu::always_inline]] inline void runRouted(const CompressorRun& run, SideChainFilter* filter,
                                             DynamicsEngine& engine) noexcept
{
    // The gliding flag and the second-output flag choose one of four instantiations.
    if (run.gliding)
    {
        if (run.secondOutput)
            runFrames<kSideChain, kFiltered, true, true>(run, filter, engine);
        else
            runFrames<kSideChain, kFiltered, false, true>(run, filter, engine);
    }
    else if (run.secondOutput)
        runFrames<kSideChain, kFiltered, true, false>(run, filter, engine);
    else
        runFrames<kSideChain, kFiltered, false, false>(run, filter, engine);
}

[[gnu::always_inline]] inline void runAnyRouting(const CompressorRun& run, SideChainFilter* filter,
                                                 DynamicsEngine& engine) noexcept
{
    // Both flags here times the four in runRouted give sixteen instantiations for each build
    // target.
    if (run.sideChain)
    {
        if (filter)
            runRouted<true, true>(run, filter, engine);
        else
            runRouted<true, false>(run, filter, engine);
    }
    else
    {
        if (filter)
            runRouted<false, true>(run, filter, engine);
        else
            runRouted<false, false>(run, filter, engine);
    }
}

void runBaseline(const CompressorRun& run, SideChainFilter* filter, DynamicsEngine& engine) noexcept
{
    runAnyRouting(run, filter, engine);
}

#ifdef VORNIK_AVX2_FMA_LOOP
// The same source; the compiler fuses the multiply-adds of the filter, the log and the exp.
[[gnu::target("avx2,fma")]] void runAvx2Fma(const CompressorRun& run, SideChainFilter* filter,
                                            DynamicsEngine& engine) noexcept
{
    runAnyRouting(run, filter, engine);
}
#endif

} // namespace

bool supportsInstructionSet(InstructionSet set) noexcept
{
    switch (set)
    {
    case InstructionSet::Baseline:
        return true;
    case InstructionSet::Avx2Fma:
#ifdef VORNIK_AVX2_FMA_LOOP
        // This fills in the CPU data that __builtin_cpu_supports reads.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        return false;
#endif
    }
    // This is reached only for a value outside the two enumerators.
    return false;
}

InstructionSet bestInstructionSet() noexcept
{
    // On a CPU with AVX2 and FMA this gives Avx2Fma; on any other CPU it gives Baseline.
    return supportsInstructionSet(InstructionSet::Avx2Fma) ? InstructionSet::Avx2Fma
                                                           : InstructionSet::Baseline;
}

CompressorLoop compressorLoopFor(InstructionSet set) noexcept
{
    switch (set)
    {
    case InstructionSet::Baseline:
        return runBaseline;
    case InstructionSet::Avx2Fma:
#ifdef VORNIK_AVX2_FMA_LOOP
        return runAvx2Fma;
#else
        // In a build without the AVX2 loop the result is null, so callers must check it before
        // calling.
        return nullptr;
#endif
    }
    return nullptr;
}
