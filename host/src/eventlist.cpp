/*
 * Fixed-capacity list of VST 3 events that the host fills with note-ons and note-offs and passes
 * to a processor as an IEventList. Capacity is reserved at construction, so adding never
 * reallocates, and an add beyond the capacity fails. The list counts its own references and
 * deletes itself at zero.
 */
#include "vst3host/eventlist.h"

#include <algorithm>

namespace vst3host
{

using namespace Steinberg;

// A capacity below 1, including 0 or a negative value, is raised to 1.
EventList::EventList(int32 maxEvents) : maxEvents_(std::size_t(std::max(maxEvents, 1)))
{
    events_.reserve(maxEvents_);
}

bool EventList::addNoteOn(int32 sampleOffset, int16 channel, int16 pitch, float velocity) noexcept
{
    Vst::Event e{};
    e.sampleOffset = sampleOffset;
    e.type = Vst::Event::kNoteOnEvent;
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = velocity;
    // A noteId of -1 leaves the note identified by channel and pitch alone.
    e.noteOn.noteId = -1;
    return addEvent(e) == kResultOk;
}

bool EventList::addNoteOff(int32 sampleOffset, int16 channel, int16 pitch, float velocity) noexcept
{
    Vst::Event e{};
    e.sampleOffset = sampleOffset;
    e.type = Vst::Event::kNoteOffEvent;
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = -1;
    return addEvent(e) == kResultOk;
}

int32 PLUGIN_API EventList::getEventCount()
{
    return int32(events_.size());
}

tresult PLUGIN_API EventList::getEvent(int32 index, Vst::Event& e)
{
    // Negative and out-of-range indexes return kResultFalse and leave e as it was.
    if (index < 0 || std::size_t(index) >= events_.size())
        return kResultFalse;
    e = events_[std::size_t(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Vst::Event& e)
{
    // Once the list is full, further events are refused with kResultFalse rather than growing the
    // list.
    if (events_.size() == maxEvents_)
        return kResultFalse;
    events_.push_back(e); // within the reserved capacity
    return kResultOk;
}

tresult PLUGIN_API EventList::queryInterface(const TUID interfaceId, void** obj)
{
    if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(interfaceId, Vst::IEventList::iid))
    {
        addRef();
        *obj = static_cast<Vst::IEventList*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API EventList::addRef()
{
    return ++refCount_;
}

uint32 PLUGIN_API EventList::release()
{
    const uint32 remaining = --refCount_;
    if (remaining == 0)
        delete this;
    return remaining;
}

} // namespace vst3host
