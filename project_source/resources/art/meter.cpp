// The gain-reduction needle meter: a back-lit cream face under glass, 80 needle positions.
#include "images.h"

#include <cmath>

namespace art
{
namespace
{

using namespace geometry;
using namespace palette;

// The needle's share of its sweep at which the scale shows `db` of gain change.
constexpr double fractionOf(double db) noexcept
{
    // The scale is linear in dB, so 0 dB sits at kMeterZeroFraction, and each dB moves the needle
    // by kMeterFractionPerDb of its sweep; the arc, the ticks and the legends all take their
    // places from this one mapping.
    return kMeterZeroFraction + kMeterFractionPerDb * db;
}

// The needle's angle from upright (clockwise positive) at a share of its sweep.
constexpr double needleDeg(double fraction) noexcept
{
    // Centres the sweep on upright: a fraction of 0 gives minus half the sweep, 1 gives plus half,
    // and 0.5 gives 0, the needle straight up.
    return -kMeterSweepDeg / 2 + kMeterSweepDeg * fraction;
}

struct Point
{
    double x;
    double y;
};

// The point `radius` out from the pivot along a needle angle; with y growing downwards, 0 degrees
// lands straight above the pivot and 90 degrees straight to its right.
Point onArc(double deg, double radius) noexcept
{
    const double a = deg * M_PI / 180;
    return {kMeterPivotX + radius * std::sin(a), kMeterPivotY - radius * std::cos(a)};
}

void arcPath(cairo_t* cr, double fromFraction, double toFraction, double radius)
{
    // Cairo counts angles from the positive x axis, while needle angles count from upright, hence
    // the 90 degree shift: a needle at 0 degrees becomes -90 degrees, pointing up. cairo_arc runs
    // towards increasing angles, so `fromFraction` must be the smaller.
    const double a0 = (needleDeg(fromFraction) - 90) * M_PI / 180;
    const double a1 = (needleDeg(toFraction) - 90) * M_PI / 180;
    // Starting a new path keeps the arc from being joined by a line to whatever point was current.
    cairo_new_path(cr);
    cairo_arc(cr, kMeterPivotX, kMeterPivotY, radius, a0, a1);
}

void drawFace(cairo_t* cr)
{
    constexpr double r = kMeterScaleRadius;
    // Fills the whole frame first, lightest near the middle above the pivot and darkening towards
    // the edge, so everything after is drawn over the lit face.
    cairo_pattern_t* light = cairo_pattern_create_radial(kMeterPivotX, 52, 4, kMeterPivotX, 40, 92);
    addStop(light, 0, hex(0xfff6d8));
    addStop(light, 0.45, kMeterFace);
    addStop(light, 1, kMeterFaceEdge);
    cairo_set_source(cr, light);
    cairo_rectangle(cr, 0, 0, kMeterWidth, kMeterHeight);
    cairo_fill(cr);
    cairo_pattern_destroy(light);

    // The arc: black up to 0 dB, a red band beyond.
    cairo_set_line_width(cr, 1.1);
    setColor(cr, kMeterInk);
    arcPath(cr, 0.0, fractionOf(0), r);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.4);
    setColor(cr, kMeterRed);
    // The red band lies slightly outside the black arc and is thicker.
    arcPath(cr, fractionOf(0), 1.0, r + 1.2);
    cairo_stroke(cr);

    // Ticks every dB, longer every 5 dB and at the ends of the red band.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // In C++ -16 % 5 is -1, so the majors are -15, -10, -5 and 0, plus 3 at the red band's end.
    // Ticks above 0 dB are red to match the band.
    for (int db = -16; db <= 3; ++db)
    {
        const bool major = db % 5 == 0 || db == 3;
        const double deg = needleDeg(fractionOf(db));
        const Point inner = onArc(deg, r - (major ? 1.5 : 0.5));
        const Point outer = onArc(deg, r + (major ? 6.5 : 4.0));
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
        cairo_set_line_width(cr, major ? 1.3 : 0.8);
        setColor(cr, db > 0 ? kMeterRed : kMeterInk);
        cairo_stroke(cr);
    }
    useFont(cr, Font::CondensedBold, 8);
    struct Legend
    {
        int db;
        const char* text;
    };
    // Legends sit at r + 11, just beyond the longest tick, which reaches r + 6.5.
    for (const Legend legend :
         {Legend{-15, "-15"}, Legend{-10, "-10"}, Legend{-5, "-5"}, Legend{0, "0"}, Legend{3, "+3"}})
    {
        const Point at = onArc(needleDeg(fractionOf(legend.db)), r + 11);
        setColor(cr, legend.db > 0 ? kMeterRed : kMeterInk);
        drawText(cr, legend.text, at.x, at.y + 3, Align::Centre);
    }
    setColor(cr, kMeterInk);
    useFont(cr, Font::CondensedBold, 9);
    drawText(cr, "GR", kMeterPivotX, 48, Align::Centre, 0.6);
    useFont(cr, Font::Condensed, 6.5);
    drawText(cr, "dB", kMeterPivotX, 55.5, Align::Centre, 0.4);
}

void drawNeedle(cairo_t* cr, double fraction)
{
    const double deg = needleDeg(fraction);
    const Point base = onArc(deg, 30);
    const Point tip = onArc(deg, kMeterScaleRadius + 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The back light throws the needle's shadow on the face.
    cairo_move_to(cr, base.x + 1.4, base.y + 1.8);
    cairo_line_to(cr, tip.x + 1.4, tip.y + 1.8);
    cairo_set_line_width(cr, 1.8);
    cairo_set_source_rgba(cr, 0.25, 0.18, 0.05, 0.22);
    cairo_stroke(cr);
    cairo_move_to(cr, base.x, base.y);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_set_line_width(cr, 1.25);
    setColor(cr, hex(0x111111));
    cairo_stroke(cr);
}

// The pivot's cover, the glass's inner shadow and a glare across it.
void drawGlass(cairo_t* cr)
{
    // A half disc whose centre lies below the frame's bottom edge; only its top shows, the clip
    // set in drawNeedleMeter cutting off the rest.
    cairo_pattern_t* cover = cairo_pattern_create_linear(0, 56, 0, kMeterHeight);
    addStop(cover, 0, hex(0x3a332a));
    addStop(cover, 1, hex(0x17130f));
    cairo_set_source(cr, cover);
    cairo_arc(cr, kMeterPivotX, kMeterHeight + 6, 14, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);

    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 9);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.12, 0.08, 0.02, 0.45);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.12, 0.08, 0.02, 0);
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, 0, 0, kMeterWidth, 9);
    cairo_fill(cr);
    // Side 0 shades the left edge and side 1 the right, each fading to clear six units inwards.
    for (const double side : {0.0, 1.0})
    {
        const double x0 = side * kMeterWidth;
        cairo_pattern_t* edge = cairo_pattern_create_linear(x0, 0, x0 + (side > 0 ? -6 : 6), 0);
        cairo_pattern_add_color_stop_rgba(edge, 0, 0.12, 0.08, 0.02, 0.3);
        cairo_pattern_add_color_stop_rgba(edge, 1, 0.12, 0.08, 0.02, 0);
        cairo_set_source(cr, edge);
        cairo_rectangle(cr, side > 0 ? x0 - 6 : x0, 0, 6, kMeterHeight);
        cairo_fill(cr);
        cairo_pattern_destroy(edge);
    }
    cairo_pattern_destroy(shade);
    cairo_pattern_destroy(cover);

    // The glare fills a wedge over the left part of the face, wide at the top and narrowing
    // downwards.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 52, 0);
    cairo_line_to(cr, 18, kMeterHeight);
    cairo_line_to(cr, 0, kMeterHeight);
    cairo_close_path(cr);
    cairo_pattern_t* glare = cairo_pattern_create_linear(0, 0, 40, 20);
    cairo_pattern_add_color_stop_rgba(glare, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(glare, 0.5, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(glare, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, glare);
    cairo_fill(cr);
    cairo_pattern_destroy(glare);
}

} // namespace

void drawNeedleMeter(Image& image)
{
    // Frame f shows the needle at f / 79 of its sweep: frame 0 at rest on the left end.
    cairo_t* cr = image.cr();
    for (int frame = 0; frame < kMeterFrames; ++frame)
    {
        // Each frame is shifted down by its own height and clipped to it, so the pivot cover,
        // which reaches below the frame, never bleeds into the next frame. Face, needle and glass
        // are painted in that order so the glass lies over the needle.
        Saved saved(cr);
        cairo_translate(cr, 0, frame * kMeterHeight);
        cairo_rectangle(cr, 0, 0, kMeterWidth, kMeterHeight);
        cairo_clip(cr);
        drawFace(cr);
        drawNeedle(cr, static_cast<double>(frame) / (kMeterFrames - 1));
        drawGlass(cr);
    }
}

} // namespace art
