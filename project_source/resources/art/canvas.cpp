/*
 * Cairo drawing helpers and PNG export for the art images. Image owns an ARGB32 surface sized in
 * pixels and scaled so drawing code works in units; writePng turns cairo's premultiplied pixels
 * into straight-alpha RGBA and hands them to libpng. loadFonts opens the DejaVu files into
 * FreeType faces, wraps them as cairo faces and stores them in the file-wide fontSet; useFont,
 * textWidth and drawText select and measure through those faces, and releaseFonts frees them. The
 * remaining helpers build paths, soft shadows, glows and dome gradients, plus a hashed noise and
 * its smoothed form.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace art
{

// The surface has width * scale by height * scale pixels. For example, 741 × 679 at scale 2 gives
// 1482 × 1358.
Image::Image(int width, int height, int scale)
    : widthUnits(width), heightUnits(height), pixelsPerUnit(scale),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      context(cairo_create(surface.get()))
{
    cairo_set_antialias(context.get(), CAIRO_ANTIALIAS_GOOD);
    // Applied once at creation, so every later drawing call works in units rather than pixels.
    cairo_scale(context.get(), scale, scale);
}

namespace
{

// libpng reports an error by a long jump back into this frame, which therefore holds nothing with a
// destructor. Rows are stored unfiltered: the editor decodes them at every first open, and unfiltered
// rows decode at half the cost of adaptively filtered ones while these images compress as well.
bool writeRows(png_structp png, png_infop info, std::FILE* file, int width, int height, png_bytepp rows)
{
    // libpng jumps back here on any error in the calls below, and the function then returns false.
    // For that reason the setjmp must come before them.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Maximum zlib effort, which costs only at write time.
    png_set_compression_level(png, 9);
    // libpng's required order: header, then every row, then the end chunk.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

// Returns false if the file cannot be opened or libpng fails. The file was already opened with
// "wb", so a failed write leaves it truncated or partly written.
bool Image::writePng(const std::string& path) const
{
    // Every image is written as 8-bit RGBA with straight alpha, opaque ones too.
    const int width = pixelWidth();
    const int height = pixelHeight();
    // Sizes are multiplied as size_t, so large images do not overflow int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::uint32_t* px = pixels();
    // Cairo rows may be padded, so reads step by this stride while writes step by width.
    const int stride = stridePixels();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t p = px[y * stride + x];
            // Each ARGB32 pixel is one native word: alpha in the top byte, then premultiplied red,
            // green and blue.
            const std::uint32_t a = p >> 24;
            // Un-premultiplies with rounding. Example: a = 128, c = 64 gives (16320 + 64) / 128 =
            // 128. Zero alpha gives black, and min caps the result at 255.
            auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(
                    a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) *
                                      4];
            out[0] = straight((p >> 16) & 0xFF);
            out[1] = straight((p >> 8) & 0xFF);
            out[2] = straight(p & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    // These row pointers point into rgba, which stays alive until the write finishes.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            &rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];

    // fclose runs on every return path once the file is open.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Short-circuits, so writeRows runs only when both libpng structs exist.
    const bool written = info && writeRows(png, info, file.get(), width, height, rows.data());
    png_destroy_write_struct(&png, &info);
    return written;
}

// The flush pushes any pending drawing into memory before the caller reads it. Writes made through
// this pointer need markDirty before cairo draws again.
std::uint32_t* Image::pixels() const noexcept
{
    cairo_surface_flush(surface.get());
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
}

// Cairo's stride is in bytes, and ARGB32 rows are whole 4-byte pixels.
int Image::stridePixels() const noexcept
{
    return cairo_image_surface_get_stride(surface.get()) / 4;
}

void Image::markDirty() const noexcept
{
    cairo_surface_mark_dirty(surface.get());
}

void setColor(cairo_t* cr, Rgb color, double alpha) noexcept
{
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

void addStop(cairo_pattern_t* pattern, double offset, Rgb color, double alpha) noexcept
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, color.r, color.g, color.b, alpha);
}

// Four quarter arcs, clockwise in y-down space, starting at the top-right corner. new_sub_path
// keeps the outline from joining any earlier point. The radius must not exceed half of w or h, or
// the corners overlap.
void roundedRectPath(cairo_t* cr, const Rect& r, double radius) noexcept
{
    constexpr double kQuarter = M_PI / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right() - radius, r.y + radius, radius, -kQuarter, 0);
    cairo_arc(cr, r.right() - radius, r.bottom() - radius, radius, 0, kQuarter);
    cairo_arc(cr, r.x + radius, r.bottom() - radius, radius, kQuarter, 2 * kQuarter);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double radius) noexcept
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha) noexcept
{
    circlePath(cr, cx, cy, radius);
    setColor(cr, color, alpha);
    cairo_fill(cr);
}

// Each ring is the 1-unit band between two outlines that grow outward, with radius growing with
// them so the corners stay concentric. Under even-odd filling, the pair of sub-paths fills only
// that band. Alpha falls as t². Example, spread 14: the first ring has t ≈ 0.964 (factor ≈ 0.93)
// and the last has t ≈ 0.036 (factor ≈ 0.0013). The shape itself is then filled at full alpha.
void softShadowRect(cairo_t* cr, const Rect& r, double radius, double spread, double alpha) noexcept
{
    // Rings of falling alpha around the shape approximate a blur; each ring is filled once.
    Saved saved(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // One ring per unit of spread, rounded up, with at least one ring even when spread is zero or
    // less.
    const int steps = std::max(1, static_cast<int>(std::ceil(spread)));
    for (int i = 1; i <= steps; ++i)
    {
        const double t = 1 - (i - 0.5) / steps;
        roundedRectPath(cr, r.inset(-i), radius + i);
        roundedRectPath(cr, r.inset(-(i - 1)), radius + i - 1);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha * t * t);
        cairo_fill(cr);
    }
    roundedRectPath(cr, r, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_fill(cr);
}

// A radial gradient out to radius + spread; inner is the fraction where the shape's own edge
// falls. Example, radius 20 and spread 10: inner ≈ 0.667, so alpha holds full to 17 units, drops
// to 0.35 of full near 23.5 units, and reaches 0 at 30.
void softShadowCircle(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha) noexcept
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius + spread);
    const double inner = radius / (radius + spread);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, inner * 0.85, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, inner + (1 - inner) * 0.35, 0, 0, 0, alpha * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    circlePath(cr, cx, cy, radius + spread);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Full alpha at the centre, 45 % at 35 % of the radius, and zero at the edge.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha) noexcept
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    addStop(p, 0, color, alpha);
    addStop(p, 0.35, color, alpha * 0.45);
    addStop(p, 1, color, 0);
    cairo_set_source(cr, p);
    circlePath(cr, cx, cy, radius);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The inner circle is offset up and left (0.35 r and 0.4 r), so the highlight faces light from the
// upper left. The caller owns the returned pattern and must destroy it.
cairo_pattern_t* domePattern(double cx, double cy, double radius, Rgb light, Rgb mid, Rgb dark) noexcept
{
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.05, cx, cy, radius);
    addStop(p, 0, light);
    addStop(p, 0.55, mid);
    addStop(p, 1, dark);
    return p;
}

namespace
{

struct FontFile
{
    Font font;
    const char* file;
};

// Entry i here corresponds to fontSet.faces[i].
constexpr std::array kFontFiles{
    FontFile{Font::Sans, "DejaVuSans.ttf"},
    FontFile{Font::SansBold, "DejaVuSans-Bold.ttf"},
    FontFile{Font::SansOblique, "DejaVuSans-Oblique.ttf"},
    FontFile{Font::SansBoldOblique, "DejaVuSans-BoldOblique.ttf"},
    FontFile{Font::Condensed, "DejaVuSansCondensed.ttf"},
    FontFile{Font::CondensedBold, "DejaVuSansCondensed-Bold.ttf"},
    FontFile{Font::Serif, "DejaVuSerif.ttf"},
    FontFile{Font::SerifBold, "DejaVuSerif-Bold.ttf"},
    FontFile{Font::SerifBoldItalic, "DejaVuSerif-BoldItalic.ttf"},
    FontFile{Font::Mono, "DejaVuSansMono.ttf"},
};

// Filled by loadFonts and emptied by releaseFonts. Pointers stay null before loading and after
// release.
struct FontSet
{
    FT_Library library{nullptr};
    std::array<cairo_font_face_t*, kFontFiles.size()> faces{};
    cairo_font_options_t* options{nullptr};
};

FontSet fontSet;
// Only this object's address matters; cairo uses it as the key for the attached FT_Face.
const cairo_user_data_key_t kFaceKey{};

// Cairo calls this when the wrapping cairo face is finally destroyed, so the FT_Face lives as long
// as cairo still uses it.
void doneFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

// Returns false on the first failure. Faces already loaded stay in fontSet, and releaseFonts frees
// them either way.
bool loadFonts()
{
    if (FT_Init_FreeType(&fontSet.library) != 0)
        return false;
    for (std::size_t i = 0; i < kFontFiles.size(); ++i)
    {
        // The directory comes from the compile-time macro VORNIK_FONT_DIR.
        const std::string path = std::string(VORNIK_FONT_DIR) + "/" + kFontFiles[i].file;
        FT_Face face = nullptr;
        if (FT_New_Face(fontSet.library, path.c_str(), 0, &face) != 0)
            return false;
        cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        // This ties the FT_Face's lifetime to the cairo face, through doneFace.
        cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, doneFace);
        fontSet.faces[i] = cairoFace;
    }
    // Unhinted outlines at fractional positions: the same pixels whatever the local font settings.
    fontSet.options = cairo_font_options_create();
    cairo_font_options_set_antialias(fontSet.options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fontSet.options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontSet.options, CAIRO_HINT_METRICS_OFF);
    return true;
}

// Order matters. Faces and options are released first; then the cache reset lets the scaled fonts
// drop their face references, which runs doneFace; the FreeType library goes last, after all its
// faces. Every pointer is nulled, so a second call releases nothing more.
void releaseFonts() noexcept
{
    for (auto*& face : fontSet.faces)
    {
        if (face)
            cairo_font_face_destroy(face);
        face = nullptr;
    }
    if (fontSet.options)
        cairo_font_options_destroy(fontSet.options);
    fontSet.options = nullptr;
    // Drops cairo's caches of scaled fonts, which still hold the faces.
    cairo_debug_reset_static_data();
    if (fontSet.library)
        FT_Done_FreeType(fontSet.library);
    fontSet.library = nullptr;
}

// A linear search of kFontFiles. A font missing from the table leaves the current face unchanged,
// but size and options are still applied.
void useFont(cairo_t* cr, Font font, double sizePx) noexcept
{
    for (std::size_t i = 0; i < kFontFiles.size(); ++i)
    {
        if (kFontFiles[i].font == font)
            cairo_set_font_face(cr, fontSet.faces[i]);
    }
    cairo_set_font_size(cr, sizePx);
    cairo_set_font_options(cr, fontSet.options);
}

// Returns the advance, not the ink extent, so a lone space has a nonzero width, which flow relies
// on. The copy supplies the NUL terminator cairo needs.
double textWidth(cairo_t* cr, std::string_view text) noexcept
{
    const std::string copy(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, copy.c_str(), &extents);
    return extents.x_advance;
}

namespace
{

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) noexcept
{
    // Decided by the lead byte's top bits: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3,
    // and any other byte counts as 4.
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    return 4;
}

} // namespace

// With tracking, each character's advance is summed separately, so kerning between pairs is lost,
// and there is one gap per adjacent pair. Example: "AB" at 1.2 gives w(A) + w(B) + 1.2. Empty text
// gives 0.
double trackedWidth(cairo_t* cr, std::string_view text, double trackingPx) noexcept
{
    if (trackingPx == 0.)
        return textWidth(cr, text);
    double width = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        width += textWidth(cr, text.substr(i, n));
        i += n;
        ++count;
    }
    return width + trackingPx * static_cast<double>(count > 0 ? count - 1 : 0);
}

// y is the baseline. Centre and Right shift the start by half or all of the tracked width, and the
// per-character advance below matches trackedWidth, so aligned text lands where it was measured.
void drawText(cairo_t* cr, std::string_view text, double x, double y, Align align, double trackingPx) noexcept
{
    const double width = trackedWidth(cr, text, trackingPx);
    double pen = x;
    if (align == Align::Centre)
        pen -= width / 2;
    else if (align == Align::Right)
        pen -= width;
    if (trackingPx == 0.)
    {
        cairo_move_to(cr, pen, y);
        // cairo_show_text needs a NUL-terminated string, so the view is copied.
        cairo_show_text(cr, std::string(text).c_str());
        return;
    }
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t n = sequenceLength(static_cast<unsigned char>(text[i]));
        const std::string glyph(text.substr(i, n));
        cairo_move_to(cr, pen, y);
        cairo_show_text(cr, glyph.c_str());
        pen += textWidth(cr, glyph) + trackingPx;
        i += n;
    }
}

// Hashes (x, y, seed) to a value in [0, 1); the same inputs always give the same result.
double noise(int x, int y, std::uint32_t seed) noexcept
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // The top 24 bits divided by 2^24: exact in a double and always below 1.
    return static_cast<double>(h >> 8) / static_cast<double>(1u << 24);
}

// Value noise with lattice points every cellPx units, blending the four corner hashes with
// smoothstep weights 3t² − 2t³. floor puts negative coordinates in the right cell (−0.5 goes to
// −1). Example: x = 15 and cellPx = 10 give fx = 1.5, ix = 1, tx = 0.5, sx = 0.5, which is midway
// between the two columns.
double smoothNoise(double x, double y, double cellPx, std::uint32_t seed) noexcept
{
    const double fx = x / cellPx;
    const double fy = y / cellPx;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix;
    const double ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    const double top = noise(ix, iy, seed) + (noise(ix + 1, iy, seed) - noise(ix, iy, seed)) * sx;
    const double bottom =
        noise(ix, iy + 1, seed) + (noise(ix + 1, iy + 1, seed) - noise(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

} // namespace art
