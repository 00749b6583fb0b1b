// The X11 platform: a frame is a child window inside the host's window (platform type "X11EmbedWindowID",
// the parent being the host's X11 Window id), announced to the host through XEmbed and drawn with cairo-xlib.
//
// Threads: everything runs on the GUI thread. The frame has no thread of its own and never blocks: the X
// connection's file descriptor is served by the run loop handed over in FrameConfig::runLoop, and the
// frame dispatches the X events to its IPlatformFrameCallback from that handler.
#pragma once

#include "platform/iplatformframe.h"

#include <X11/Xlib.h>
#include <memory>

namespace VSTGUI::X11
{

// Opens its own connection to the display named by DISPLAY and creates a mapped child window of `size`
// inside `parent`. Null when there is no display, `parent` is not a window, or `runLoop` is null.
std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size,
                                            Window parent, IPlatformRunLoop* runLoop);

} // namespace VSTGUI::X11
