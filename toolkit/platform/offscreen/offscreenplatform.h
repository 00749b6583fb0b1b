// The offscreen platform's install call.
#pragma once

namespace VSTGUI::Offscreen
{

// Registers the "Offscreen" frame factory and, unless a platform factory is installed already,
// installs the offscreen one: cairo graphics (CairoPlatformFactory) with hand-driven timers
// (offscreentimers.h). Tests and tools call it on the GUI thread before they open their first frame
// or decode their first bitmap; repeated calls are harmless.
void install();

} // namespace VSTGUI::Offscreen
