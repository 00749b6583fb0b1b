// On Windows the UI description is the module's DATA resource "PLUGINGUI.UIDESC". The Win32 platform,
// installed with this module's instance handle, answers the toolkit's lookups by name from the module's
// resources (Windows compares the names without regard to case), so nothing is copied or registered.
#include "embeddedresources.h"

#include "moduleentry.h"
#include "win32platform.h"

namespace Steinberg::Vst::Tessel
{

void registerEmbeddedResources()
{
    VSTGUI::Win32::install(moduleHandle());
}

} // namespace Steinberg::Vst::Tessel
