/*
 * Implements the cairo factory's operations. PNG bytes go straight to CairoBitmap::decodePNG,
 * while timers, resources and file selection answer empty: a null timer, an empty span and no
 * path.
 */
#include "cairoplatformfactory.h"

#include "cairobitmap.h"

namespace VSTGUI
{

SharedPointer<IPlatformBitmap> CairoPlatformFactory::createBitmapFromPNG(const std::uint8_t* data,
                                                                         std::size_t size) const
{
    return CairoBitmap::decodePNG(data, size);
}

std::unique_ptr<IPlatformTimer> CairoPlatformFactory::createTimer(IPlatformTimerCallback*) const
{
    return nullptr;
}

std::span<const std::uint8_t> CairoPlatformFactory::findResource(const std::string&) const noexcept
{
    return {};
}

std::optional<std::string> CairoPlatformFactory::runFileSelector(const FileSelectorRequest&) const
{
    return std::nullopt;
}

} // namespace VSTGUI
