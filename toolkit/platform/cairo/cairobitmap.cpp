#include "cairobitmap.h"

#include <cstring>

namespace VSTGUI
{
namespace
{

struct ByteReader
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->size - reader->position < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

CPoint CairoBitmap::getSize() const noexcept
{
    return {static_cast<CCoord>(cairo_image_surface_get_width(surface.get())),
            static_cast<CCoord>(cairo_image_surface_get_height(surface.get()))};
}

SharedPointer<CairoBitmap> CairoBitmap::decodePNG(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data || size < sizeof(kPngSignature) || std::memcmp(data, kPngSignature, sizeof(kPngSignature)) != 0)
        return {};
    ByteReader reader{data, size, 0};
    Cairo::Surface surface(cairo_image_surface_create_from_png_stream(readBytes, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    return makeOwned<CairoBitmap>(std::move(surface));
}

} // namespace VSTGUI
