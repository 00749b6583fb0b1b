/*
 * Draws a render's level report as a PNG with cairo. The top panel holds the input and output
 * levels in dB over time and the lower panel the gain reduction, and both share the render's
 * duration on the x axis. Panel maps seconds and values to pixels, and drawAxes paints each
 * panel's background, grid and labels before the curves are stroked, so the curves lie above the
 * grid. The surface and context are held in unique_ptrs, so both are destroyed even when writing
 * the file throws.
 */
#include "vst3host/error.h"
#include "vst3host/render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace vst3host
{

namespace
{

struct SurfaceDestroyer
{
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextDestroyer
{
    void operator()(cairo_t* c) const noexcept { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;
using Context = std::unique_ptr<cairo_t, ContextDestroyer>;

constexpr int kWidthPx = 1200;
constexpr int kHeightPx = 700;
constexpr double kMarginLeftPx = 70.0;
constexpr double kMarginRightPx = 20.0;

struct Rgb
{
    double r, g, b;
};
constexpr Rgb kInputColour{0.55, 0.55, 0.60};
constexpr Rgb kOutputColour{0.10, 0.35, 0.80};
constexpr Rgb kReductionColour{0.85, 0.25, 0.10};

// A rectangle of the picture with a value range on its y axis and the render's duration on its x axis.
struct Panel
{
    double left, top, width, height;
    double yMin, yMax;
    double durationSeconds;

    // Maps 0 to the left edge and durationSeconds to the right; with left 70, width 1110 and a 10
    // s render, 5 s lands at 625.
    double x(double seconds) const noexcept { return left + width * seconds / durationSeconds; }
    double y(double value) const noexcept
    {
        // Values outside yMin..yMax are pinned to the panel's edge; in the level panel (-72..6) a
        // value of -33 gives t 0.5, the vertical middle.
        const double t = (std::clamp(value, yMin, yMax) - yMin) / (yMax - yMin);
        // Pixel y grows downward, so 1 - t puts yMax at the top.
        return top + height * (1.0 - t);
    }
};

void text(cairo_t* cr, double x, double y, const std::string& s, double alignX)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    // alignX shifts the text by a fraction of its width: 0 starts it at x, 0.5 centres it on x and
    // 1 ends it at x.
    cairo_move_to(cr, x - extents.width * alignX, y);
    cairo_show_text(cr, s.c_str());
}

std::string formatNumber(double value)
{
    // Rounds to one decimal and strips the trailing zeros of to_string: 2.0 becomes '2', and -0.04
    // rounds to -0.0, which prints as '0'.
    const double rounded = std::round(value * 10.0) / 10.0;
    std::string s = std::to_string(rounded);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

void drawAxes(cairo_t* cr, const Panel& p, double yStep, const std::string& yLabel, bool timeLabels)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, p.left, p.top, p.width, p.height);
    cairo_fill(cr);

    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1.0);
    // The 1e-9 slack keeps the last gridline when repeated additions of yStep land just above
    // yMax.
    for (double v = p.yMin; v <= p.yMax + 1e-9; v += yStep)
    {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, p.left, p.y(v));
        cairo_line_to(cr, p.left + p.width, p.y(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, p.left - 8, p.y(v) + 4, formatNumber(v), 1.0);
    }
    // The time step grows with the duration, so a 45 s render gets a line every 5 s instead of
    // every 0.25 s.
    const double timeStep = p.durationSeconds <= 2    ? 0.25
                            : p.durationSeconds <= 10 ? 1
                            : p.durationSeconds <= 60 ? 5
                                                      : 30;
    for (double t = 0; t <= p.durationSeconds + 1e-9; t += timeStep)
    {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, p.x(t), p.top);
        cairo_line_to(cr, p.x(t), p.top + p.height);
        cairo_stroke(cr);
        // Only the lower panel passes true, so the shared time axis is labelled once.
        if (timeLabels)
        {
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            text(cr, p.x(t), p.top + p.height + 16, formatNumber(t), 0.5);
        }
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, p.left, p.top, p.width, p.height);
    cairo_stroke(cr);

    // cairo_restore undoes the rotation, so later text is drawn upright.
    cairo_save(cr);
    cairo_move_to(cr, 20, p.top + p.height / 2);
    cairo_rotate(cr, -M_PI / 2);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, yLabel.c_str(), &extents);
    // After the rotation, x runs up the page, so stepping back by half the width centres the label
    // on the panel's middle.
    cairo_rel_move_to(cr, -extents.width / 2, 0);
    cairo_show_text(cr, yLabel.c_str());
    cairo_restore(cr);
}

template <class Value>
void drawCurve(cairo_t* cr, const Panel& p, const RenderReport& report, Value value, Rgb colour)
{
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 1.4);
    bool first = true;
    for (const auto& point : report.levels)
    {
        // The first level point starts the path and each later one extends it, giving one polyline
        // stroked once; with no points nothing is drawn.
        if (first)
            cairo_move_to(cr, p.x(point.timeSeconds), p.y(value(point)));
        else
            cairo_line_to(cr, p.x(point.timeSeconds), p.y(value(point)));
        first = false;
    }
    cairo_stroke(cr);
}

void legend(cairo_t* cr, double x, double y, const std::string& label, Rgb colour)
{
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_rectangle(cr, x, y - 9, 18, 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, x + 24, y - 3, label, 0.0);
}

} // namespace

void writeLevelPlot(const std::filesystem::path& path, const RenderReport& report, const std::string& title)
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidthPx, kHeightPx));
    Context context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Duration is frames over sample rate, floored at 0.01 so that Panel::x never divides by zero;
    // 48000 frames at 48000 Hz give 1 s.
    const double duration =
        std::max(report.sampleRateHz > 0 ? double(report.frames) / report.sampleRateHz : 0.0, 0.01);
    const double plotWidth = kWidthPx - kMarginLeftPx - kMarginRightPx;
    // The reduction scale starts at 6 dB and rounds the largest reduction up to a multiple of 6: a
    // peak of 7.5 dB gives 12, so the grid steps of 4 fall at 0, 4, 8 and 12.
    double maxReduction = 6.0;
    for (const auto& point : report.levels)
        maxReduction = std::max(maxReduction, point.gainReductionDb);
    maxReduction = std::ceil(maxReduction / 6.0) * 6.0;

    const Panel levels{kMarginLeftPx, 60, plotWidth, 380, -72.0, 6.0, duration};
    const Panel reduction{kMarginLeftPx, 480, plotWidth, 160, 0.0, maxReduction, duration};

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 16);
    text(cr, kWidthPx / 2.0, 28, title, 0.5);
    drawAxes(cr, levels, 12.0, "level (dB RMS, 10 ms)", false);
    drawAxes(cr, reduction, maxReduction / 3.0, "gain reduction (dB)", true);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_font_size(cr, 12);
    text(cr, kMarginLeftPx + plotWidth / 2.0, kHeightPx - 16, "time (s)", 0.5);

    drawCurve(
        cr, levels, report, [](const LevelPoint& p) { return p.inputDb; }, kInputColour);
    drawCurve(
        cr, levels, report, [](const LevelPoint& p) { return p.outputDb; }, kOutputColour);
    drawCurve(
        cr, reduction, report, [](const LevelPoint& p) { return p.gainReductionDb; }, kReductionColour);
    cairo_set_font_size(cr, 12);
    legend(cr, kMarginLeftPx + 10, 52, "input", kInputColour);
    legend(cr, kMarginLeftPx + 90, 52, "output", kOutputColour);
    legend(cr, kMarginLeftPx + 175, 52,
           "gain reduction (below the resting gain of " + formatNumber(report.restingGainDb) + " dB)",
           kReductionColour);

    cairo_surface_flush(surface.get());
    // A failed write throws HostError naming the path, and the unique_ptrs still free the surface
    // and context.
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot write " + path.string());
}

} // namespace vst3host
