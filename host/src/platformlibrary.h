// How a platform's host loads a VST 3 module: where the library sits in a bundle, how it is opened and
// searched, and which entry points run before the factory is asked for and after it is released.
#pragma once

#include <filesystem>

namespace vst3host::platform
{

// Contents/<architecture>/<name><suffix> inside a bundle named <name>.vst3.
std::filesystem::path bundleLibrary(const std::filesystem::path& bundle);

// The loaded library, or null with `error` set.
void* openLibrary(const std::filesystem::path& library, std::string& error);
void closeLibrary(void* handle) noexcept;
void* findSymbol(void* handle, const char* name) noexcept;

// The platform's module entry (Linux: ModuleEntry with the library handle; Windows: InitDll) and exit
// (ModuleExit; ExitDll). enterModule answers false when the entry point is missing or fails.
bool enterModule(void* handle);
void exitModule(void* handle) noexcept;

} // namespace vst3host::platform
