#pragma once

#include "eventlist.h"
#include "parameterchanges.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <span>
#include <vector>

namespace vst3host
{

class Plugin;

// Channel counts of every audio bus the host passes to process (all buses, active or not, as hosts do).
struct ProcessLayout
{
    std::vector<Steinberg::int32> inputChannels;
    std::vector<Steinberg::int32> outputChannels;
    Steinberg::int32 maxBlockFrames = 512;
    double sampleRateHz = 48000.0;
    Steinberg::int32 processMode = Steinberg::Vst::kRealtime;
    Steinberg::int32 maxInputPointsPerQueue = 64; // room in each parameter's queue of incoming changes
};

// The per-block data a host hands to IAudioProcessor::process: owned, zeroed, separate input and output
// sample buffers for every channel of every bus, incoming and outgoing parameter changes, incoming and
// outgoing events and a process context (playing, 120 BPM, 4/4, project time advancing by each block).
// Everything is allocated here, so a block allocates nothing on the host side.
class ProcessHarness
{
public:
    explicit ProcessHarness(const ProcessLayout& layout);
    // The layout of the plug-in's audio buses as its current arrangements give them.
    static ProcessLayout layoutOf(const Plugin& plugin, Steinberg::int32 maxBlockFrames, double sampleRateHz);

    const ProcessLayout& layout() const noexcept { return layout_; }
    std::span<float> input(Steinberg::int32 bus, Steinberg::int32 channel) noexcept;
    std::span<float> output(Steinberg::int32 bus, Steinberg::int32 channel) noexcept;
    // Points the block's channel at caller-owned samples (at least maxBlockFrames of them) instead of the
    // harness's.
    void bindInput(Steinberg::int32 bus, Steinberg::int32 channel, float* samples) noexcept;
    void bindOutput(Steinberg::int32 bus, Steinberg::int32 channel, float* samples) noexcept;

    ParameterChanges& inputChanges() noexcept { return inputChanges_; }
    ParameterChanges& outputChanges() noexcept { return outputChanges_; }
    EventList& inputEvents() noexcept { return inputEvents_; }
    EventList& outputEvents() noexcept { return outputEvents_; }
    Steinberg::Vst::ProcessContext& context() noexcept { return context_; }
    // Whether process passes the context (default true).
    void setContextEnabled(bool enabled) noexcept { contextEnabled_ = enabled; }

    // The fully wired ProcessData of a block of `numFrames`; edit a copy to test unusual calls (null buffers,
    // no buses, no parameter changes) and pass it to the processor yourself.
    Steinberg::Vst::ProcessData makeData(Steinberg::int32 numFrames) noexcept;
    // One block as a host runs it: clears the outgoing changes and events, calls process with makeData, then
    // clears the incoming changes and events and advances the context's project time. Allocates nothing.
    Steinberg::tresult process(Steinberg::Vst::IAudioProcessor& processor,
                               Steinberg::int32 numFrames) noexcept;

private:
    struct Direction
    {
        std::vector<std::vector<float>> samples;          // one buffer per channel, all buses in order
        std::vector<std::vector<float*>> channelPointers; // per bus
        std::vector<Steinberg::Vst::AudioBusBuffers> buses;
    };
    static void build(Direction& d, const std::vector<Steinberg::int32>& channels, Steinberg::int32 frames);
    static std::span<float> channelSpan(Direction& d, Steinberg::int32 bus, Steinberg::int32 channel,
                                        Steinberg::int32 frames) noexcept;

    ProcessLayout layout_;
    Direction inputs_;
    Direction outputs_;
    ParameterChanges inputChanges_;
    ParameterChanges outputChanges_;
    EventList inputEvents_;
    EventList outputEvents_;
    Steinberg::Vst::ProcessContext context_{};
    bool contextEnabled_ = true;
};

} // namespace vst3host
