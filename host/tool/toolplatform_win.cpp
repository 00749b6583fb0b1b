#include "toolplatform.h"

#include <windows.h>

#include <io.h>
#include <objbase.h>

#include <cstdio>

namespace vst3host::tool
{

bool errorIsTerminal() noexcept
{
    return _isatty(_fileno(stderr)) != 0;
}

ProcessScope::ProcessScope()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Per-monitor DPI aware, as hosts are: windows are in the monitor's pixels, and the editor is told the
    // monitor's scale (Windows 10 1703 on; older systems scale the whole window).
    using SetAwarenessFunction = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto setAwareness = reinterpret_cast<SetAwarenessFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (setAwareness)
        setAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

ProcessScope::~ProcessScope()
{
    CoUninitialize();
}

} // namespace vst3host::tool
