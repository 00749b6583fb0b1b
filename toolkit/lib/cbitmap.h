// A picture in one or more representations, each an image the platform factory decodes from PNG bytes
// (platform/iplatformfactory.h): the 1x image, whose size in pixels is the bitmap's size in view
// coordinates, and the same picture with more pixels a unit (a "#2x" image: twice the pixels each way, its
// film-strip frames at the same places). A draw context draws from the representation that fits its drawing
// scale (representationFor).
//
// An image comes from PNG bytes decoded when the bitmap is made (fromPNG: base64 text in a UI description),
// or from an embedded resource looked up by name (cresource.h), of which only the PNG's header is read until
// the image is first drawn: the pixels are then decoded once for the module (decodedResourceImage), and a
// bitmap made again from the same resource draws from them. Without a platform factory every bitmap stays
// empty. GUI thread only.
#pragma once

#include "cpoint.h"
#include "crect.h"
#include "platform/iplatformbitmap.h"
#include "vstguibase.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VSTGUI
{

class CDrawContext;

// Names an embedded resource (a bitmap file such as "knob.png").
class CResourceDescription
{
public:
    CResourceDescription(std::string resourceName) : name(std::move(resourceName)) {}
    CResourceDescription(const char* resourceName) : name(resourceName ? resourceName : "") {}
    const std::string& getName() const noexcept { return name; }

private:
    std::string name;
};

// The size in pixels a PNG file's header gives; nothing when the bytes do not start like a PNG file.
std::optional<CPoint> pngImageSize(std::span<const std::uint8_t> png) noexcept;

class CBitmap : public CBaseObject
{
public:
    // A representation ready to draw: its image (null when it cannot be decoded) and its pixels a unit.
    struct Representation
    {
        IPlatformBitmap* image{nullptr};
        double scale{1.};
    };

    // The resource's PNG as the 1x image; an unknown resource or one that is no PNG gives an empty bitmap.
    explicit CBitmap(const CResourceDescription& description);
    explicit CBitmap(SharedPointer<IPlatformBitmap> platformBitmap);

    // Decodes the PNG now; null when the platform cannot.
    static SharedPointer<CBitmap> fromPNG(const std::uint8_t* data, std::size_t size);

    // Adds the picture with `scale` pixels a unit, from a resource decoded when first drawn or from an image
    // decoded already. False, and nothing added, when the bitmap is empty, has a representation of that scale
    // or the image is not exactly the bitmap's size times `scale`.
    bool addRepresentation(double scale, const CResourceDescription& resource);
    bool addRepresentation(double scale, SharedPointer<IPlatformBitmap> image);

    // The representation to draw with `drawScale` device pixels a unit: the one of the lowest scale that is
    // at least `drawScale`, else the one of the highest; decoded on first use. Empty for an empty bitmap.
    Representation representationFor(double drawScale) const;

    // Draws the part of the bitmap that starts at `offset` into `rect`, at its own size, with `alpha`.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);

    CCoord getWidth() const noexcept { return size.x; }
    CCoord getHeight() const noexcept { return size.y; }
    CPoint getSize() const noexcept { return size; }
    bool isLoaded() const noexcept { return !representations.empty(); }
    // The 1x image, decoded on first use.
    IPlatformBitmap* getPlatformBitmap() const { return representationFor(1.).image; }

private:
    struct Source
    {
        double scale;
        // The resource decoded on first use; empty when `image` was given decoded.
        std::string resourceName;
        SharedPointer<IPlatformBitmap> image;
        bool decodeTried{false};
    };

    // Adds `source`, whose image measures `pixels`, in the order of scales.
    bool insertRepresentation(Source source, const CPoint& pixels);

    // Sorted by scale; the first one made is the 1x image, whose size is the bitmap's.
    mutable std::vector<Source> representations;
    CPoint size;
};

} // namespace VSTGUI
