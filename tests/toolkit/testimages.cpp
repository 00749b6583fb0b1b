/*
 * Builds test images by drawing into a cairo ARGB32 surface and encoding it to PNG bytes in
 * memory, the form in which the toolkit receives images. stripPng stacks solid colour frames
 * vertically through drawPng, and makeStrip decodes those bytes into a bitmap. CountingPlatform
 * extends the cairo factory: it adds the size of each PNG it decodes to a vector it shares with
 * the test, and it hands out the offscreen platform's manual timers so that tests fire them by
 * hand.
 */
#include "testimages.h"

#include "offscreentimers.h"

#include <cstdint>
#include <utility>

namespace VSTGUI::Test
{

std::string drawPng(int width, int height, const std::function<void(cairo_t*)>& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    // The drawing context is released before encoding, but the surface stays alive until its PNG
    // has been written.
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length)
        {
            // cairo hands over the PNG in pieces. Each piece is appended to the string passed as
            // the closure, and returning success lets the stream go on.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string stripPng(int width, int frameHeight, const std::vector<CColor>& frames)
{
    return drawPng(width, frameHeight * static_cast<int>(frames.size()),
                   [&](cairo_t* cr)
                   {
                       for (std::size_t i = 0; i < frames.size(); ++i)
                       {
                           const CColor& c = frames[i];
                           cairo_set_source_rgba(cr, c.normRed(), c.normGreen(), c.normBlue(), c.normAlpha());
                           // Frame i covers rows i*frameHeight up to (i+1)*frameHeight. For
                           // example, with frameHeight 20, frame 2 fills rows 40 to 60.
                           cairo_rectangle(cr, 0, static_cast<double>(i) * frameHeight, width, frameHeight);
                           cairo_fill(cr);
                       }
                   });
}

SharedPointer<CBitmap> makeStrip(int width, int frameHeight, const std::vector<CColor>& frames)
{
    const std::string png = stripPng(width, frameHeight, frames);
    return CBitmap::fromPNG(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
}

CountingPlatform::CountingPlatform(std::shared_ptr<std::vector<CPoint>> decodedSizes)
    : sizes(std::move(decodedSizes))
{
}

SharedPointer<IPlatformBitmap> CountingPlatform::createBitmapFromPNG(const std::uint8_t* data,
                                                                     std::size_t size) const
{
    auto image = CairoPlatformFactory::createBitmapFromPNG(data, size);
    // A failed decode adds no size, so the vector counts successful decodes only.
    if (image)
        sizes->push_back(image->getSize());
    return image;
}

std::unique_ptr<IPlatformTimer> CountingPlatform::createTimer(IPlatformTimerCallback* callback) const
{
    return Offscreen::createManualTimer(callback);
}

} // namespace VSTGUI::Test
