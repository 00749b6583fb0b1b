// A bitmap decoded into a cairo image surface (premultiplied ARGB32).
#pragma once

#include "cairohandles.h"
#include "platform/iplatformbitmap.h"

#include <cstddef>
#include <cstdint>

namespace VSTGUI
{

class CairoBitmap final : public IPlatformBitmap
{
public:
    explicit CairoBitmap(Cairo::Surface imageSurface) noexcept : surface(std::move(imageSurface)) {}

    // Decodes a complete PNG file; null when the bytes are not a PNG libpng reads
    // or the image is larger than cairo holds.
    static SharedPointer<CairoBitmap> decodePNG(const std::uint8_t* data, std::size_t size);

    CPoint getSize() const noexcept override;
    cairo_surface_t* getSurface() const noexcept { return surface.get(); }

private:
    Cairo::Surface surface;
};

} // namespace VSTGUI
