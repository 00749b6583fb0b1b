// The module's factory: one class, the effect, described from the compressor's descriptor.
#include "pluginfactory.h"
#include "vst3plugin.h"

#ifdef VORNIK_HAS_EDITOR
#include "plugineditor.h"
#endif

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <new>

namespace
{

using namespace Steinberg;

constexpr char8 kVendorUrl[] = "https://www.ombrel.audio";
constexpr char8 kVendorEmail[] = "mailto:support@ombrel.audio";
// The product version, from the build (CMake's project version).
constexpr char8 kClassVersion[] = VORNIK_VERSION;
constexpr char8 kSdkVersion[] = "VST 3.7.0";

// Every instance the factory makes has the module's editor, on the platforms that have one.
FUnknown* createPlugin(void* /*context*/) noexcept
{
#ifdef VORNIK_HAS_EDITOR
    return Vst::Tessel::VST3Plugin::createInstance(&Vst::Tessel::PluginEditor::create);
#else
    return Vst::Tessel::VST3Plugin::createInstance(nullptr);
#endif
}

// Lives while the host holds references; the factory clears this slot when the last one goes.
PluginFactory* gFactory = nullptr;

PluginFactory* buildFactory()
{
    // The class id and name come from the kernel's own descriptor, so the two never disagree.
    const PluginCore description;
    const PluginDescriptor& descriptor = description.getDescriptor();

    static const PFactoryInfo factoryInfo(descriptor.vendorName.c_str(), kVendorUrl, kVendorEmail,
                                          PFactoryInfo::kUnicode);
    FUID cid;
    cid.fromRegistryString(descriptor.vst3ComponentID.c_str());
    TUID classId;
    cid.toTUID(classId);
    static const PClassInfo2 classInfo(classId, PClassInfo::kManyInstances, kVstAudioEffectClass,
                                       descriptor.pluginName.c_str(), 0, "Fx|Guitar", nullptr, kClassVersion,
                                       kSdkVersion);

    auto* factory = new PluginFactory(factoryInfo, &gFactory);
    factory->registerClass(classInfo, &createPlugin, nullptr);
    return factory;
}

} // namespace

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    if (gFactory)
    {
        gFactory->addRef();
        return gFactory;
    }
    try
    {
        gFactory = buildFactory();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return gFactory;
}
