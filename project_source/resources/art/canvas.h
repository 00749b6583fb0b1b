// Drawing helpers over cairo for the art program: an image that owns its surface and context, shapes,
// fills, soft shadows, text in the DejaVu faces, and deterministic noise for textures.
#pragma once

#include "artstyle.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace art
{

// An ARGB image with a cairo context on it; written as an 8-bit RGBA PNG. Drawing functions work in the
// image's own units (width() by height()); at a scale above 1 the image has that many pixels per unit each
// way and its context is scaled to match, so that one drawing function makes every scale of an image.
class Image
{
public:
    Image(int width, int height, int scale = 1);

    cairo_t* cr() const noexcept { return context.get(); }
    int width() const noexcept { return widthUnits; }
    int height() const noexcept { return heightUnits; }
    int scale() const noexcept { return pixelsPerUnit; }
    int pixelWidth() const noexcept { return widthUnits * pixelsPerUnit; }
    int pixelHeight() const noexcept { return heightUnits * pixelsPerUnit; }
    // Writes the image; false when the file cannot be written.
    bool writePng(const std::string& path) const;

    // Direct access to the premultiplied pixels (pixelWidth() by pixelHeight()), for textures. Call
    // markDirty() after writing.
    std::uint32_t* pixels() const noexcept;
    int stridePixels() const noexcept;
    void markDirty() const noexcept;

private:
    struct SurfaceDeleter
    {
        void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
    };
    struct ContextDeleter
    {
        void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
    };
    int widthUnits;
    int heightUnits;
    int pixelsPerUnit;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    std::unique_ptr<cairo_t, ContextDeleter> context;
};

// Saves the context state for the scope.
class Saved
{
public:
    explicit Saved(cairo_t* context) noexcept : cr(context) { cairo_save(cr); }
    ~Saved() { cairo_restore(cr); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    cairo_t* cr;
};

void setColor(cairo_t* cr, Rgb color, double alpha = 1.) noexcept;
void addStop(cairo_pattern_t* pattern, double offset, Rgb color, double alpha = 1.) noexcept;

void roundedRectPath(cairo_t* cr, const Rect& r, double radius) noexcept;
void circlePath(cairo_t* cr, double cx, double cy, double radius) noexcept;
void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha = 1.) noexcept;

// A soft shadow of a rounded rectangle, `spread` pixels wide, its darkest alpha at the shape's edge.
void softShadowRect(cairo_t* cr, const Rect& r, double radius, double spread, double alpha) noexcept;
// A soft round shadow: opaque-ish up to `radius`, fading out over `spread`.
void softShadowCircle(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha) noexcept;
// A radial glow of `color` fading from `alpha` at the centre to nothing at `radius`.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb color, double alpha) noexcept;

// A radial pattern that lights a round body from the upper left.
cairo_pattern_t* domePattern(double cx, double cy, double radius, Rgb light, Rgb mid, Rgb dark) noexcept;

enum class Font
{
    Sans,
    SansBold,
    SansOblique,
    SansBoldOblique,
    Condensed,
    CondensedBold,
    Serif,
    SerifBold,
    SerifBoldItalic,
    Mono,
};

enum class Align
{
    Left,
    Centre,
    Right,
};

// Loads the DejaVu faces; answers false when one is missing. Must succeed before any text is drawn.
bool loadFonts();
void releaseFonts() noexcept;

void useFont(cairo_t* cr, Font font, double sizePx) noexcept;
double textWidth(cairo_t* cr, std::string_view text) noexcept;
// Draws `text` with its baseline at y, aligned to x; `trackingPx` adds space between letters.
void drawText(cairo_t* cr, std::string_view text, double x, double y, Align align,
              double trackingPx = 0.) noexcept;
double trackedWidth(cairo_t* cr, std::string_view text, double trackingPx) noexcept;

// Deterministic hash noise in [0, 1) for a pixel and a seed.
double noise(int x, int y, std::uint32_t seed) noexcept;
// Smooth value noise in [0, 1) at a scale of `cellPx` pixels.
double smoothNoise(double x, double y, double cellPx, std::uint32_t seed) noexcept;

} // namespace art
