/*
 * Adapts the toolkit's run-loop registrations to the host's Linux run loop by wrapping each
 * toolkit event or timer handler in a small reference-counted object the host can hold. A register
 * call creates a wrapper, hands it to the host and keeps it in a vector only when the host accepts
 * it. Unregistering and the destructor find the wrapper by its toolkit target, unregister it with
 * the host, detach it so a late host call does nothing, and drop the vector's reference. Handlers
 * are matched by pointer, so for a handler registered twice the earlier wrapper is removed first.
 */
#include "vst3runloop.h"

#include <algorithm>
#include <atomic>

namespace Steinberg::Vst::Tessel
{

namespace
{

// The VST 3 interfaces have no virtual destructor by design: objects are deleted by their own release().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Reference counting and interface lookup for a host-visible handler with one interface. The interface id
// is compared with the header's inline TUID, not Interface::iid, whose definition belongs to the module.
template <class Interface, const Steinberg::TUID& interfaceId>
class HostObject : public Interface
{
public:
    // Answers this object, with one reference added for the caller, for FUnknown and for the
    // single interface id; any other id leaves *obj null.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(queried, interfaceId))
        {
            addRef();
            *obj = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    // The object deletes itself when the last reference goes, whether that reference is the
    // vector's or the host's.
    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Protected, so the only way to delete a handler is release() reaching zero.
    virtual ~HostObject() = default;

private:
    // Starts at one for the creator; the register calls adopt that reference with IPtr(..., false)
    // instead of adding another.
    std::atomic<Steinberg::uint32> references{1};
};

#pragma GCC diagnostic pop

} // namespace

// The host may keep its reference after unregistering; detach() makes such a late call harmless.
class VST3RunLoop::HostEventHandler final
    : public HostObject<Steinberg::Linux::IEventHandler, Steinberg::Linux::IEventHandler_iid>
{
public:
    explicit HostEventHandler(IPlatformRunLoop::IEventHandler* toolkitHandler) noexcept
        : handler(toolkitHandler)
    {
    }
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override
    {
        // Null after detach(), so a host that still holds the wrapper and calls it late reaches
        // nothing.
        if (handler != nullptr)
            handler->onEvent();
    }
    IPlatformRunLoop::IEventHandler* target() const noexcept { return handler; }
    void detach() noexcept { handler = nullptr; }

private:
    IPlatformRunLoop::IEventHandler* handler;
};

class VST3RunLoop::HostTimerHandler final
    : public HostObject<Steinberg::Linux::ITimerHandler, Steinberg::Linux::ITimerHandler_iid>
{
public:
    explicit HostTimerHandler(IPlatformRunLoop::ITimerHandler* toolkitHandler) noexcept
        : handler(toolkitHandler)
    {
    }
    void PLUGIN_API onTimer() override
    {
        if (handler != nullptr)
            handler->onTimer();
    }
    IPlatformRunLoop::ITimerHandler* target() const noexcept { return handler; }
    void detach() noexcept { handler = nullptr; }

private:
    IPlatformRunLoop::ITimerHandler* handler;
};

namespace
{

// Unregisters and detaches the wrapper of `target`; answers false when there is none.
template <class Wrappers, class Target, class Unregister>
bool removeWrapper(Wrappers& wrappers, Target* target, Unregister unregister)
{
    // Takes the first wrapper whose target matches.
    const auto found = std::find_if(wrappers.begin(), wrappers.end(),
                                    [target](const auto& wrapper) { return wrapper->target() == target; });
    if (found == wrappers.end())
        return false;
    // The wrapper is detached and erased whatever the host answers; only the return value reports
    // a refusal.
    const auto result = unregister(found->get());
    (*found)->detach();
    wrappers.erase(found);
    // Success is kResultOk or kResultTrue; any other host answer gives false, although the wrapper
    // is already gone.
    return result == Steinberg::kResultOk || result == Steinberg::kResultTrue;
}

} // namespace

VST3RunLoop::VST3RunLoop(Steinberg::Linux::IRunLoop* hostRunLoop) : host(hostRunLoop) {}

// The host's answers are ignored here: each wrapper is detached either way, and each one the host
// still holds lives on harmlessly.
VST3RunLoop::~VST3RunLoop() noexcept
{
    for (auto& wrapper : eventHandlers)
    {
        host->unregisterEventHandler(wrapper.get());
        wrapper->detach();
    }
    for (auto& wrapper : timerHandlers)
    {
        host->unregisterTimer(wrapper.get());
        wrapper->detach();
    }
}

bool VST3RunLoop::registerEventHandler(int fileDescriptor, IEventHandler* handler)
{
    // Refused without a host loop or a toolkit handler, before anything is allocated.
    if (!host || handler == nullptr)
        return false;
    // When the host refuses, the wrapper is freed as this IPtr leaves scope, unless the host added
    // a reference of its own.
    Steinberg::IPtr<HostEventHandler> wrapper(new HostEventHandler(handler), false);
    if (host->registerEventHandler(wrapper.get(), fileDescriptor) != Steinberg::kResultOk)
        return false;
    // The vector's reference keeps the wrapper alive until it is unregistered or this object ends.
    eventHandlers.push_back(wrapper);
    return true;
}

bool VST3RunLoop::unregisterEventHandler(IEventHandler* handler)
{
    return removeWrapper(eventHandlers, handler,
                         [this](HostEventHandler* wrapper) { return host->unregisterEventHandler(wrapper); });
}

bool VST3RunLoop::registerTimer(std::uint64_t intervalMs, ITimerHandler* handler)
{
    if (!host || handler == nullptr)
        return false;
    Steinberg::IPtr<HostTimerHandler> wrapper(new HostTimerHandler(handler), false);
    if (host->registerTimer(wrapper.get(), intervalMs) != Steinberg::kResultOk)
        return false;
    timerHandlers.push_back(wrapper);
    return true;
}

bool VST3RunLoop::unregisterTimer(ITimerHandler* handler)
{
    return removeWrapper(timerHandlers, handler,
                         [this](HostTimerHandler* wrapper) { return host->unregisterTimer(wrapper); });
}

} // namespace Steinberg::Vst::Tessel
