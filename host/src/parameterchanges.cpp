/*
 * Holds parameter changes in storage sized once at construction. ParameterChanges owns a
 * preallocated vector of ParamValueQueue objects and hands out the first used_ of them, so clear()
 * only resets the count and a later addParameterData reuses a queue by resetting it to the new id.
 * Each queue keeps its points sorted by sample offset. A point at an offset already present
 * replaces that point's value, and a new offset is refused once the queue is full. Host code fills
 * the structure through addChange and reads it back through find or lastValue, while a plugin sees
 * it through the IParameterChanges and IParamValueQueue methods.
 */
#include "vst3host/parameterchanges.h"

#include <algorithm>

namespace vst3host
{

using namespace Steinberg;

// A maxPoints below 1 is raised to 1, so every queue holds at least one point.
ParamValueQueue::ParamValueQueue(int32 maxPoints) : maxPoints_(std::size_t(std::max(maxPoints, 1)))
{
    // Reserving up front lets addPoint insert without reallocating until maxPoints_ points are
    // held.
    points_.reserve(maxPoints_);
}

// Clearing keeps the vector's capacity, so a reused queue still inserts without allocating.
void ParamValueQueue::reset(Vst::ParamID id) noexcept
{
    id_ = id;
    points_.clear();
}

std::optional<Vst::ParamValue> ParamValueQueue::lastValue() const noexcept
{
    if (points_.empty())
        return std::nullopt;
    // Points are kept in offset order, so the back is the change with the largest sample offset.
    return points_.back().value;
}

Vst::ParamID PLUGIN_API ParamValueQueue::getParameterId()
{
    return id_;
}

int32 PLUGIN_API ParamValueQueue::getPointCount()
{
    return int32(points_.size());
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || std::size_t(index) >= points_.size())
        return kResultFalse;
    sampleOffset = points_[std::size_t(index)].offset;
    value = points_[std::size_t(index)].value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // Binary search for the first point whose offset is not below sampleOffset; for offsets {0,
    // 64, 128} and sampleOffset 64 it finds index 1.
    const auto at = std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                                     [](const Point& p, int32 offset) { return p.offset < offset; });
    // A second point at the same offset overwrites the first instead of growing the queue, and
    // this succeeds even when the queue is full.
    if (at != points_.end() && at->offset == sampleOffset)
    {
        at->value = value;
        index = int32(at - points_.begin());
        return kResultOk;
    }
    // Only a new offset counts against the capacity; a full queue answers kResultFalse and leaves
    // index unchanged.
    if (points_.size() == maxPoints_)
        return kResultFalse;
    // Within the reserved capacity, so the insertion does not allocate.
    const auto inserted = points_.insert(at, Point{sampleOffset, value});
    index = int32(inserted - points_.begin());
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::queryInterface(const TUID interfaceId, void** obj)
{
    if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(interfaceId, Vst::IParamValueQueue::iid))
    {
        *obj = static_cast<Vst::IParamValueQueue*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

ParameterChanges::ParameterChanges(int32 maxQueues, int32 maxPointsPerQueue)
{
    // As with the point capacity, a maxQueues below 1 becomes 1; every queue is built here, so
    // later calls only reuse them.
    queues_.reserve(std::size_t(std::max(maxQueues, 1)));
    for (int32 i = 0; i < std::max(maxQueues, 1); ++i)
        queues_.emplace_back(maxPointsPerQueue);
}

void ParameterChanges::clear() noexcept
{
    // Queues beyond used_ keep their old points until addParameterData resets each one as it is
    // handed out again.
    used_ = 0;
}

bool ParameterChanges::addChange(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value) noexcept
{
    int32 index = 0;
    // Returns false when no queue is free for a new id or when the queue refuses the point.
    Vst::IParamValueQueue* queue = addParameterData(id, index);
    return queue != nullptr && queue->addPoint(sampleOffset, value, index) == kResultOk;
}

ParamValueQueue* ParameterChanges::find(Vst::ParamID id) noexcept
{
    // Only queues in use are searched, so ids from before the last clear() are not found.
    for (int32 i = 0; i < used_; ++i)
    {
        if (queues_[std::size_t(i)].getParameterId() == id)
            return &queues_[std::size_t(i)];
    }
    return nullptr;
}

std::optional<Vst::ParamValue> ParameterChanges::lastValue(Vst::ParamID id) noexcept
{
    const ParamValueQueue* queue = find(id);
    return queue != nullptr ? queue->lastValue() : std::nullopt;
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return used_;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= used_)
        return nullptr;
    return &queues_[std::size_t(index)];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
    // An id already present in this cycle gets its existing queue, so each id has at most one
    // queue among those in use.
    for (int32 i = 0; i < used_; ++i)
    {
        if (queues_[std::size_t(i)].getParameterId() == id)
        {
            index = i;
            return &queues_[std::size_t(i)];
        }
    }
    // When every queue is in use, a new id gets null, which addChange reports as false.
    if (std::size_t(used_) == queues_.size())
        return nullptr;
    index = used_++;
    queues_[std::size_t(index)].reset(id);
    return &queues_[std::size_t(index)];
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID interfaceId, void** obj)
{
    if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(interfaceId, Vst::IParameterChanges::iid))
    {
        // Unlike ParamValueQueue::queryInterface, a successful query here adds a reference.
        addRef();
        *obj = static_cast<Vst::IParameterChanges*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API ParameterChanges::addRef()
{
    return ++refCount_;
}

uint32 PLUGIN_API ParameterChanges::release()
{
    // The object deletes itself when the count reaches zero, so it must have been created with
    // new.
    const uint32 remaining = --refCount_;
    if (remaining == 0)
        delete this;
    return remaining;
}

} // namespace vst3host
