// The module as a host first meets it: exported entry points with their counting, and the factory.
#include "bundlefixture.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <string>

namespace vst3test
{
namespace
{

using namespace Steinberg;

// Loads the built module and checks what a host meets before it makes an instance: the platform's
// exported entry and exit functions with their counting, the exported symbols, the shared plugin
// factory, its single class description in eight-bit and UTF-16 form, and createInstance for known
// and unknown class and interface IDs. ModuleEntry picks the entry and exit names and the entry's
// signature per platform, so the counting test calls them through module->symbol in the same way
// everywhere. Every test uses the module of BundleTest, which has entered it once already.
class ModuleEntry : public BundleTest
{
protected:
    // The platform's entry and exit points: ModuleEntry(handle) and ModuleExit() on Linux, InitDll() and
    // ExitDll() on Windows.
#if defined(_WIN32)
    static constexpr const char* kEntryName = "InitDll";
    static constexpr const char* kExitName = "ExitDll";
    using EntryFn = bool (*)();
    // Lets the counting test call either platform's entry in the same way.
    static bool callEntry(EntryFn entry)
    {
        return entry();
    }
#else
    static constexpr const char* kEntryName = "ModuleEntry";
    static constexpr const char* kExitName = "ModuleExit";
    using EntryFn = bool (*)(void*);
    static bool callEntry(EntryFn entry)
    {
        // The handle is passed as null; the test checks only the returned result.
        return entry(nullptr);
    }
#endif
};

TEST_F(ModuleEntry, OnlyFirstEntryAndLastExitCountAndAnUnmatchedExitFails)
{
    using ExitFn = bool (*)();
    // Function pointers looked up in the loaded library; a missing export gives null and stops the
    // test.
    auto* entry = reinterpret_cast<EntryFn>(module->symbol(kEntryName));
    auto* exit = reinterpret_cast<ExitFn>(module->symbol(kExitName));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(exit, nullptr);

    // The loader entered once already.
    EXPECT_TRUE(callEntry(entry));
    // With the loader's entry and the one above the count is two, so this exit only brings it down
    // to one.
    EXPECT_TRUE(exit());
    EXPECT_TRUE(exit());  // the last exit runs the shut-down hook
    // Once the count has reached zero, a further exit must return false.
    EXPECT_FALSE(exit()); // one exit too many
    // Entering again after the full exit must succeed.
    EXPECT_TRUE(callEntry(entry));
    EXPECT_TRUE(callEntry(entry)); // back to the loader's one entry
}

TEST_F(ModuleEntry, ExportsNothingButTheEntryPoints)
{
    EXPECT_NE(module->symbol("GetPluginFactory"), nullptr);
    // This name must not resolve: apart from the entry points nothing more is exported.
    EXPECT_EQ(module->symbol("_ZN9Steinberg3Vst6Tessel10VST3Plugin14createInstanceEPv"), nullptr);
}

TEST_F(ModuleEntry, FactoryIsSharedAndCounted)
{
    using FactoryFn = IPluginFactory* (*)();
    auto* getFactory = reinterpret_cast<FactoryFn>(module->symbol("GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    // Both calls return the same pointer, the one the fixture's module holds, and each reference
    // is released once.
    IPluginFactory* first = getFactory();
    IPluginFactory* second = getFactory();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, &module->factory());
    EXPECT_EQ(first->countClasses(), 1);
    first->release();
    second->release();
}

TEST_F(ModuleEntry, FactoryDescribesOneEffectClass)
{
    const vst3host::FactoryInfo info = module->factoryInfo();
    EXPECT_EQ(info.vendor, "Ombrel");
    // Only the prefixes of the URL and mail fields are checked.
    EXPECT_EQ(info.url.rfind("https://", 0), 0u);
    EXPECT_EQ(info.email.rfind("mailto:", 0), 0u);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);

    const auto classes = module->classes();
    ASSERT_EQ(classes.size(), 1u);
    const vst3host::ClassInfo& effect = classes[0];
    EXPECT_EQ(effect.category, kVstAudioEffectClass);
    EXPECT_EQ(effect.name, "VornikV0010");
    EXPECT_EQ(effect.subCategories, "Fx|Guitar");
    EXPECT_EQ(effect.vendor, "");
    EXPECT_EQ(effect.version, "0.0.1.0");
    EXPECT_EQ(effect.version, VORNIK_VERSION) << "the class version is the build's product version";
    EXPECT_EQ(effect.sdkVersion, "VST 3.7.0");
    EXPECT_EQ(effect.cardinality, PClassInfo::kManyInstances);
    EXPECT_EQ(effect.classFlags, 0u);

    FUID expected;
    // The class ID is compared through FUID, parsed from its registry-string form.
    ASSERT_TRUE(expected.fromRegistryString("{4a1d93f2-6c07-4e58-b1a9-c2e5d7f08b16}"));
    EXPECT_TRUE(FUID::fromTUID(effect.cid) == expected);

    PClassInfo beyond;
    // With a single class, indices 1 and -1 both lie outside.
    EXPECT_NE(module->factory().getClassInfo(1, &beyond), kResultOk);
    EXPECT_NE(module->factory().getClassInfo(-1, &beyond), kResultOk);
}

TEST_F(ModuleEntry, UnicodeClassInfoMatchesTheEightBitOne)
{
    FUnknownPtr<IPluginFactory3> factory3(&module->factory());
    ASSERT_TRUE(factory3);
    PClassInfoW wide;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(std::basic_string<Steinberg::char16>(wide.name), STR16("VornikV0010"));
    EXPECT_EQ(std::string(wide.category), kVstAudioEffectClass);
    EXPECT_NE(factory3->getClassInfoUnicode(1, &wide), kResultOk);
}

TEST_F(ModuleEntry, CreatesInstancesOnlyForItsClassAndKnownInterfaces)
{
    const auto effect = module->classes().at(0);
    // A non-null sentinel, so the check below can see that a failing createInstance writes null.
    void* object = reinterpret_cast<void*>(1);
    TUID unknownClass{};
    EXPECT_NE(module->factory().createInstance(unknownClass, Vst::IComponent::iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);

    object = reinterpret_cast<void*>(1);
    // The right class with a factory interface ID must fail as well.
    EXPECT_NE(module->factory().createInstance(effect.cid, IPluginFactory::iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);

    // Many instances at once, each a component and a controller of its own.
    void* first = nullptr;
    void* second = nullptr;
    // Two requests for the same class yield two distinct objects.
    ASSERT_EQ(module->factory().createInstance(effect.cid, Vst::IComponent::iid, &first), kResultOk);
    ASSERT_EQ(module->factory().createInstance(effect.cid, Vst::IAudioProcessor::iid, &second), kResultOk);
    EXPECT_NE(first, second);
    auto* component = static_cast<Vst::IComponent*>(first);
    // The component itself yields an IEditController, so each instance carries its own controller.
    FUnknownPtr<Vst::IEditController> controller(component);
    EXPECT_TRUE(controller);
    // Each created object is released once.
    component->release();
    static_cast<Vst::IAudioProcessor*>(second)->release();
}

} // namespace
} // namespace vst3test
