// The compressor's frames of a whole block in one loop, for blocks that need nothing between their frames:
// one channel through the optional side-chain filter and the dynamics engine into one or two outputs. The
// same loop is built twice, for the x86-64 baseline and for CPUs with AVX2 and FMA; the kernel picks one
// when it is made, never per block or frame.
#pragma once

#include "dynamicsengine.h"
#include "sidechainfilter.h"

#include <cstdint>

struct CompressorRun
{
    const float* audio = nullptr;
    const float* sideChain = nullptr; // the detector's samples; null when it hears the audio itself
    float* output = nullptr;
    float* secondOutput = nullptr; // null for a single output
    uint32_t frames = 0;
    // Settings that move during the run; null when the engine's own settings hold throughout.
    const GlidingSettings* gliding = nullptr;
};

// Runs the frames through `filter` (null when the filter is off) and `engine`, leaving both in the state
// that processing frame by frame would.
using CompressorLoop = void (*)(const CompressorRun& run, SideChainFilter* filter,
                                DynamicsEngine& engine) noexcept;

enum class InstructionSet
{
    Baseline, // x86-64 as every 64-bit CPU runs it (SSE2)
    Avx2Fma,  // AVX2 with fused multiply-add
};

// Whether this CPU (and its operating system) runs code built for `set`.
bool supportsInstructionSet(InstructionSet set) noexcept;
// The best set this CPU supports.
InstructionSet bestInstructionSet() noexcept;
// The loop built for `set`; null when this build has none for it.
CompressorLoop compressorLoopFor(InstructionSet set) noexcept;
