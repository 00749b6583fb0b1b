#include "cairobitmap.h"

#include <png.h>

#include <cstring>
#include <vector>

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

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<ByteReader*>(png_get_io_ptr(png));
    if (reader->size - reader->position < length)
        png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

// A damaged image is no image: libpng's messages go nowhere, and an error jumps back to the reader.
void failQuietly(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The two steps of a read. libpng reports an error by a long jump back into the function that set it, so
// these frames hold nothing with a destructor.
bool readHeader(png_structp png, png_infop info, ByteReader* reader, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, readBytes);
    // Every chunk's CRC is checked; the checksum of the inflated rows as well would only cost time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    // Whatever the PNG holds arrives as 8-bit RGBA rows.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == std::size_t{*width} * 4;
}

bool readRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

// (color * alpha) / 255, rounded as cairo rounds.
std::uint32_t multiply(std::uint32_t color, std::uint32_t alpha) noexcept
{
    const std::uint32_t product = color * alpha + 0x80;
    return (product + (product >> 8)) >> 8;
}

// Straight RGBA bytes to cairo's premultiplied, native-endian ARGB pixels, in place.
void premultiplyRow(std::uint8_t* row, png_uint_32 width) noexcept
{
    for (std::uint8_t* p = row; p != row + std::size_t{width} * 4; p += 4)
    {
        const std::uint32_t alpha = p[3];
        std::uint32_t argb = 0;
        if (alpha == 0xFF)
            argb = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        else if (alpha != 0)
            argb = (alpha << 24) | (multiply(p[0], alpha) << 16) | (multiply(p[1], alpha) << 8) |
                   multiply(p[2], alpha);
        std::memcpy(p, &argb, sizeof argb);
    }
}

class ReadStruct
{
public:
    ReadStruct() noexcept
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning)),
          info(png ? png_create_info_struct(png) : nullptr)
    {
    }
    ~ReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp png;
    png_infop info;
};

} // namespace

CPoint CairoBitmap::getSize() const noexcept
{
    return {static_cast<CCoord>(cairo_image_surface_get_width(surface.get())),
            static_cast<CCoord>(cairo_image_surface_get_height(surface.get()))};
}

SharedPointer<CairoBitmap> CairoBitmap::decodePNG(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kSignatureSize = 8;
    if (!data || size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0)
        return {};
    ReadStruct read;
    if (!read.info)
        return {};
    ByteReader reader{data, size, 0};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(read.png, read.info, &reader, &width, &height))
        return {};
    // Cairo refuses sizes it cannot hold (above 32767 a side) with an error surface.
    Cairo::Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    std::uint8_t* pixels = cairo_image_surface_get_data(surface.get());
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get()));
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + y * stride;
    if (!readRows(read.png, rows.data()))
        return {};
    for (png_bytep row : rows)
        premultiplyRow(row, width);
    cairo_surface_mark_dirty(surface.get());
    return makeOwned<CairoBitmap>(std::move(surface));
}

} // namespace VSTGUI
