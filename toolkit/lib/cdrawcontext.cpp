#include "cdrawcontext.h"

#include "cbitmap.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{
namespace
{

// The nearest pixel edge. A coordinate within a millionth of a pixel below a half goes up like the half:
// a transform and its inverse round, and a clip and the rectangle it was made from must snap alike.
double snap(double v) noexcept
{
    return std::floor(v + 0.5 + 1e-6);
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

CRect CDrawContext::devicePixels(const CRect& rect) const noexcept
{
    return snapped(state.transform.transform(rect));
}

CDrawContext::PixelFrame CDrawContext::pixelFrame(const CRect& rect) const noexcept
{
    CRect pixels = devicePixels(rect);
    // A window a pixel shorter than the zoomed design (a host that truncates its size) would otherwise
    // lose the frames along its edge.
    pixels.bound(surfaceRect);
    const double width = std::max(1., std::round(state.lineWidth * deviceScale()));
    const double half = width / 2.;
    return {CRect(pixels.left + half, pixels.top + half, pixels.right - half, pixels.bottom - half), width,
            pixels.getWidth() > 0 && pixels.getHeight() > 0};
}

CPoint CDrawContext::textOrigin(const CRect& rect, CHoriTxtAlign hAlign, CCoord textWidth, CCoord ascent,
                                CCoord descent) const noexcept
{
    // Aligned in the rectangle as it lies on the pixel grid, where its frame and background are drawn, so
    // that a centred text keeps as much room to either side of its frame at any zoom.
    const CRect pixels = devicePixels(rect);
    const double scale = deviceScale();
    const double width = textWidth * scale;
    double x = pixels.left;
    if (hAlign == kCenterText)
        x = pixels.left + (pixels.getWidth() - width) / 2.;
    else if (hAlign == kRightText)
        x = pixels.right - width;
    const double baseline = pixels.top + (pixels.getHeight() + (ascent - descent) * scale) / 2.;
    return state.transform.inverse().transform(CPoint(x, snap(baseline)));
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
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
        fillPixelRect(devicePixels(rect), state.fillColor);
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        const auto [centreLine, width, shows] = pixelFrame(rect);
        if (shows)
            strokePixelRect(centreLine, width, state.frameColor);
    }
}

void CDrawContext::drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style)
{
    const CGraphicsTransform toCurrent = state.transform.inverse();
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        CGraphicsPath path;
        path.addRoundRect(toCurrent.transform(devicePixels(rect)), radius);
        fillPath(path, false);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        const auto [centreLine, width, shows] = pixelFrame(rect);
        if (!shows)
            return;
        CGraphicsPath path;
        path.addRoundRect(toCurrent.transform(centreLine), radius);
        const double scale = deviceScale();
        strokePath(path, scale > 0. ? width / scale : width);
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
