/*
 * Feeds the kernel from two host sources during a block. VSTParamUpdateQueue turns one parameter's
 * host points into straight-line segments and answers per sample offset, through valueAtSample for
 * a given offset or nextValue for consecutive ones, reporting a value only when it changed and
 * falls on the stride or a segment edge. VSTMIDIEventQueue walks the host's event list with a
 * cursor and passes the note and pressure events at one offset to the kernel. Each queue's
 * startBlock comes first in every block.
 */
#include "vst3queues.h"

#include <cmath>

namespace Steinberg::Vst::Tessel
{

VSTParamUpdateQueue::VSTParamUpdateQueue(uint32_t parameterId, const uint32_t* granularity) noexcept
    : id(parameterId), stride(granularity)
{
}

// Only the two cursors reset; the segment, slope and last delivered value carry over into the new
// block.
void VSTParamUpdateQueue::startBlock(IParamValueQueue* queue, int32_t samples) noexcept
{
    blockSize = samples;
    hostQueue = queue;
    pointCount = queue ? queue->getPointCount() : 0;
    pointIndex = 0;
    sampleCursor = 0;
}

// A first point at offset 0 opens the segment itself and the next point closes it, or a lone point
// gives a flat line to the block size; otherwise the previous end opens the segment and the point
// at pointIndex closes it.
void VSTParamUpdateQueue::advanceSegment() noexcept
{
    int32 offset = 0;
    ParamValue pointValue = 0.0;
    if (!hostQueue || hostQueue->getPoint(pointIndex, offset, pointValue) != kResultOk)
    {
        // Past the last point the value holds instead of following the line beyond it.
        slope = 0.0;
        return;
    }

    if (pointIndex == 0 && offset == 0)
    {
        segmentStart = {0, pointValue};
        if (hostQueue->getPointCount() < 2)
            segmentEnd = {blockSize, pointValue};
        else
        {
            ++pointIndex;
            if (hostQueue->getPoint(pointIndex, offset, pointValue) == kResultOk)
                segmentEnd = {offset, pointValue};
        }
    }
    else
    {
        // A segment that ended on the block's last sample continues from offset 0, since offsets
        // restart each block.
        segmentStart.offset = lastSegment ? 0 : segmentEnd.offset;
        lastSegment = false;
        segmentStart.value = segmentEnd.value;
        segmentEnd = {offset, pointValue};
    }
    if (segmentEnd.offset == blockSize - 1)
        lastSegment = true;
    ++pointIndex;
    // Points (0, 0.2) and (32, 0.6) give slope 0.4 / 32 = 0.0125 and intercept 0.2; equal offsets
    // make the length zero, and evaluate reads a NaN slope as flat.
    const float length = static_cast<float>(segmentEnd.offset - segmentStart.offset);
    slope = (segmentEnd.value - segmentStart.value) / length;
    intercept = segmentStart.value - segmentStart.offset * slope;
}

// With the segment above and a stride of 16, offset 16 gives 0.4 as New, offset 32 closes the ramp
// with 0.6 even though no point follows, and offset 33 gives None.
QueueValue VSTParamUpdateQueue::evaluate(int32_t s, double& value) noexcept
{
    // Read through the pointer on each call, so a change to the shell's granularity applies at
    // once.
    const uint32_t granularity = *stride;
    double v = s * slope + intercept;
    if (s == segmentStart.offset)
        v = segmentStart.value;
    else if (s == segmentEnd.offset)
        v = segmentEnd.value;

    const bool sloped = slope != 0.0 && !std::isnan(slope);
    // The end point of a ramp is delivered even when a flat segment (or no point) follows it.
    const bool closesRamp = s != 0 && s == segmentEnd.offset && sloped;
    if (s == 0 || s == segmentEnd.offset)
        advanceSegment();

    if (!closesRamp)
    {
        // A flat or zero-length segment delivers nothing.
        if (slope == 0.0 || std::isnan(slope))
            return QueueValue::None;
        const bool atSegmentEdge = s == segmentStart.offset || s == segmentEnd.offset;
        const bool onStride = granularity != 0 && static_cast<uint32_t>(s) % granularity == 0;
        if (!atSegmentEdge && !onStride)
            return QueueValue::None;
    }
    // The comparison uses the unclamped value; the caller gets it clamped to 0..1.
    if (v == lastDelivered)
        return QueueValue::Same;
    lastDelivered = v;
    value = clampUnitInterval(v);
    return QueueValue::New;
}

// The cursor is set to this offset without advancing, so a following nextValue evaluates this same
// offset again.
bool VSTParamUpdateQueue::valueAtSample(int32_t sampleOffset, double /*previousValue*/, double& value)
{
    sampleCursor = sampleOffset;
    return evaluate(sampleOffset, value) == QueueValue::New;
}

bool VSTParamUpdateQueue::nextValue(double& value)
{
    const bool delivered = evaluate(sampleCursor, value) == QueueValue::New;
    ++sampleCursor;
    return delivered;
}

int32_t VSTMIDIEventQueue::eventCount()
{
    return eventList ? eventList->getEventCount() : 0;
}

namespace
{

// Maps a 0..1 velocity or pressure onto 0..127, truncating.
uint32_t sevenBit(float value) noexcept
{
    return static_cast<uint32_t>(static_cast<int32_t>(value * 127.0f));
}

// The kernel's message for a host event; false for event types the kernel does not take.
bool toMidiEvent(const Event& event, MidiEventInfo& midi) noexcept
{
    midi.sampleOffset = static_cast<uint32_t>(event.sampleOffset);
    switch (event.type)
    {
    case Event::kNoteOnEvent:
        midi.status = 0x90;
        midi.channel = static_cast<uint32_t>(event.noteOn.channel);
        midi.data1 = static_cast<uint32_t>(event.noteOn.pitch);
        midi.data2 = sevenBit(event.noteOn.velocity);
        return true;
    case Event::kNoteOffEvent:
        midi.status = 0x80;
        midi.channel = static_cast<uint32_t>(event.noteOff.channel);
        midi.data1 = static_cast<uint32_t>(event.noteOff.pitch);
        midi.data2 = sevenBit(event.noteOff.velocity);
        return true;
    case Event::kPolyPressureEvent:
        midi.status = 0xA0;
        midi.channel = static_cast<uint32_t>(event.polyPressure.channel);
        midi.data1 = static_cast<uint32_t>(event.polyPressure.pitch);
        midi.data2 = sevenBit(event.polyPressure.pressure);
        return true;
    default:
        return false;
    }
}

} // namespace

// Only the event at the cursor is checked, so the list is consumed in offset order; a call for
// another offset returns false and leaves the cursor. Every event at the offset is consumed, other
// types included, and true comes back even when none reached the kernel.
bool VSTMIDIEventQueue::dispatchEventsAt(uint32_t sampleOffset)
{
    if (!eventList)
        return false;
    Event event{};
    if (eventList->getEvent(eventCursor, event) != kResultOk ||
        static_cast<uint32_t>(event.sampleOffset) != sampleOffset)
        return false;
    do
    {
        MidiEventInfo midi;
        if (toMidiEvent(event, midi))
            kernel->handleMidiEvent(midi);
        ++eventCursor;
    } while (eventList->getEvent(eventCursor, event) == kResultOk &&
             static_cast<uint32_t>(event.sampleOffset) == sampleOffset);
    return true;
}

} // namespace Steinberg::Vst::Tessel
