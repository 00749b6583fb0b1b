/*
 * Implements the platform library functions for Windows with LoadLibraryW and GetProcAddress; the
 * bundle's library sits under x86_64-win and keeps the .vst3 suffix.
 */
#include "platformlibrary.h"

#include <windows.h>

#include <string>

namespace vst3host::platform
{
namespace
{

using InitDllFn = bool (*)();
using ExitDllFn = bool (*)();

HMODULE asModule(void* handle) noexcept
{
    return static_cast<HMODULE>(handle);
}

} // namespace

std::filesystem::path bundleLibrary(const std::filesystem::path& bundle)
{
    return bundle / "Contents" / "x86_64-win" / (bundle.stem().string() + ".vst3");
}

void* openLibrary(const std::filesystem::path& library, std::string& error)
{
    // LoadLibraryW takes the path's native wide string, so non-ASCII paths are passed as given.
    HMODULE handle = LoadLibraryW(library.c_str());
    if (handle == nullptr)
        error = "LoadLibrary failed with error " + std::to_string(GetLastError());
    return handle;
}

void closeLibrary(void* handle) noexcept
{
    FreeLibrary(asModule(handle));
}

void* findSymbol(void* handle, const char* name) noexcept
{
    // GetProcAddress answers a generic function pointer; callers convert it to the export's own type.
    return reinterpret_cast<void*>(GetProcAddress(asModule(handle), name));
}

bool enterModule(void* handle)
{
    const auto init = reinterpret_cast<InitDllFn>(findSymbol(handle, "InitDll"));
    // Unlike the Linux entry, InitDll takes no argument; a missing export counts as failure.
    return init != nullptr && init();
}

void exitModule(void* handle) noexcept
{
    if (const auto exit = reinterpret_cast<ExitDllFn>(findSymbol(handle, "ExitDll")))
        exit();
}

} // namespace vst3host::platform
