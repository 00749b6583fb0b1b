#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include <atomic>
#include <vector>

namespace vst3host
{

// VST 3 interfaces have no virtual destructor by design: objects are destroyed through release(), which
// knows the concrete type. The warning about the base's destructor does not apply to these classes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A block's events with storage reserved up front: adding never allocates, a full list refuses further
// events. Reference counted; may also live on the stack or as a member.
class EventList final : public Steinberg::Vst::IEventList
{
public:
    explicit EventList(Steinberg::int32 maxEvents = 256);
    virtual ~EventList() = default;

    void clear() noexcept { events_.clear(); }
    // Convenience for hosts: a note-on or note-off on `channel` at `sampleOffset`, velocity 0..1.
    bool addNoteOn(Steinberg::int32 sampleOffset, Steinberg::int16 channel, Steinberg::int16 pitch,
                   float velocity) noexcept;
    bool addNoteOff(Steinberg::int32 sampleOffset, Steinberg::int16 channel, Steinberg::int16 pitch,
                    float velocity) noexcept;

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    std::vector<Steinberg::Vst::Event> events_;
    std::size_t maxEvents_;
    std::atomic<Steinberg::uint32> refCount_{1};
};

#pragma GCC diagnostic pop

} // namespace vst3host
