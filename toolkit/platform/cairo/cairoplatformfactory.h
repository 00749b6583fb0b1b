// The cairo graphics back end as a platform factory: PNG files decode into cairo images, which
// CairoDrawContext draws. It has no timers, platform resources or file dialogs of its own; each
// platform that draws with cairo (offscreen, X11) derives its factory from this one and adds what it
// has, then installs it from its own install call.
#pragma once

#include "platform/iplatformfactory.h"

namespace VSTGUI
{

class CairoPlatformFactory : public IPlatformFactory
{
public:
    SharedPointer<IPlatformBitmap> createBitmapFromPNG(const std::uint8_t* data,
                                                       std::size_t size) const override;
    // None: timers run only on an open frame's run loop.
    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const override;
    // None: resources come from the registry in cresource.h.
    std::span<const std::uint8_t> findResource(const std::string& name) const noexcept override;
    // None: every dialog counts as cancelled.
    std::optional<std::string> runFileSelector(const FileSelectorRequest& request) const override;
};

} // namespace VSTGUI
