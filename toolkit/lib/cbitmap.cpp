/*
 * Builds bitmaps that hold one picture at several scales, kept sorted by scale, and picks the one
 * to draw for a drawing scale. A bitmap made from a resource reads only the width and height in
 * the PNG header at first (pngImageSize) and records the resource name. representationFor decodes
 * those pixels the first time that representation is chosen. Every added representation must
 * measure the 1x size times its scale, rounded, and no two may have scales within a millionth of
 * each other, relatively. Decoded platform bitmaps, from fromPNG or passed in directly, join the
 * same list with no resource name.
 */
#include "cbitmap.h"

#include "cdrawcontext.h"
#include "cresource.h"
#include "platform/iplatformfactory.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace VSTGUI
{
namespace
{

// Scales this close count as equal: a drawing scale computed from a zoom in single precision.
constexpr double kScaleTolerance = 1e-6;

// Reads four bytes as one unsigned 32-bit number, most significant byte first, as PNG stores its
// sizes: bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const std::uint8_t* bytes) noexcept
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// The tolerance is relative to the larger scale: 2 and 2.000001 differ by 1e-6, which is within
// 1e-6 × 2, so they count as one scale.
bool sameScale(double a, double b) noexcept
{
    return std::abs(a - b) <= kScaleTolerance * std::max(a, b);
}

} // namespace

std::optional<CPoint> pngImageSize(std::span<const std::uint8_t> png) noexcept
{
    // The signature, then the IHDR chunk (length 13) with width and height first.
    constexpr std::array<std::uint8_t, 16> kStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    constexpr std::size_t kSizeEnd = 24;
    // Needs at least 24 bytes: the 16 checked bytes, then the width at offset 16 and the height at
    // offset 20. Shorter or differently starting input gives nothing.
    if (png.size() < kSizeEnd || !std::equal(kStart.begin(), kStart.end(), png.begin()))
        return std::nullopt;
    // The width becomes x and the height becomes y.
    return CPoint(bigEndian32(png.data() + 16), bigEndian32(png.data() + 20));
}

CBitmap::CBitmap(const CResourceDescription& description)
{
    // Without a platform factory the bitmap stays empty, because nothing could decode its pixels
    // later.
    if (!getPlatformFactory())
        return;
    if (const auto pixels = pngImageSize(findResource(description.getName())))
    {
        size = *pixels;
        // Only the name is kept; the image stays null until representationFor first picks this
        // representation.
        representations.push_back({1., description.getName(), nullptr});
    }
}

CBitmap::CBitmap(SharedPointer<IPlatformBitmap> bitmap)
{
    if (!bitmap)
        return;
    // The platform bitmap's own size becomes the bitmap's 1x size.
    size = bitmap->getSize();
    representations.push_back({1., {}, std::move(bitmap)});
}

SharedPointer<CBitmap> CBitmap::fromPNG(const std::uint8_t* data, std::size_t size)
{
    const auto* factory = getPlatformFactory();
    auto decoded = factory ? factory->createBitmapFromPNG(data, size) : nullptr;
    if (!decoded)
        return {};
    return makeOwned<CBitmap>(std::move(decoded));
}

bool CBitmap::addRepresentation(double scale, const CResourceDescription& resource)
{
    const auto pixels = pngImageSize(findResource(resource.getName()));
    // The resource is only checked through its header here; its pixels are decoded when first
    // drawn.
    return pixels && insertRepresentation(Source{scale, resource.getName(), nullptr}, *pixels);
}

bool CBitmap::addRepresentation(double scale, SharedPointer<IPlatformBitmap> image)
{
    if (!image)
        return false;
    const CPoint pixels = image->getSize();
    return insertRepresentation(Source{scale, {}, std::move(image)}, pixels);
}

bool CBitmap::insertRepresentation(Source source, const CPoint& pixels)
{
    // Written as !(scale > 0.) so that NaN is rejected as well. For example, a 40×30 bitmap
    // accepts a scale-2 image only at 80×60, and a scale-1.5 image only at 60×45.
    if (!isLoaded() || !(source.scale > 0.) || pixels.x != std::round(size.x * source.scale) ||
        pixels.y != std::round(size.y * source.scale))
        return false;
    // lower_bound finds the first representation whose scale is not below the new one, so
    // inserting there keeps the list sorted.
    const auto at =
        std::lower_bound(representations.begin(), representations.end(), source.scale,
                         [](const Source& existing, double scale) { return existing.scale < scale; });
    if (at != representations.end() && sameScale(at->scale, source.scale))
        return false;
    representations.insert(at, std::move(source));
    return true;
}

CBitmap::Representation CBitmap::representationFor(double drawScale) const
{
    if (representations.empty())
        return {};
    // Because the list is sorted, this finds the lowest scale that is at least drawScale or nearly
    // equal to it. With scales 1 and 2, a drawScale of 1.5 picks 2 and 0.5 picks 1, while 3 finds
    // none and falls back to the last one, 2.
    auto chosen = std::find_if(representations.begin(), representations.end(),
                               [drawScale](const Source& source)
                               { return source.scale >= drawScale || sameScale(source.scale, drawScale); });
    if (chosen == representations.end())
        chosen = std::prev(representations.end());
    // decodeTried means a decode that fails is tried only once; after that the null image is
    // returned.
    if (!chosen->image && !chosen->decodeTried)
    {
        chosen->decodeTried = true;
        chosen->image = decodedResourceImage(chosen->resourceName);
    }
    return {chosen->image, chosen->scale};
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    // A null context draws nothing; the draw context chooses the representation for its own scale.
    if (context)
        context->drawBitmap(this, rect, offset, alpha);
}

} // namespace VSTGUI
