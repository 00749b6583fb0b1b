#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <atomic>
#include <optional>
#include <vector>

namespace vst3host
{

// VST 3 interfaces have no virtual destructor by design: objects are destroyed through release(), which
// knows the concrete type. The warning about the base's destructor does not apply to these classes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// One parameter's points for one block, kept sorted by sample offset; a point at an offset already present
// replaces it. Storage is reserved up front, so adding points (also by the plug-in, for outgoing changes)
// never allocates; a full queue refuses further points. Owned by its ParameterChanges: reference counting
// does not delete it.
class ParamValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit ParamValueQueue(Steinberg::int32 maxPoints);
    virtual ~ParamValueQueue() = default;

    void reset(Steinberg::Vst::ParamID id) noexcept;
    // Value of the last point, if any.
    std::optional<Steinberg::Vst::ParamValue> lastValue() const noexcept;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    struct Point
    {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };
    Steinberg::Vst::ParamID id_ = 0;
    std::vector<Point> points_;
    std::size_t maxPoints_;
};

// A block's parameter changes, incoming (filled by the host) or outgoing (filled by the plug-in). Capacity
// for `maxQueues` parameters with `maxPointsPerQueue` points each is reserved at construction; nothing
// allocates afterwards. Reference counted; it may also live on the stack or as a member, since plug-ins only
// hold it for a block.
class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    explicit ParameterChanges(Steinberg::int32 maxQueues = 64, Steinberg::int32 maxPointsPerQueue = 64);
    virtual ~ParameterChanges() = default;

    // Removes every queue (keeps the storage).
    void clear() noexcept;
    // Host convenience: adds a point to the queue of `id`, creating the queue; false when full.
    bool addChange(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
                   Steinberg::Vst::ParamValue value) noexcept;
    ParamValueQueue* find(Steinberg::Vst::ParamID id) noexcept;
    // Value of the last point for `id` in this block, if the plug-in or host added one.
    std::optional<Steinberg::Vst::ParamValue> lastValue(Steinberg::Vst::ParamID id) noexcept;

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    std::vector<ParamValueQueue> queues_;
    Steinberg::int32 used_ = 0;
    std::atomic<Steinberg::uint32> refCount_{1};
};

#pragma GCC diagnostic pop

} // namespace vst3host
