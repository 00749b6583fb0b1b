#include "cbitmap.h"

#include "cdrawcontext.h"
#include "cresource.h"
#include "platform/iplatformfactory.h"

namespace VSTGUI
{
namespace
{

SharedPointer<IPlatformBitmap> decodePNG(const std::uint8_t* data, std::size_t size)
{
    const auto* factory = getPlatformFactory();
    return factory ? factory->createBitmapFromPNG(data, size) : nullptr;
}

} // namespace

CBitmap::CBitmap(const CResourceDescription& description) : resourceName(description.getName())
{
    const auto bytes = findResource(resourceName);
    if (!bytes.empty())
        platformBitmap = decodePNG(bytes.data(), bytes.size());
}

CBitmap::CBitmap(SharedPointer<IPlatformBitmap> bitmap) : platformBitmap(std::move(bitmap)) {}

SharedPointer<CBitmap> CBitmap::fromPNG(const std::uint8_t* data, std::size_t size)
{
    auto decoded = decodePNG(data, size);
    if (!decoded)
        return {};
    return makeOwned<CBitmap>(std::move(decoded));
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    if (context && platformBitmap)
        context->drawBitmap(this, rect, offset, alpha);
}

CCoord CBitmap::getWidth() const noexcept
{
    return platformBitmap ? platformBitmap->getSize().x : 0.;
}

CCoord CBitmap::getHeight() const noexcept
{
    return platformBitmap ? platformBitmap->getSize().y : 0.;
}

} // namespace VSTGUI
