/*
 * Installs the offscreen platform. It registers a frame factory that makes an OffscreenFrame for
 * each new frame, plus a cairo factory that differs from the base only in using hand-driven
 * timers.
 */
#include "offscreenplatform.h"

#include "cairoplatformfactory.h"
#include "offscreenframe.h"
#include "offscreentimers.h"

namespace VSTGUI::Offscreen
{
namespace
{

class OffscreenPlatformFactory final : public CairoPlatformFactory
{
public:
    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const override
    {
        return createManualTimer(callback);
    }
};

} // namespace

void install()
{
    registerPlatformFrameFactory(kPlatformTypeNameOffscreen,
                                 [](IPlatformFrameCallback* frame, const CRect& size, void*,
                                    IPlatformFrameConfig*) -> std::unique_ptr<IPlatformFrame>
                                 { return std::make_unique<OffscreenFrame>(frame, size); });
    // A factory that is already installed is kept, so a second call, or a call after another
    // platform is set up, changes nothing.
    if (!getPlatformFactory())
        setPlatformFactory(std::make_unique<OffscreenPlatformFactory>());
}

} // namespace VSTGUI::Offscreen
