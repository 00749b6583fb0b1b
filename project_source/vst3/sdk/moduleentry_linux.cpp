// The Linux entry points a host looks up after dlopen. They and GetPluginFactory are the module's only
// exported symbols.
#include "moduleentry.h"

#include "pluginterfaces/base/fplatform.h"

extern "C"
{

    SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
    {
        Steinberg::setModuleHandle(sharedLibraryHandle);
        return Steinberg::enterModule();
    }

    SMTG_EXPORT_SYMBOL bool ModuleExit()
    {
        return Steinberg::exitModule();
    }

} // extern "C"
