#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vst3host
{

struct FactoryInfo
{
    std::string vendor;
    std::string url;
    std::string email;
    Steinberg::int32 flags = 0;
};

// One class of a factory, merged from PClassInfo and, when the factory offers it, PClassInfo2.
struct ClassInfo
{
    Steinberg::int32 index = 0;
    // Aligned like the TUIDs of the factory records: plug-ins compare ids as 64-bit words.
    alignas(8) Steinberg::TUID cid{};
    Steinberg::int32 cardinality = 0;
    std::string category;
    std::string name;
    Steinberg::uint32 classFlags = 0;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
};

// The shared library inside a .vst3 bundle, loaded the way a host of this platform loads it: dlopen and
// ModuleEntry on Linux, LoadLibrary and InitDll on Windows, then GetPluginFactory. The destructor releases
// the factory, calls the module exit (ModuleExit, ExitDll) and unloads the library, so every object created
// from this module must be gone first. Not copyable or movable: plug-ins keep a reference to it.
class Module
{
public:
    // `path` is a bundle directory (`X.vst3`, whose `Contents/x86_64-linux/X.so` or
    // `Contents/x86_64-win/X.vst3` is loaded) or a shared library.
    explicit Module(const std::filesystem::path& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    Module(Module&&) = delete;
    Module& operator=(Module&&) = delete;

    // The shared library a bundle path resolves to; throws when there is none.
    static std::filesystem::path libraryPath(const std::filesystem::path& path);

    const std::filesystem::path& library() const noexcept { return libraryPath_; }
    Steinberg::IPluginFactory& factory() const noexcept { return *factory_; }
    FactoryInfo factoryInfo() const;
    std::vector<ClassInfo> classes() const;
    // The first class of the given category, for example kVstAudioEffectClass ("Audio Module Class").
    std::optional<ClassInfo> findClass(const std::string& category) const;

    // An exported symbol of the library (nullptr when absent), for tests of the entry points themselves.
    void* symbol(const char* name) const noexcept;

private:
    std::filesystem::path libraryPath_;
    void* handle_ = nullptr;
    Steinberg::IPtr<Steinberg::IPluginFactory> factory_;
};

} // namespace vst3host
