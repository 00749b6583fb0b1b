// The Win32 platform's install call.
#pragma once

namespace VSTGUI::Win32
{

// Registers the "HWND" frame factory (win32frame.h), installs the XmlLite reader of UI descriptions
// (xmllitereader.h) and, unless a platform factory is installed already, the Win32 platform factory
// (win32platformfactory.h). `resourceModule` is an HINSTANCE: the module the toolkit is linked into (the
// plug-in's own), whose named resources the platform factory answers, so that the UI description and images
// are found in the plug-in and not in the host, and for which the frames register their window class. Called
// on the GUI thread before the first frame opens and the first bitmap or description is loaded; repeated
// calls are harmless.
void install(void* resourceModule);

} // namespace VSTGUI::Win32
