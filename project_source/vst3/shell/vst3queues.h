// The shell's side of the two queues the kernel reads during a block: host parameter points turned into
// per-sample values, and the host's event list turned into MIDI messages at their sample offsets.
#pragma once

#include "pluginbase.h"
#include "pluginstructures.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstdint>

namespace Steinberg::Vst::Tessel
{

// Answers of one evaluation: nothing new, a new value, or the value handed out last time.
enum class QueueValue : int32_t
{
    None = 0,
    New = 1,
    Same = 2,
};

// Interpolates between the points of one host parameter queue, segment by segment; values are handed out
// only at sample offsets on the stride (and at segment ends). The segment carries over between blocks.
class VSTParamUpdateQueue final : public IParameterUpdateQueue
{
public:
    // stride points to the shell's granularity and must outlive the queue.
    VSTParamUpdateQueue(uint32_t parameterId, const uint32_t* stride) noexcept;

    // Points the queue at this block's host queue.
    void startBlock(IParamValueQueue* queue, int32_t blockSize) noexcept;

    uint32_t parameterId() override { return id; }
    bool valueAtSample(int32_t sampleOffset, double previousValue, double& value) override;
    bool nextValue(double& value) override;

private:
    struct Point
    {
        int32_t offset = 0;
        double value = 0.0;
    };

    QueueValue evaluate(int32_t sampleOffset, double& value) noexcept;
    void advanceSegment() noexcept;

    uint32_t id = 0;
    int32_t blockSize = 0;
    double lastDelivered = 0.0;
    double slope = 1.0;
    double intercept = 0.0;
    const uint32_t* stride = nullptr;
    int32_t pointIndex = 0;
    int32_t pointCount = 0;
    IParamValueQueue* hostQueue = nullptr;
    Point segmentStart;
    Point segmentEnd;
    bool lastSegment = false;
    int32_t sampleCursor = 0;
};

// Hands the block's note-on, note-off and polyphonic-pressure events to the kernel at their offsets.
class VSTMIDIEventQueue final : public IMidiEventQueue
{
public:
    explicit VSTMIDIEventQueue(PluginBase* owner) noexcept : kernel(owner) {}
    virtual ~VSTMIDIEventQueue() = default;

    // The list is the host's and valid for this block only; may be null.
    void startBlock(IEventList* list) noexcept
    {
        eventList = list;
        eventCursor = 0;
    }

    int32_t eventCount() override;
    bool dispatchEventsAt(uint32_t sampleOffset) override;

private:
    PluginBase* kernel = nullptr;
    IEventList* eventList = nullptr;
    int32_t eventCursor = 0;
};

} // namespace Steinberg::Vst::Tessel
