/*
 * Installs the X11 platform: a frame factory that turns the host's parent pointer and config into
 * an embedded X11 frame, and a cairo platform factory whose file selector only shows save dialogs.
 */
#include "x11platform.h"

#include "cairoplatformfactory.h"
#include "savefiledialog.h"
#include "x11frame.h"

#include <cstdint>

namespace VSTGUI::X11
{
namespace
{

class X11PlatformFactory final : public CairoPlatformFactory
{
public:
    std::optional<std::string> runFileSelector(const FileSelectorRequest& request) const override
    {
        // Any style other than save-file answers empty without showing a dialog.
        if (request.style != FileSelectorRequest::Style::kSelectSaveFile)
            return std::nullopt;
        return runSaveFileDialog({request.title, request.defaultSaveName});
    }
};

} // namespace

void install()
{
    registerPlatformFrameFactory(
        kPlatformTypeNameX11,
        [](IPlatformFrameCallback* callback, const CRect& size, void* parent,
           IPlatformFrameConfig* config) -> std::unique_ptr<IPlatformFrame>
        {
            const auto* frameConfig = dynamic_cast<FrameConfig*>(config);
            // The parent pointer carries the X Window id as an integer. Without a FrameConfig the
            // run loop is null, so createFrame answers null.
            return createFrame(callback, size, static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent)),
                               frameConfig != nullptr ? frameConfig->runLoop.get() : nullptr);
        });
    if (!getPlatformFactory())
        setPlatformFactory(std::make_unique<X11PlatformFactory>());
}

} // namespace VSTGUI::X11
