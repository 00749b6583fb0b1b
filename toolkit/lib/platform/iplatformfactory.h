// The seam between the platform-neutral toolkit and the platforms it runs on.
//
// Two injection points, both filled by a platform's own install call (never by static registration,
// which static libraries do not keep reliably):
// - Frame factories, keyed by platform type name. Several frame platforms can live in one process
//   (X11 windows beside offscreen images in a tool), so each registers its own name: the offscreen
//   platform "Offscreen", the X11 platform "X11EmbedWindowID", a Windows platform "HWND". CFrame::open
//   looks the name up and fails cleanly when none is registered.
// - One platform factory for the services the toolkit needs beside frames: decoding images, timers
//   while no run loop is current, named resources the platform keeps and file dialogs. A platform
//   installs its factory only when none is installed yet, so the first platform installed (and a
//   factory a test installs on purpose) stays; setPlatformFactory replaces it unconditionally.
//
// Without a platform factory the toolkit still runs: bitmaps stay empty, timers start only on an open
// frame's run loop, named resources come only from the registry in cresource.h and file dialogs count
// as cancelled.
//
// Threads: GUI thread only.
#pragma once

#include "iplatformbitmap.h"
#include "iplatformfileselector.h"
#include "iplatformframe.h"
#include "iplatformtimer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace VSTGUI
{

class IPlatformFactory
{
public:
    virtual ~IPlatformFactory() noexcept = default;

    // Decodes a complete PNG file into a bitmap the platform's draw contexts can draw; null when the
    // bytes are not a PNG the platform can read.
    virtual SharedPointer<IPlatformBitmap> createBitmapFromPNG(const std::uint8_t* data,
                                                               std::size_t size) const = 0;
    // A timer for the time no run loop is current (iplatformrunloop.h); null when the platform has no
    // such timers, and then a timer started outside an open frame's run loop does not start.
    virtual std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const = 0;
    // A resource the platform keeps under `name` (Windows: the module's resources), asked for names the
    // registry in cresource.h does not know. Empty when the platform has none of that name.
    virtual std::span<const std::uint8_t> findResource(const std::string& name) const noexcept = 0;
    // Shows a modal file dialog and answers the chosen path, or nothing when the user cancelled or the
    // platform has no dialog for the request.
    virtual std::optional<std::string> runFileSelector(const FileSelectorRequest& request) const = 0;
};

// Installs `factory` (may be null) and answers the one installed before.
std::unique_ptr<IPlatformFactory> setPlatformFactory(std::unique_ptr<IPlatformFactory> factory) noexcept;
// The installed platform factory, or null.
const IPlatformFactory* getPlatformFactory() noexcept;

// Creates a platform frame of `size` (window pixels) inside `parent` that reports to `frame`.
// Answers null when the window cannot be made.
using PlatformFrameFactory = std::function<std::unique_ptr<IPlatformFrame>(
    IPlatformFrameCallback* frame, const CRect& size, void* parent, IPlatformFrameConfig* config)>;

void registerPlatformFrameFactory(const std::string& platformTypeName, PlatformFrameFactory factory);
std::unique_ptr<IPlatformFrame> createPlatformFrame(const std::string& platformTypeName,
                                                    IPlatformFrameCallback* frame, const CRect& size,
                                                    void* parent, IPlatformFrameConfig* config);

} // namespace VSTGUI
