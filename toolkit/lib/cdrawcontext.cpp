#include "cdrawcontext.h"

#include "cbitmap.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{
namespace
{

// The nearest pixel edge.
double snap(double v) noexcept
{
    return std::floor(v + 0.5);
}

CRect snapped(const CRect& r) noexcept
{
    return CRect(snap(r.left), snap(r.top), snap(r.right), snap(r.bottom));
}

} // namespace

CDrawContext::CDrawContext(const CRect& surface) : surfaceRect(surface)
{
    state.clipDevice = surfaceRect;
}

void CDrawContext::setFont(const CFontDesc* font, CCoord size, int32_t style)
{
    if (font)
    {
        state.font.setName(font->getName());
        state.font.setSize(font->getSize());
        state.font.setStyle(font->getStyle());
    }
    if (size > 0)
        state.font.setSize(size);
    if (style >= 0)
        state.font.setStyle(style);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    state.clipDevice = state.transform.transform(clip);
    state.clipDevice.bound(surfaceRect);
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = state.transform.inverse().transform(state.clipDevice);
    return clip;
}

void CDrawContext::resetClipRect()
{
    state.clipDevice = surfaceRect;
}

void CDrawContext::pushTransform(const CGraphicsTransform& transform)
{
    transformStack.push_back(state.transform);
    state.transform = state.transform * transform;
}

void CDrawContext::popTransform()
{
    if (transformStack.empty())
        return;
    state.transform = transformStack.back();
    transformStack.pop_back();
}

void CDrawContext::saveGlobalState()
{
    stateStack.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    if (stateStack.empty())
        return;
    state = stateStack.back();
    stateStack.pop_back();
}

CRect CDrawContext::pixelClip() const noexcept
{
    return snapped(state.clipDevice);
}

// The geometric mean of the transform's two scales, the square root of its determinant: for the
// transforms the toolkit makes (scales alike in both directions, and translations) the scale itself, so
// that the least stroke width and a frame's width in pixels follow the zoom.
double CDrawContext::deviceScale() const noexcept
{
    const auto& t = state.transform;
    return std::sqrt(std::abs(t.m11 * t.m22 - t.m12 * t.m21));
}

CCoord CDrawContext::strokeWidth() const noexcept
{
    const double scale = deviceScale();
    return std::max(state.lineWidth, scale > 0. ? 1. / scale : 1.);
}

CPoint CDrawContext::textOrigin(const CRect& rect, CHoriTxtAlign hAlign, CCoord textWidth, CCoord ascent,
                                CCoord descent) noexcept
{
    double x = rect.left;
    if (hAlign == kCenterText)
        x = rect.left + (rect.getWidth() - textWidth) / 2.;
    else if (hAlign == kRightText)
        x = rect.right - textWidth;
    return CPoint(x, rect.top + (rect.getHeight() + ascent - descent) / 2.);
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    // Odd line widths are centred on pixel centres so that aliased lines cover whole pixels.
    const double half = std::fmod(state.lineWidth, 2.) == 1. ? 0.5 : 0.;
    strokeLine(CPoint(start.x + half, start.y + half), CPoint(end.x + half, end.y + half), strokeWidth());
}

void CDrawContext::drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines)
{
    for (const auto& [start, end] : lines)
        drawLine(start, end);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    // On the device pixel grid, so that fills, frames and the snapped clip of a view meet without seams
    // at any zoom.
    const CRect pixels = snapped(state.transform.transform(rect));
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
        fillPixelRect(pixels, state.fillColor);
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        const double width = std::max(1., std::round(state.lineWidth * deviceScale()));
        const double half = width / 2.;
        strokePixelRect(
            CRect(pixels.left + half, pixels.top + half, pixels.right - half, pixels.bottom - half), width,
            state.frameColor);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    CGraphicsPath path;
    path.addEllipse(rect);
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
        drawGraphicsPath(&path, kPathFilled);
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
        drawGraphicsPath(&path, kPathStroked);
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode)
{
    if (!path)
        return;
    if (mode == kPathStroked)
        strokePath(*path, strokeWidth());
    else
        fillPath(*path, mode == kPathFilledEvenOdd);
}

void CDrawContext::fillLinearGradient(CGraphicsPath* path, const CGradient& gradient,
                                      const CPoint& startPoint, const CPoint& endPoint, bool evenOdd)
{
    if (path)
        fillGradient(*path, gradient, startPoint, endPoint, evenOdd);
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    if (!bitmap)
        return;
    const auto representation = bitmap->representationFor(deviceScale());
    if (representation.image)
        drawImage(*representation.image, representation.scale, dest, offset, alpha);
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign,
                              bool antialias)
{
    if (!text.empty())
        drawText(text, rect, hAlign, antialias);
}

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath(const CRect& rect, CCoord radius)
{
    auto* path = new CGraphicsPath;
    path->addRoundRect(rect, radius);
    return path;
}

} // namespace VSTGUI
