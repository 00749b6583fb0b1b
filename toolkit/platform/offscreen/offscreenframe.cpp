/*
 * Keeps an ARGB32 cairo image the size of the frame and one rectangle that gathers every
 * invalidated area. invalidRect clips each area to the image and unites it into that rectangle.
 * redrawInvalidRegions takes the rectangle, empties it, clears it through a fresh CairoDrawContext
 * and hands it to the callback's platformDrawRect. setSize replaces the image only when the size
 * changes, and it always invalidates the whole image. getPixel and writePNG flush the surface
 * before reading it.
 */
#include "offscreenframe.h"

#include "cairodrawcontext.h"
#include "cframe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI::Offscreen
{
namespace
{

Cairo::Surface makeImage(const CRect& size)
{
    // Rounds fractional sizes up and keeps at least one pixel, so a 10.2 x 0 frame gets an 11 x 1
    // image.
    const int width = std::max(1, static_cast<int>(std::ceil(size.getWidth())));
    const int height = std::max(1, static_cast<int>(std::ceil(size.getHeight())));
    return Cairo::Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

} // namespace

OffscreenFrame::OffscreenFrame(IPlatformFrameCallback* frame, const CRect& frameSize)
    : callback(frame), size(frameSize), image(makeImage(frameSize))
{
}

bool OffscreenFrame::setSize(const CRect& newSize)
{
    // A change of origin alone keeps the old image, but the full invalidation below still redraws
    // it.
    if (newSize.getSize() != size.getSize())
        image = makeImage(newSize);
    size = newSize;
    invalidRect(CRect(0, 0, size.getWidth(), size.getHeight()));
    return true;
}

void OffscreenFrame::invalidRect(const CRect& rect)
{
    CRect bounded = rect;
    bounded.bound(CRect(0, 0, getImageWidth(), getImageHeight()));
    invalid.unite(bounded);
}

void OffscreenFrame::redrawInvalidRegions()
{
    if (invalid.isEmpty())
        return;
    // The rectangle is emptied before drawing, so areas the callback invalidates while it draws
    // wait for the next call.
    const CRect region = invalid;
    invalid = CRect();
    CairoDrawContext context(image.get(), CRect(0, 0, getImageWidth(), getImageHeight()));
    // A transparent frame draws over what was there; start the region from clear pixels.
    context.clearRect(region);
    callback->platformDrawRect(&context, region);
}

int OffscreenFrame::getImageWidth() const noexcept
{
    return cairo_image_surface_get_width(image.get());
}

int OffscreenFrame::getImageHeight() const noexcept
{
    return cairo_image_surface_get_height(image.get());
}

CColor OffscreenFrame::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= getImageWidth() || y >= getImageHeight())
        return CColor(0, 0, 0, 0);
    cairo_surface_flush(image.get());
    const unsigned char* row = cairo_image_surface_get_data(image.get()) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image.get());
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    const auto alpha = static_cast<std::uint8_t>(pixel >> 24);
    auto channel = [&](int shift)
    {
        // Un-premultiplies with rounding by half the alpha, capped at 255: stored red 64 with
        // alpha 128 gives (64*255 + 64) / 128 = 128.
        const unsigned premultiplied = (pixel >> shift) & 0xFFu;
        return static_cast<std::uint8_t>(
            alpha == 0 ? 0 : std::min(255u, (premultiplied * 255u + alpha / 2u) / alpha));
    };
    return CColor(channel(16), channel(8), channel(0), alpha);
}

bool OffscreenFrame::writePNG(const std::string& path) const
{
    cairo_surface_flush(image.get());
    return cairo_surface_write_to_png(image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

OffscreenFrame* getOffscreenFrame(const CFrame* frame) noexcept
{
    return frame ? dynamic_cast<OffscreenFrame*>(frame->getPlatformFrame()) : nullptr;
}

void renderFrame(CFrame* frame)
{
    // A null frame is ignored.
    if (!frame)
        return;
    frame->invalid();
    frame->idle();
}

} // namespace VSTGUI::Offscreen
