// The compressor's frames while a switch crossfades, the filter retunes or Bypass fades: every routing
// choice is a 0..1 weight and every setting a value that moves by a constant step per frame, so that one
// loop serves every combination. It runs only for the few milliseconds a change takes; once everything is at
// rest the faster loops take over, whose output it then equals.
#pragma once

#include "dynamicsengine.h"
#include "sidechainfilter.h"

#include <cstdint>

// A value that moves by `step` every frame; `value` is the one before the run's first frame.
struct Ramp
{
    double value = 0.0;
    double step = 0.0;

    double next() noexcept
    {
        value += step;
        return value;
    }
};

struct TransitionRun
{
    const float* left = nullptr;
    const float* right = nullptr;   // the left channel again for a mono input
    const float* auxLeft = nullptr; // null without a side chain
    const float* auxRight =
        nullptr;              // the side chain's left channel again unless it pairs with a stereo input
    const float* dry[2] = {}; // what each output passes when bypassed
    float* output[2] = {};    // [1] null for a single output
    uint32_t frames = 0;
    double sampleRateHz = 44100.0;

    // 0..1 weights: the right input channel, the side chain as detector, the band-pass filter in the detector
    // path, the compressor switched on, the new processor, Bypass.
    Ramp rightChannel;
    Ramp sideChain;
    Ramp filterOn;
    Ramp compressorOn;
    Ramp newProcessor;
    Ramp bypass;
    int32_t oldProcessor = kProcessorComp;
    int32_t processor = kProcessorComp;

    Ramp detectorGainDb;
    Ramp thresholdDb;
    Ramp inverseRatio;
    Ramp kneeWidthDb;
    Ramp outputGainDb;
    // The filter's centre and Q as base-2 logarithms; `filterMoves` when either moves.
    Ramp filterOctave;
    Ramp filterQOctave;
    bool filterMoves = false;
    // The processed signal's share of the output beside the dry one.
    Ramp blend{1.0, 0.0};
};

// Runs the frames, advancing `filter` where its weight is above 0 and `engine`'s detector where the
// compressor's is; reads every input of a frame before writing its outputs, so the buffers may be shared.
void runTransition(TransitionRun run, SideChainFilter& filter, DynamicsEngine& engine) noexcept;
