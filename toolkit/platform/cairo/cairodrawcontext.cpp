#include "cairodrawcontext.h"

#include "cairobitmap.h"
#include "cbitmap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VSTGUI
{
namespace
{

double radians(double degrees) noexcept
{
    return degrees * std::numbers::pi / 180.;
}

} // namespace

CairoDrawContext::CairoDrawContext(cairo_surface_t* target, const CRect& drawableRect)
    : CDrawContext(drawableRect), surface(Cairo::Surface::share(target)), cr(cairo_create(target))
{
}

CairoDrawContext::~CairoDrawContext() noexcept
{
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
    cairo_reset_clip(c);
    cairo_identity_matrix(c);
    // Zoomed view edges fall between pixels; the clip snaps them to the nearest pixel edge so that a
    // pixel belongs wholly to one view and edges show no half-covered seams.
    const auto snap = [](double v) { return std::floor(v + 0.5); };
    const CRect clip(snap(s.clipDevice.left), snap(s.clipDevice.top), snap(s.clipDevice.right),
                     snap(s.clipDevice.bottom));
    if (clip.isEmpty())
        return false;
    cairo_rectangle(c, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(c);
    const auto& t = s.transform;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    cairo_set_matrix(c, &m);
    cairo_set_antialias(c, (s.drawMode & kAntiAliasing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return true;
}

void CairoDrawContext::setSourceColor(const CColor& color, float extraAlpha)
{
    cairo_set_source_rgba(cr.get(), color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha() * getGlobalAlpha() * extraAlpha);
}

void CairoDrawContext::applyLineWidth()
{
    // A stroke thinner than one device pixel (a 1 pixel frame zoomed below 100 %) would miss every
    // pixel centre when drawn aliased; it is drawn one device pixel wide instead.
    double dx = 1.;
    double dy = 0.;
    cairo_device_to_user_distance(cr.get(), &dx, &dy);
    cairo_set_line_width(cr.get(), std::max(getLineWidth(), std::hypot(dx, dy)));
}

void CairoDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    applyLineWidth();
    setSourceColor(getFrameColor());
    // Odd line widths are centred on pixel centres so that aliased lines cover whole pixels.
    const double half = std::fmod(getLineWidth(), 2.) == 1. ? 0.5 : 0.;
    cairo_move_to(c, start.x + half, start.y + half);
    cairo_line_to(c, end.x + half, end.y + half);
    cairo_stroke(c);
}

void CairoDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (!prepare())
        return;
    // Rectangles are drawn on the device pixel grid, so that fills, frames and the snapped clip of
    // a view meet without seams at any zoom.
    cairo_t* c = cr.get();
    const auto& t = getCurrentTransform();
    const CRect device = t.transform(rect);
    const auto snap = [](double v) { return std::floor(v + 0.5); };
    const CRect d(snap(device.left), snap(device.top), snap(device.right), snap(device.bottom));
    cairo_save(c);
    cairo_identity_matrix(c);
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        cairo_rectangle(c, d.left, d.top, d.getWidth(), d.getHeight());
        setSourceColor(getFillColor());
        cairo_fill(c);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        // The frame lies inside the rectangle, at least one pixel wide.
        const double scale = std::sqrt(std::abs(t.m11 * t.m22 - t.m12 * t.m21));
        const double width = std::max(1., std::round(getLineWidth() * scale));
        cairo_rectangle(c, d.left + width / 2., d.top + width / 2., d.getWidth() - width,
                        d.getHeight() - width);
        cairo_set_line_width(c, width);
        setSourceColor(getFrameColor());
        cairo_stroke(c);
    }
    cairo_restore(c);
}

void CairoDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    CGraphicsPath path;
    path.addEllipse(rect);
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
        drawGraphicsPath(&path, kPathFilled);
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
        drawGraphicsPath(&path, kPathStroked);
}

void CairoDrawContext::clearRect(const CRect& rect)
{
    if (!prepare())
        return;
    cairo_t* c = cr.get();
    cairo_save(c);
    cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(c, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(c);
    cairo_restore(c);
}

void CairoDrawContext::addPath(const CGraphicsPath& path)
{
    cairo_t* c = cr.get();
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
            const double rad = std::min({e.radius, r.getWidth() / 2., r.getHeight() / 2.});
            cairo_new_sub_path(c);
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
            if (r.getWidth() <= 0 || r.getHeight() <= 0)
                break;
            cairo_save(c);
            const CPoint centre = r.getCenter();
            cairo_translate(c, centre.x, centre.y);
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

void CairoDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode)
{
    if (!path || !prepare())
        return;
    cairo_t* c = cr.get();
    addPath(*path);
    if (mode == kPathStroked)
    {
        applyLineWidth();
        setSourceColor(getFrameColor());
        cairo_stroke(c);
        return;
    }
    cairo_set_fill_rule(c, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    setSourceColor(getFillColor());
    cairo_fill(c);
}

void CairoDrawContext::fillLinearGradient(CGraphicsPath* path, const CGradient& gradient,
                                          const CPoint& startPoint, const CPoint& endPoint, bool evenOdd)
{
    if (!path || !prepare())
        return;
    cairo_t* c = cr.get();
    Cairo::Pattern pattern(cairo_pattern_create_linear(startPoint.x, startPoint.y, endPoint.x, endPoint.y));
    for (const auto& [offset, color] : gradient.getColorStops())
        cairo_pattern_add_color_stop_rgba(pattern.get(), offset, color.normRed(), color.normGreen(),
                                          color.normBlue(), color.normAlpha() * getGlobalAlpha());
    addPath(*path);
    cairo_set_fill_rule(c, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source(c, pattern.get());
    cairo_fill(c);
}

void CairoDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    if (!bitmap || !prepare())
        return;
    auto* image = dynamic_cast<CairoBitmap*>(bitmap->getPlatformBitmap());
    if (!image)
        return;
    cairo_t* c = cr.get();
    cairo_rectangle(c, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(c);
    cairo_set_source_surface(c, image->getSurface(), dest.left - offset.x, dest.top - offset.y);
    // Film strip frames must not bleed into each other when scaled.
    cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_NONE);
    cairo_paint_with_alpha(c, static_cast<double>(alpha) * getGlobalAlpha());
}

void CairoDrawContext::selectFont()
{
    const auto& font = getFont();
    cairo_select_font_face(cr.get(), font.getName().c_str(),
                           (font.getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC
                                                           : CAIRO_FONT_SLANT_NORMAL,
                           (font.getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), font.getSize());
}

void CairoDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign,
                                  bool antialias)
{
    if (text.empty() || !prepare())
        return;
    cairo_t* c = cr.get();
    cairo_rectangle(c, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(c);
    selectFont();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Glyph positions snapped to whole pixels break the spacing of zoomed text.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(c, options);
    cairo_font_options_destroy(options);

    cairo_text_extents_t extents;
    cairo_text_extents(c, text.c_str(), &extents);
    cairo_font_extents_t fontExtents;
    cairo_font_extents(c, &fontExtents);
    double x = rect.left;
    if (hAlign == kCenterText)
        x = rect.left + (rect.getWidth() - extents.x_advance) / 2.;
    else if (hAlign == kRightText)
        x = rect.right - extents.x_advance;
    const double y = rect.top + (rect.getHeight() + fontExtents.ascent - fontExtents.descent) / 2.;
    setSourceColor(getFontColor());
    cairo_move_to(c, x, y);
    cairo_show_text(c, text.c_str());
    if (getFont().getStyle() & kUnderlineFace)
    {
        cairo_set_line_width(c, 1.);
        cairo_move_to(c, x, y + 1.5);
        cairo_line_to(c, x + extents.x_advance, y + 1.5);
        cairo_stroke(c);
    }
}

CCoord CairoDrawContext::getStringWidth(const std::string& text)
{
    cairo_save(cr.get());
    selectFont();
    cairo_text_extents_t extents;
    cairo_text_extents(cr.get(), text.c_str(), &extents);
    cairo_restore(cr.get());
    return extents.x_advance;
}

} // namespace VSTGUI
