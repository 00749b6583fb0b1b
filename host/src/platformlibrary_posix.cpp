/*
 * Implements the platform library functions for Linux with dlopen and dlsym; the bundle's library
 * sits under x86_64-linux with a .so suffix.
 */
#include "platformlibrary.h"

#include <dlfcn.h>
#include <string>

namespace vst3host::platform
{
namespace
{

using ModuleEntryFn = bool (*)(void*);
using ModuleExitFn = bool (*)();

} // namespace

std::filesystem::path bundleLibrary(const std::filesystem::path& bundle)
{
    return bundle / "Contents" / "x86_64-linux" / (bundle.stem().string() + ".so");
}

void* openLibrary(const std::filesystem::path& library, std::string& error)
{
    // RTLD_LOCAL keeps the module's symbols out of the global namespace, so two modules may export
    // the same names; RTLD_LAZY resolves functions when they are first called.
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* why = dlerror();
        error = why != nullptr ? why : "unknown error";
    }
    return handle;
}

void closeLibrary(void* handle) noexcept
{
    dlclose(handle);
}

void* findSymbol(void* handle, const char* name) noexcept
{
    return dlsym(handle, name);
}

bool enterModule(void* handle)
{
    // dlsym hands back untyped addresses; converting them to the exported function's type is how it is used.
    const auto entry = reinterpret_cast<ModuleEntryFn>(findSymbol(handle, "ModuleEntry"));
    // ModuleEntry receives the library handle and must answer true for loading to go on; a missing
    // export also gives false.
    return entry != nullptr && entry(handle);
}

void exitModule(void* handle) noexcept
{
    if (const auto exit = reinterpret_cast<ModuleExitFn>(findSymbol(handle, "ModuleExit")))
        exit();
}

} // namespace vst3host::platform
