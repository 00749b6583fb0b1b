// The installer's pictures: the pedal as the editor's Main page shows it (the page background with the knobs,
// the lamp, the meter and the foot switch painted from their own film strips), cut out along its enclosure
// and set on the pedalboard for the welcome and finish pages, on white beside the product's name for the
// header, and alone at each icon size.
#include "installer.h"

#include "images.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace art
{
namespace
{

using namespace geometry;
using namespace palette;

// The index in kImages of the image named `name`; a name not there stops the compilation.
constexpr std::size_t imageIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kImages.size(); ++i)
    {
        if (name == kImages[i].name)
            return i;
    }
    throw "no such image";
}

// A control of the Main page: its film strip, its place on the page (PluginGUI.uidesc, template "Main" and
// the assemblies it places) and the frame shown, a compressor at work with its switch on. They are painted in
// this order, the Blend knob over the clear top of the foot switch's image as on the page.
struct Placed
{
    std::size_t image;
    double x;
    double y;
    int frame;
};

constexpr std::array kMainPage{
    Placed{imageIndex("Knobs"), 195, 110, 31},
    Placed{imageIndex("Knobs"), 315, 110, 22},
    Placed{imageIndex("Knobs"), 435, 110, 14},
    Placed{imageIndex("Knobs"), 195, 230, 36},
    Placed{imageIndex("Knobs"), 315, 230, 27},
    Placed{imageIndex("Knobs"), 435, 230, 40},
    Placed{imageIndex("Red"), 347, 57, 1},
    Placed{imageIndex("medanalogvumeter"), 305, 460, 52},
    Placed{imageIndex("Transparent_Pedal_Switch"), 222, 375, 1},
    Placed{imageIndex("KnobsSmall"), 334, 343, 31},
};

cairo_surface_t* surfaceOf(const Image& image) noexcept
{
    return cairo_get_target(image.cr());
}

// The Main page with its controls, at `scale` pixels per unit.
Image drawMainPage(int scale)
{
    Image page(kPageWidth, kPageHeight, scale);
    drawContainerBackground(page);
    cairo_t* cr = page.cr();
    for (const Placed& placed : kMainPage)
    {
        const ImageSpec& spec = kImages[placed.image];
        Image strip(spec.width, spec.height, scale);
        spec.draw(strip);
        Saved saved(cr);
        cairo_rectangle(cr, placed.x, placed.y, spec.width, spec.frameHeight);
        cairo_clip(cr);
        cairo_scale(cr, 1. / scale, 1. / scale);
        cairo_set_source_surface(cr, surfaceOf(strip), placed.x * scale,
                                 (placed.y - placed.frame * spec.frameHeight) * scale);
        cairo_paint(cr);
    }
    return page;
}

// Paints the pedal, the enclosure and all on it, cut out of the page so that the enclosure fills `to`.
void paintPedal(cairo_t* cr, const Image& page, const Rect& to)
{
    const double s = to.w / kEnclosure.w;
    Saved saved(cr);
    cairo_translate(cr, to.x, to.y);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -kEnclosure.x, -kEnclosure.y);
    roundedRectPath(cr, kEnclosure, kEnclosureRadius);
    cairo_clip(cr);
    cairo_scale(cr, 1. / page.scale(), 1. / page.scale());
    cairo_set_source_surface(cr, surfaceOf(page), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
}

// The rectangle of a pedal `height` high with its top centre at (cx, top).
Rect pedalRect(double cx, double top, double height) noexcept
{
    const double width = height * kEnclosure.w / kEnclosure.h;
    return {cx - width / 2, top, width, height};
}

void drawWizard(Image& image, const Image& page)
{
    drawPedalboard(image);
    cairo_t* cr = image.cr();
    const Rect pedal = pedalRect(image.width() / 2., 22, 206);
    const double radius = kEnclosureRadius * pedal.w / kEnclosure.w;
    softShadowRect(cr, pedal.offset(2, 5), radius, 9, 0.6);
    paintPedal(cr, page, pedal);

    const double cx = image.width() / 2.;
    const double baseline = pedal.bottom() + 36;
    useFont(cr, Font::SansBoldOblique, 19);
    setColor(cr, kEnamelLight);
    drawText(cr, "VornikV0010", cx, baseline, Align::Centre, 0.3);
    useFont(cr, Font::CondensedBold, 8);
    setColor(cr, kEnamelShade);
    drawText(cr, "GUITAR COMPRESSOR", cx, baseline + 15, Align::Centre, 1.4);
    fillCircle(cr, cx - 25, baseline + 37, 7, kAccent);
    setColor(cr, kEnamelLight);
    useFont(cr, Font::SerifBoldItalic, 9);
    drawText(cr, "O", cx - 25.3, baseline + 40.3, Align::Centre);
    useFont(cr, Font::SansBold, 8.5);
    drawText(cr, "OMBREL", cx - 14, baseline + 40.3, Align::Left, 1.6);
}

void drawHeader(Image& image, const Image& page)
{
    cairo_t* cr = image.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const Rect pedal = pedalRect(image.width() - 22, 4, 48);
    const double radius = kEnclosureRadius * pedal.w / kEnclosure.w;
    softShadowRect(cr, pedal.offset(0.8, 1.6), radius, 3, 0.35);
    paintPedal(cr, page, pedal);

    const double right = pedal.x - 8;
    useFont(cr, Font::SansBoldOblique, 13);
    setColor(cr, kAccent);
    drawText(cr, "VornikV0010", right, 29, Align::Right);
    useFont(cr, Font::CondensedBold, 7.5);
    setColor(cr, kInkSoft);
    drawText(cr, "BY OMBREL", right, 40, Align::Right, 1.4);
}

void drawIcon(Image& image, const Image& page)
{
    const double size = image.width();
    paintPedal(image.cr(), page, pedalRect(size / 2, 0, size));
}

// 8-bit channels with straight alpha, top row first: B, G, R, A.
std::vector<std::uint8_t> straightBgra(const Image& image)
{
    const std::uint32_t* px = image.pixels();
    const int stride = image.stridePixels();
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(image.pixelWidth() * image.pixelHeight()) * 4);
    for (int y = 0; y < image.pixelHeight(); ++y)
    {
        for (int x = 0; x < image.pixelWidth(); ++x)
        {
            const std::uint32_t p = px[y * stride + x];
            const std::uint32_t a = p >> 24;
            for (const int shift : {0, 8, 16})
            {
                const std::uint32_t c = (p >> shift) & 0xFF;
                out.push_back(static_cast<std::uint8_t>(
                    a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)));
            }
            out.push_back(static_cast<std::uint8_t>(a));
        }
    }
    return out;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A BITMAPINFOHEADER: `height` is the height the header states, `bits` per pixel, uncompressed.
void putInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits, std::uint32_t dataSize)
{
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bits));
    put32(out, 0);
    put32(out, dataSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// An opaque image as a 24-bit Windows bitmap, bottom row first, each row padded to four bytes.
bool writeBmp(const Image& image, const std::string& path)
{
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const auto dataSize = static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, 14 + 40 + dataSize);
    put32(out, 0);
    put32(out, 14 + 40);
    putInfoHeader(out, width, height, 24, dataSize);
    const std::vector<std::uint8_t> bgra = straightBgra(image);
    for (int y = height - 1; y >= 0; --y)
    {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) *
                                          4];
            out.insert(out.end(), p, p + 3);
        }
        out.resize(start + rowBytes, 0);
    }
    return writeFile(path, out);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// An icon image as an ICO file holds it: the largest as a PNG, the others as 32-bit bitmaps (straight alpha,
// bottom row first) with the 1-bit mask of their transparent pixels, which every part of Windows reads.
std::vector<std::uint8_t> iconEntry(const Image& image)
{
    std::vector<std::uint8_t> out;
    const int size = image.pixelWidth();
    if (size >= 256)
    {
        cairo_surface_write_to_png_stream(surfaceOf(image), appendBytes, &out);
        return out;
    }
    const std::size_t maskRow = (static_cast<std::size_t>(size) + 31) / 32 * 4;
    const auto dataSize = static_cast<std::uint32_t>((static_cast<std::size_t>(size) * 4 + maskRow) *
                                                     static_cast<std::size_t>(size));
    putInfoHeader(out, size, 2 * size, 32, dataSize);
    const std::vector<std::uint8_t> bgra = straightBgra(image);
    const auto rowOf = [&](int y) { return bgra.begin() + static_cast<std::ptrdiff_t>(y * size * 4); };
    for (int y = size - 1; y >= 0; --y)
        out.insert(out.end(), rowOf(y), rowOf(y + 1));
    for (int y = size - 1; y >= 0; --y)
    {
        std::vector<std::uint8_t> mask(maskRow, 0);
        for (int x = 0; x < size; ++x)
        {
            if (bgra[static_cast<std::size_t>((y * size + x) * 4 + 3)] == 0)
                mask[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), mask.begin(), mask.end());
    }
    return out;
}

bool writeIco(const std::vector<Image>& images, const std::string& path)
{
    std::vector<std::vector<std::uint8_t>> entries;
    for (const Image& image : images)
        entries.push_back(iconEntry(image));
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        const int size = images[i].pixelWidth();
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(entries[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const auto& entry : entries)
        out.insert(out.end(), entry.begin(), entry.end());
    return writeFile(path, out);
}

} // namespace

bool writeInstallerArt(const std::string& outDir, std::string& error)
{
    const Image page = drawMainPage(2);
    Image wizard(164, 314);
    drawWizard(wizard, page);
    Image header(150, 57);
    drawHeader(header, page);
    std::vector<Image> icons;
    for (const int size : {16, 24, 32, 48, 256})
    {
        icons.emplace_back(size, size);
        drawIcon(icons.back(), page);
    }
    for (const auto& [name, written] :
         {std::pair{kInstallerWizard, writeBmp(wizard, outDir + "/" + kInstallerWizard)},
          std::pair{kInstallerHeader, writeBmp(header, outDir + "/" + kInstallerHeader)},
          std::pair{kInstallerIcon, writeIco(icons, outDir + "/" + kInstallerIcon)}})
    {
        if (!written)
        {
            error = "cannot write " + outDir + "/" + name;
            return false;
        }
    }
    return true;
}

} // namespace art
