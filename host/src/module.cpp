/*
 * Loads a plug-in library, starts it and reads what its factory says about itself and its classes.
 * The constructor first turns a bundle folder into the path of its binary, then opens it, finds
 * GetPluginFactory, runs the module entry and takes the factory, in that order. Each failed step
 * undoes the steps before it and throws HostError, so a constructed Module always holds an open,
 * entered library and a factory. The destructor undoes the same steps in reverse. classes() and
 * findClass ask the factory again on every call; nothing is cached.
 */
#include "vst3host/module.h"

#include "platformlibrary.h"
#include "vst3host/error.h"

#include <cstring>

namespace vst3host
{
namespace
{

using GetFactoryFn = Steinberg::IPluginFactory* (*)();

// The factory's strings are fixed-size fields that need not be terminated when full.
template <std::size_t N>
std::string fieldText(const Steinberg::char8 (&field)[N])
{
    // strnlen stops at N, so a field filled to its last byte with no terminator keeps all N
    // characters, and a field holding "abc" then zeros gives "abc".
    return std::string(field, strnlen(field, N));
}

} // namespace

std::filesystem::path Module::libraryPath(const std::filesystem::path& path)
{
    // With the error_code overloads, a missing or unreadable path counts as neither a folder nor a
    // file instead of throwing filesystem_error, so callers only ever see the HostError below.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
    {
        auto bundle = path;
        // A path given as "Foo.vst3/" has an empty filename; parent_path turns it into "Foo.vst3",
        // so the bundle helper sees the bundle's own name.
        if (bundle.filename().empty())
            bundle = bundle.parent_path();
        const auto library = platform::bundleLibrary(bundle);
        if (!std::filesystem::is_regular_file(library, ec))
            throw HostError("bundle " + path.string() + " has no " + library.string());
        return library;
    }
    if (!std::filesystem::is_regular_file(path, ec))
        throw HostError("no such bundle or library: " + path.string());
    return path;
}

// libraryPath_ is set by the static resolver before the body runs, so a bad path throws before any
// library is opened.
Module::Module(const std::filesystem::path& path) : libraryPath_(libraryPath(path))
{
    std::string why;
    handle_ = platform::openLibrary(libraryPath_, why);
    if (handle_ == nullptr)
        throw HostError("cannot load " + libraryPath_.string() + ": " + why);
    // The loader's symbols are untyped addresses; converting one to the export's type is how it is used.
    const auto getFactory = reinterpret_cast<GetFactoryFn>(platform::findSymbol(handle_, "GetPluginFactory"));
    if (getFactory == nullptr)
    {
        platform::closeLibrary(handle_);
        throw HostError(libraryPath_.string() + " does not export GetPluginFactory");
    }
    // The entry point runs only once the export has been found, so a library without
    // GetPluginFactory is closed without ever being entered; a failed entry is closed without
    // exitModule.
    if (!platform::enterModule(handle_))
    {
        platform::closeLibrary(handle_);
        throw HostError("the module entry point of " + libraryPath_.string() + " is missing or failed");
    }
    // GetPluginFactory hands over one reference, which the IPtr takes without adding another.
    factory_ = Steinberg::owned(getFactory());
    if (!factory_)
    {
        // Exit before close, in the same order as the destructor.
        platform::exitModule(handle_);
        platform::closeLibrary(handle_);
        throw HostError("GetPluginFactory of " + libraryPath_.string() + " returned no factory");
    }
}

Module::~Module()
{
    // The factory is released first, while the library's code is still loaded, because its Release
    // runs inside that library.
    factory_ = nullptr;
    platform::exitModule(handle_);
    platform::closeLibrary(handle_);
}

// The address points into the library this Module keeps open, so it can be used only while the
// Module lives.
void* Module::symbol(const char* name) const noexcept
{
    return platform::findSymbol(handle_, name);
}

FactoryInfo Module::factoryInfo() const
{
    Steinberg::PFactoryInfo info{};
    // info starts zeroed, so any field the factory leaves unwritten reads as empty text.
    if (factory_->getFactoryInfo(&info) != Steinberg::kResultOk)
        throw HostError("the factory gives no factory information");
    return {fieldText(info.vendor), fieldText(info.url), fieldText(info.email), info.flags};
}

std::vector<ClassInfo> Module::classes() const
{
    std::vector<ClassInfo> result;
    // Empty when the factory lacks IPluginFactory2. Every class then takes the plain getClassInfo
    // path, and vendor, version, sub-categories, SDK version and class flags keep ClassInfo's
    // defaults.
    Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2(factory_);
    const Steinberg::int32 count = factory_->countClasses();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        ClassInfo c;
        c.index = i;
        Steinberg::PClassInfo2 info2{};
        Steinberg::PClassInfo info{};
        if (factory2 && factory2->getClassInfo2(i, &info2) == Steinberg::kResultOk)
        {
            std::memcpy(c.cid, info2.cid, sizeof(c.cid));
            c.cardinality = info2.cardinality;
            c.category = fieldText(info2.category);
            c.name = fieldText(info2.name);
            c.classFlags = info2.classFlags;
            c.subCategories = fieldText(info2.subCategories);
            c.vendor = fieldText(info2.vendor);
            c.version = fieldText(info2.version);
            c.sdkVersion = fieldText(info2.sdkVersion);
        }
        else if (factory_->getClassInfo(i, &info) == Steinberg::kResultOk)
        {
            std::memcpy(c.cid, info.cid, sizeof(c.cid));
            c.cardinality = info.cardinality;
            c.category = fieldText(info.category);
            c.name = fieldText(info.name);
        }
        else
        {
            // A class that neither call describes is left out, while c.index keeps the factory's
            // numbering, so indices can have gaps: 0 and 2 when class 1 fails.
            continue;
        }
        result.push_back(c);
    }
    return result;
}

std::optional<ClassInfo> Module::findClass(const std::string& category) const
{
    // Returns the first class in factory order whose category matches exactly; each call asks the
    // factory for all classes again.
    for (const auto& c : classes())
    {
        if (c.category == category)
            return c;
    }
    return std::nullopt;
}

} // namespace vst3host
