/*
 * Implements the drawing calls over a cairo context on a target surface. Every drawing call starts
 * with prepare, which rebuilds the clip, matrix and antialiasing from the current state. So no
 * call depends on the clip or translation that an earlier call left on the cairo_t. The
 * pixel-rectangle calls then switch to the identity matrix inside a save/restore pair. Colours get
 * the global alpha through setSourceColor. Paths are translated element by element in addPath, and
 * text is filled as outlines with fixed font options.
 */
#include "cairodrawcontext.h"

#include "cairobitmap.h"

#include <algorithm>
#include <numbers>

namespace VSTGUI
{
namespace
{

double radians(double degrees) noexcept
{
    // For example, 90 degrees becomes pi/2.
    return degrees * std::numbers::pi / 180.;
}

} // namespace

CairoDrawContext::CairoDrawContext(cairo_surface_t* target, const CRect& drawableRect)
    : CDrawContext(drawableRect), surface(Cairo::Surface::share(target)), cr(cairo_create(target))
{
}

CairoDrawContext::~CairoDrawContext() noexcept
{
    // Flushing on destruction hands pending drawing to the surface before the context goes.
    flush();
}

void CairoDrawContext::flush() noexcept
{
    cairo_surface_flush(surface.get());
}

bool CairoDrawContext::prepare()
{
    const auto& s = currentState();
    cairo_t* c = cr.get();
    // cairo_clip only narrows the clip, and drawImage and drawText clip and translate without
    // restoring. Both must therefore be reset here.
    cairo_reset_clip(c);
    cairo_identity_matrix(c);
    // The clip is set while the matrix is the identity, so it is in device pixels; the transform
    // is set afterwards.
    const CRect clip = pixelClip();
    // An empty clip would draw nothing, so callers skip their work.
    if (clip.isEmpty())
        return false;
    cairo_rectangle(c, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(c);
    const auto& t = s.transform;
    cairo_matrix_t m;
    // cairo_matrix_init takes xx, yx, xy, yy, x0, y0. A point maps to x' = m11·x + m12·y + dx and
    // y' = m21·x + m22·y + dy.
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    cairo_set_matrix(c, &m);
    cairo_set_antialias(c, (s.drawMode & kAntiAliasing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return true;
}

void CairoDrawContext::setSourceColor(const CColor& color, float extraAlpha)
{
    // The three alphas multiply: a colour alpha of 0.5 with a global alpha of 0.8 and an extra of
    // 1 gives 0.4.
    cairo_set_source_rgba(cr.get(), color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha() * getGlobalAlpha() * extraAlpha);
}

void CairoDrawContext::strokeLine(const CPoint& from, const CPoint& to, CCoord width)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    // The width is in user units, so the transform scales it.
    cairo_set_line_width(c, width);
    setSourceColor(getFrameColor());
    cairo_move_to(c, from.x, from.y);
    cairo_line_to(c, to.x, to.y);
    cairo_stroke(c);
}

bool CairoDrawContext::preparePixelRect(const CRect& pixels)
{
    if (!prepare())
        return false;
    cairo_t* c = cr.get();
    // The matching restore in the caller undoes this identity matrix. Callers must call
    // cairo_restore after every true result. The clip from prepare stays in force.
    cairo_save(c);
    cairo_identity_matrix(c);
    cairo_rectangle(c, pixels.left, pixels.top, pixels.getWidth(), pixels.getHeight());
    return true;
}

void CairoDrawContext::fillPixelRect(const CRect& pixels, const CColor& color)
{
    if (!preparePixelRect(pixels))
        return;
    setSourceColor(color);
    cairo_fill(cr.get());
    cairo_restore(cr.get());
}

void CairoDrawContext::strokePixelRect(const CRect& centreLine, CCoord width, const CColor& color)
{
    if (!preparePixelRect(centreLine))
        return;
    cairo_set_line_width(cr.get(), width);
    setSourceColor(color);
    // The stroke is centred on the rectangle's edges: a width of 2 covers 1 pixel inside and 1
    // outside.
    cairo_stroke(cr.get());
    cairo_restore(cr.get());
}

void CairoDrawContext::clearRect(const CRect& rect)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    cairo_save(c);
    // CLEAR makes the pixels transparent whatever the source. The restore brings back the previous
    // operator.
    cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(c, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(c);
    cairo_restore(c);
}

void CairoDrawContext::addPath(const CGraphicsPath& path)
{
    cairo_t* c = cr.get();
    // Starting a new path keeps any path left on the context from joining this one.
    cairo_new_path(c);
    for (const auto& e : path.getElements())
    {
        using Kind = CGraphicsPath::Element::Kind;
        const CRect& r = e.rect;
        switch (e.kind)
        {
        case Kind::kBeginSubpath:
            cairo_move_to(c, e.point.x, e.point.y);
            break;
        case Kind::kLine:
            cairo_line_to(c, e.point.x, e.point.y);
            break;
        case Kind::kRect:
            cairo_rectangle(c, r.left, r.top, r.getWidth(), r.getHeight());
            break;
        case Kind::kRoundRect:
        {
            // The radius is clamped to half the shorter side: a 10×6 rectangle with radius 5 gets
            // 3.
            const double rad = std::min({e.radius, r.getWidth() / 2., r.getHeight() / 2.});
            // A new sub-path keeps the first arc from being joined by a line to the previous
            // point.
            cairo_new_sub_path(c);
            // Four quarter arcs run clockwise from the top right. cairo_arc draws a line from each
            // arc's end to the next arc's start, and those lines form the straight edges.
            cairo_arc(c, r.right - rad, r.top + rad, rad, radians(-90), 0);
            cairo_arc(c, r.right - rad, r.bottom - rad, rad, 0, radians(90));
            cairo_arc(c, r.left + rad, r.bottom - rad, rad, radians(90), radians(180));
            cairo_arc(c, r.left + rad, r.top + rad, rad, radians(180), radians(270));
            cairo_close_path(c);
            break;
        }
        case Kind::kEllipse:
        case Kind::kArc:
        {
            // Scaling by zero would make cairo's matrix singular, so degenerate rectangles add
            // nothing.
            if (r.getWidth() <= 0 || r.getHeight() <= 0)
                break;
            // cairo keeps path points in device space, so the restore undoes the translate and
            // scale but keeps the arc.
            cairo_save(c);
            const CPoint centre = r.getCenter();
            cairo_translate(c, centre.x, centre.y);
            // The unit circle scaled by half the width and height gives the ellipse: a 40×20
            // rectangle gives radii 20 and 10.
            cairo_scale(c, r.getWidth() / 2., r.getHeight() / 2.);
            if (e.kind == Kind::kEllipse)
            {
                cairo_new_sub_path(c);
                cairo_arc(c, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_close_path(c);
            }
            else if (e.clockwise)
                cairo_arc(c, 0, 0, 1, radians(e.startDeg), radians(e.endDeg));
            else
                cairo_arc_negative(c, 0, 0, 1, radians(e.startDeg), radians(e.endDeg));
            cairo_restore(c);
            break;
        }
        case Kind::kClose:
            cairo_close_path(c);
            break;
        }
    }
}

void CairoDrawContext::strokePath(const CGraphicsPath& path, CCoord width)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    addPath(path);
    cairo_set_line_width(c, width);
    setSourceColor(getFrameColor());
    cairo_stroke(c);
}

void CairoDrawContext::fillPath(const CGraphicsPath& path, bool evenOdd)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    addPath(path);
    // With even-odd, two nested circles leave a hole. With winding, they leave a hole only when
    // drawn in opposite directions.
    cairo_set_fill_rule(c, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    setSourceColor(getFillColor());
    cairo_fill(c);
}

void CairoDrawContext::fillGradient(const CGraphicsPath& path, const CGradient& gradient,
                                    const CPoint& startPoint, const CPoint& endPoint, bool evenOdd)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    // The gradient's points are in user space, so the prepared transform applies to them as it
    // does to the path.
    Cairo::Pattern pattern(cairo_pattern_create_linear(startPoint.x, startPoint.y, endPoint.x, endPoint.y));
    for (const auto& [offset, color] : gradient.getColorStops())
        cairo_pattern_add_color_stop_rgba(pattern.get(), offset, color.normRed(), color.normGreen(),
                                          color.normBlue(), color.normAlpha() * getGlobalAlpha());
    addPath(path);
    cairo_set_fill_rule(c, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source(c, pattern.get());
    cairo_fill(c);
}

void CairoDrawContext::drawImage(IPlatformBitmap& image, double imageScale, const CRect& dest,
                                 const CPoint& offset, float alpha)
{
    // Only cairo bitmaps can be drawn; any other bitmap is silently ignored.
    auto* cairoImage = dynamic_cast<CairoBitmap*>(&image);
    if (!cairoImage || !prepare())
        return;
    cairo_t* c = cr.get();
    cairo_rectangle(c, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(c);
    // The image point at `offset` lands on the top left of dest. With dest.top 10 and offset.y 50,
    // the image starts at y = -40, and the clip shows the rows from 50 down, one frame of a strip.
    cairo_translate(c, dest.left - offset.x, dest.top - offset.y);
    if (imageScale != 1.)
        cairo_scale(c, 1. / imageScale, 1. / imageScale);
    // Cairo's default filter samples an image drawn smaller over the pixels each device pixel covers.
    cairo_set_source_surface(c, cairoImage->getSurface(), 0, 0);
    // Film strip frames must not bleed into each other when scaled.
    cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_NONE);
    cairo_paint_with_alpha(c, static_cast<double>(alpha) * getGlobalAlpha());
}

void CairoDrawContext::selectFont(bool antialias)
{
    cairo_t* c = cr.get();
    const auto& font = getFont();
    // Only the bold and italic bits choose the face; underline is drawn by drawText.
    cairo_select_font_face(c, font.getName().c_str(),
                           (font.getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC
                                                           : CAIRO_FONT_SLANT_NORMAL,
                           (font.getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The size is in user units, so it follows the transform.
    cairo_set_font_size(c, font.getSize());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Advances as the font designs them, so that a text's width follows the zoom exactly; outlines hinted
    // vertically only (slight), which puts horizontal strokes on pixel rows without moving a glyph sideways.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(c, options);
    // cairo copies the options into the context, so they can be destroyed at once.
    cairo_font_options_destroy(options);
}

void CairoDrawContext::drawText(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign,
                                bool antialias)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    cairo_rectangle(c, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(c);
    selectFont(antialias);

    cairo_text_extents_t extents;
    cairo_text_extents(c, text.c_str(), &extents);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(c, &fontExtents);
    // The origin is worked out from the advance width, the ascent and the descent.
    const CPoint origin =
        textOrigin(rect, hAlign, extents.x_advance, fontExtents.ascent, fontExtents.descent);
    setSourceColor(getFontColor());
    // The glyphs are filled as outlines: cairo shows glyph images only at whole device pixels, which
    // at small sizes spaces the letters unevenly ("Thres hold"), while an outline lies where its advance
    // puts it.
    cairo_set_antialias(c, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_move_to(c, origin.x, origin.y);
    cairo_text_path(c, text.c_str());
    cairo_fill(c);
    if (getFont().getStyle() & kUnderlineFace)
    {
        cairo_set_line_width(c, 1.);
        // The underline is 1 unit wide, 1.5 below the baseline and as long as the advance. It uses
        // the font colour that is still the source.
        cairo_move_to(c, origin.x, origin.y + 1.5);
        cairo_line_to(c, origin.x + extents.x_advance, origin.y + 1.5);
        cairo_stroke(c);
    }
}

CCoord CairoDrawContext::getStringWidth(const std::string& text)
{
    // There is no prepare here; save and restore keep the font selection from outlasting the call.
    cairo_save(cr.get());
    selectFont(true);
    cairo_text_extents_t extents;
    cairo_text_extents(cr.get(), text.c_str(), &extents);
    cairo_restore(cr.get());
    // The advance, not the ink width, is returned, so trailing blanks count and the result matches
    // drawText's alignment.
    return extents.x_advance;
}

} // namespace VSTGUI
