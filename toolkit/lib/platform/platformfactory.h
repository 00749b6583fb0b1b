// Registry of platform frame factories, keyed by platform type name.
//
// Threads: GUI thread only. The offscreen platform is always registered. The X11 platform registers
// "X11EmbedWindowID" when its registration function runs (see toolkit/platform/x11); a Windows
// platform would register "HWND". CFrame::open looks the name up and fails cleanly when none is
// registered.
#pragma once

#include "iplatformframe.h"

#include <functional>
#include <memory>
#include <string>

namespace VSTGUI
{

// Creates a platform frame of `size` (window pixels) inside `parent` that reports to `frame`.
// Answers null when the window cannot be made.
using PlatformFrameFactory = std::function<std::unique_ptr<IPlatformFrame>(
    IPlatformFrameCallback* frame, const CRect& size, void* parent, IPlatformFrameConfig* config)>;

void registerPlatformFrameFactory(const std::string& platformTypeName, PlatformFrameFactory factory);
std::unique_ptr<IPlatformFrame> createPlatformFrame(const std::string& platformTypeName,
                                                    IPlatformFrameCallback* frame, const CRect& size,
                                                    void* parent, IPlatformFrameConfig* config);

} // namespace VSTGUI
