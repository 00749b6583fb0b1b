/*
 * Builds and drives the buffers a VST 3 processor reads and writes, one block at a time. The
 * constructor gives each bus channel its own zeroed storage, sized by a layout that layoutOf reads
 * from the plug-in's audio buses. It also sets up a playing 120 BPM, 4/4 process context. Callers
 * fill the spans from input(), or rebind channels to their own memory, queue parameter changes,
 * then call process. process assembles the ProcessData, runs the processor, clears the input
 * queues and advances the transport.
 */
#include "vst3host/processharness.h"

#include "vst3host/plugin.h"

#include <pluginterfaces/vst/vstspeaker.h>

namespace vst3host
{

using namespace Steinberg;

namespace
{

constexpr double kTempoBpm = 120.0;
// Number of distinct parameters inputChanges_ can hold queues for in one block.
constexpr int32 kMaxParameterQueues = 64;

} // namespace

ProcessHarness::ProcessHarness(const ProcessLayout& layout)
    : layout_(layout), inputChanges_(kMaxParameterQueues, layout.maxInputPointsPerQueue)
{
    build(inputs_, layout_.inputChannels, layout_.maxBlockFrames);
    build(outputs_, layout_.outputChannels, layout_.maxBlockFrames);
    context_.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                     Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kProjectTimeMusicValid |
                     Vst::ProcessContext::kContTimeValid;
    context_.sampleRate = layout_.sampleRateHz;
    context_.tempo = kTempoBpm;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;
}

ProcessLayout ProcessHarness::layoutOf(const Plugin& plugin, int32 maxBlockFrames, double sampleRateHz)
{
    ProcessLayout layout;
    layout.maxBlockFrames = maxBlockFrames;
    layout.sampleRateHz = sampleRateHz;
    for (const auto direction : {Vst::kInput, Vst::kOutput})
    {
        auto& channels = direction == Vst::kInput ? layout.inputChannels : layout.outputChannels;
        for (const auto& bus : plugin.buses(Vst::kAudio, direction))
        {
            // A nonzero arrangement decides the count, e.g. kStereo gives 2; with arrangement 0
            // the bus's own channelCount is used instead.
            const int32 fromArrangement = Vst::SpeakerArr::getChannelCount(bus.arrangement);
            channels.push_back(bus.arrangement != 0 ? fromArrangement : bus.channelCount);
        }
    }
    return layout;
}

void ProcessHarness::build(Direction& d, const std::vector<int32>& channels, int32 frames)
{
    for (const int32 count : channels)
    {
        std::vector<float*> pointers;
        for (int32 c = 0; c < count; ++c)
        {
            // Every channel starts silent with room for the largest block, so a shorter block only
            // uses its first frames.
            d.samples.emplace_back(std::size_t(frames), 0.0f);
            pointers.push_back(d.samples.back().data());
        }
        d.channelPointers.push_back(std::move(pointers));
    }
    // Only sized here; makeData fills each bus's fields before every block.
    d.buses.resize(channels.size());
}

std::span<float> ProcessHarness::channelSpan(Direction& d, int32 bus, int32 channel, int32 frames) noexcept
{
    // No bounds check on bus or channel. The span is maxBlockFrames long even for memory bound
    // with bindInput or bindOutput.
    return {d.channelPointers[std::size_t(bus)][std::size_t(channel)], std::size_t(frames)};
}

std::span<float> ProcessHarness::input(int32 bus, int32 channel) noexcept
{
    return channelSpan(inputs_, bus, channel, layout_.maxBlockFrames);
}

std::span<float> ProcessHarness::output(int32 bus, int32 channel) noexcept
{
    return channelSpan(outputs_, bus, channel, layout_.maxBlockFrames);
}

void ProcessHarness::bindInput(int32 bus, int32 channel, float* samples) noexcept
{
    inputs_.channelPointers[std::size_t(bus)][std::size_t(channel)] = samples;
}

void ProcessHarness::bindOutput(int32 bus, int32 channel, float* samples) noexcept
{
    outputs_.channelPointers[std::size_t(bus)][std::size_t(channel)] = samples;
}

Vst::ProcessData ProcessHarness::makeData(int32 numFrames) noexcept
{
    for (Direction* d : {&inputs_, &outputs_})
    {
        for (std::size_t b = 0; b < d->buses.size(); ++b)
        {
            auto& bus = d->buses[b];
            bus.numChannels = int32(d->channelPointers[b].size());
            bus.silenceFlags = 0;
            // Channel pointers are re-read on every block, so a binding changed between calls
            // reaches the next block.
            bus.channelBuffers32 = d->channelPointers[b].empty() ? nullptr : d->channelPointers[b].data();
        }
    }
    Vst::ProcessData data;
    data.processMode = layout_.processMode;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numFrames;
    data.numInputs = int32(inputs_.buses.size());
    data.numOutputs = int32(outputs_.buses.size());
    data.inputs = inputs_.buses.empty() ? nullptr : inputs_.buses.data();
    data.outputs = outputs_.buses.empty() ? nullptr : outputs_.buses.data();
    data.inputParameterChanges = &inputChanges_;
    data.outputParameterChanges = &outputChanges_;
    data.inputEvents = &inputEvents_;
    data.outputEvents = &outputEvents_;
    // The context is passed only while contextEnabled_ is set; the transport still advances in
    // process either way.
    data.processContext = contextEnabled_ ? &context_ : nullptr;
    return data;
}

tresult ProcessHarness::process(Vst::IAudioProcessor& processor, int32 numFrames) noexcept
{
    // Output queues are emptied before the call, input queues after it, so changes queued between
    // calls reach exactly one block.
    outputChanges_.clear();
    outputEvents_.clear();
    Vst::ProcessData data = makeData(numFrames);
    const tresult result = processor.process(data);
    inputChanges_.clear();
    inputEvents_.clear();
    context_.projectTimeSamples += numFrames;
    context_.continousTimeSamples += numFrames;
    // Musical time counts quarter notes: 48000 frames at 48000 Hz and 120 BPM add 1 s × 120 / 60 =
    // 2.
    context_.projectTimeMusic += double(numFrames) / layout_.sampleRateHz * context_.tempo / 60.0;
    return result;
}

} // namespace vst3host
