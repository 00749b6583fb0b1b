// The Win32 platform's install call.
#pragma once

namespace VSTGUI::Win32
{

// Installs the XmlLite reader of UI descriptions (xmllitereader.h) and, unless a platform factory is
// installed already, the Win32 platform factory (win32platformfactory.h), whose named resources are those
// of `resourceModule` (an HINSTANCE: the plug-in's own, so that the UI description and images are found in
// the plug-in and not in the host). Called on the GUI thread before the first bitmap or description is
// loaded; repeated calls are harmless.
void install(void* resourceModule);

} // namespace VSTGUI::Win32
