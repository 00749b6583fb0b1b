// Process-wide start and end of the module, counted: the platform entry points (ModuleEntry and
// ModuleExit on Linux, InitDll and ExitDll on Windows) call these, and only the first entry and the last
// exit run the hooks.
#pragma once

namespace Steinberg
{

// The platform's handle of this module (Windows: the DLL's instance handle, through which its resources
// are found; Linux: the handle the host's loader passes to ModuleEntry). Null until the platform entry
// point has recorded it.
void* moduleHandle() noexcept;
void setModuleHandle(void* handle) noexcept;

// Counts one more entry; the first runs the start-up hook and answers its result.
bool enterModule() noexcept;
// Counts one entry less; the last runs the shut-down hook and answers its result. An exit without a
// matching entry answers false.
bool exitModule() noexcept;

} // namespace Steinberg
