// The Win32 platform's install call.
#pragma once

namespace VSTGUI::Win32
{

// Unless a platform factory is installed already, installs the Win32 one (win32platformfactory.h),
// whose named resources are those of `resourceModule` (an HINSTANCE: the plug-in's own, so that the UI
// description and images are found in the plug-in and not in the host). Called on the GUI thread before
// the first bitmap or description is loaded; repeated calls are harmless.
void install(void* resourceModule);

} // namespace VSTGUI::Win32
