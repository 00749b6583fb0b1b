// The X11 platform's install call.
#pragma once

namespace VSTGUI::X11
{

// Registers the "X11EmbedWindowID" frame factory (x11frame.h) and, unless a platform factory is
// installed already, installs the X11 one: cairo graphics (CairoPlatformFactory) with save dialogs
// shown by zenity or kdialog (savefiledialog.h). It has no timers of its own: an X11 frame always
// brings the host's run loop. Call on the GUI thread before the first CFrame::open on X11; repeated
// calls are harmless.
void install();

} // namespace VSTGUI::X11
