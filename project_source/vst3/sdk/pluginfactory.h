// The module's class factory: factory information, the registered classes with their creation
// functions, and instance creation by class id. Reference counted; the first reference is the creator's.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg
{

// The SDK's interfaces have no virtual destructors: objects behind them are reference counted and never
// deleted through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class PluginFactory final : public IPluginFactory3
{
public:
    // Makes a new instance with one reference, or null; the factory then asks it for the interface.
    using CreateFunction = FUnknown* (*)(void* context);

    // instanceSlot, when given, is cleared when the last reference goes.
    PluginFactory(const PFactoryInfo& info, PluginFactory** instanceSlot) noexcept;
    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

    // False when a class with the same id is registered already.
    bool registerClass(const PClassInfo2& info, CreateFunction create, void* context);

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString interfaceId, void** obj) override;
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

    tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

private:
    ~PluginFactory();

    struct ClassEntry
    {
        PClassInfo2 info;
        CreateFunction create = nullptr;
        void* context = nullptr;
    };

    const ClassEntry* entryAt(int32 index) const noexcept;

    PFactoryInfo factoryInfo;
    PluginFactory** instanceSlot = nullptr;
    std::vector<ClassEntry> classes;
    FUnknown* hostContext = nullptr;
    std::atomic<uint32> refCount{1};
};
#pragma GCC diagnostic pop

} // namespace Steinberg
