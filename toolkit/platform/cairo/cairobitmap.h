// A bitmap decoded into a cairo image surface (premultiplied ARGB32).
#pragma once

#include "../../lib/platform/iplatformbitmap.h"
#include "cairohandles.h"

namespace VSTGUI
{

class CairoBitmap final : public IPlatformBitmap
{
public:
    explicit CairoBitmap(Cairo::Surface imageSurface) noexcept : surface(std::move(imageSurface)) {}

    CPoint getSize() const noexcept override;
    cairo_surface_t* getSurface() const noexcept { return surface.get(); }

private:
    Cairo::Surface surface;
};

} // namespace VSTGUI
