// The Windows entry points a host looks up after LoadLibrary. They and GetPluginFactory are the module's
// only exports (windows-exports.def); DllMain records the instance handle the module's resources are
// found through.
#include "moduleentry.h"

#include "pluginterfaces/base/fplatform.h"

#include <windows.h>

extern "C"
{

    BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
    {
        // Thread notifications stay on: the statically linked runtimes clean up per-thread data with them.
        if (reason == DLL_PROCESS_ATTACH)
            Steinberg::setModuleHandle(instance);
        return TRUE;
    }

    SMTG_EXPORT_SYMBOL bool PLUGIN_API InitDll()
    {
        return Steinberg::enterModule();
    }

    SMTG_EXPORT_SYMBOL bool PLUGIN_API ExitDll()
    {
        return Steinberg::exitModule();
    }

} // extern "C"
