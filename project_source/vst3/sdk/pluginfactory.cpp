/*
 * Keeps the module's class table and makes instances from it for a host. registerClass appends
 * entries whose class ids are unique; the info getters read them by index through entryAt.
 * createInstance finds an entry by its class id, calls its create function with the stored context
 * and hands out the requested interface. The factory counts its own references. When deleted, it
 * releases the host context it holds and nulls the slot given at construction.
 */
#include "pluginfactory.h"

#include <cstring>

namespace Steinberg
{

PluginFactory::PluginFactory(const PFactoryInfo& info, PluginFactory** slot) noexcept
    : factoryInfo(info), instanceSlot(slot)
{
}

PluginFactory::~PluginFactory()
{
    if (hostContext)
        hostContext->release();
    if (instanceSlot)
        *instanceSlot = nullptr;
}

bool PluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    // A class id already in the table is refused with false, and the table stays unchanged.
    for (const ClassEntry& entry : classes)
        if (std::memcmp(entry.info.cid, info.cid, sizeof(TUID)) == 0)
            return false;
    classes.push_back({info, create, context});
    return true;
}

const PluginFactory::ClassEntry* PluginFactory::entryAt(int32 index) const noexcept
{
    // With two classes, indices 0 and 1 are found; -1 or 2 gives null, which the getters answer
    // with kInvalidArgument.
    if (index < 0 || index >= static_cast<int32>(classes.size()))
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API PluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry)
        return kInvalidArgument;
    *info = PClassInfo(entry->info.cid, entry->info.cardinality, entry->info.category, entry->info.name);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry)
        return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!info || !entry)
        return kInvalidArgument;
    info->fromAscii(entry->info);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString cid, FIDString interfaceId, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !interfaceId)
        return kInvalidArgument;
    for (const ClassEntry& entry : classes)
    {
        // Compares the first sizeof(TUID) bytes of the given id with the stored class id.
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.create(entry.context);
        if (!instance)
            return kNoInterface;
        // The interface query adds the caller's reference; the creation reference goes.
        const tresult result = instance->queryInterface(interfaceId, obj);
        instance->release();
        if (result != kResultOk)
            *obj = nullptr;
        // Any failed query is reported as kNoInterface.
        return result == kResultOk ? kResultOk : kNoInterface;
    }
    return kNoInterface;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown* context)
{
    // The reference is added before the old one goes, so setting the same context again never
    // drops its count to zero in between.
    if (context)
        context->addRef();
    if (hostContext)
        hostContext->release();
    hostContext = context;
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID interfaceId, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // All four ids answer the same pointer, taken as IPluginFactory3, which extends the other
    // factory interfaces.
    if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(interfaceId, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(interfaceId, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(interfaceId, IPluginFactory3::iid))
    {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef()
{
    return ++refCount;
}

uint32 PLUGIN_API PluginFactory::release()
{
    const uint32 remaining = --refCount;
    if (remaining == 0)
        delete this;
    return remaining;
}

} // namespace Steinberg
