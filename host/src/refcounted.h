// A host-side object that offers one VST 3 interface: FUnknown's three calls, with the count starting at 1
// for the creator's reference (wrap it with owned()), and deleted by the last release.
#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

namespace vst3host
{

// VST 3 interfaces have no virtual destructor by design; this base gives its objects one, and release()
// is the only way they are deleted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <class Interface>
class RefCounted : public Interface
{
public:
    virtual ~RefCounted() = default;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(queried, Interface::iid))
        {
            addRef();
            *obj = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        const Steinberg::uint32 left = --references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<Steinberg::uint32> references{1};
};
#pragma GCC diagnostic pop

} // namespace vst3host
