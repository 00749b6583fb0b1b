#include "cdrawcontext.h"

namespace VSTGUI
{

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

void CDrawContext::drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines)
{
    for (const auto& [start, end] : lines)
        drawLine(start, end);
}

CGraphicsPath* CDrawContext::createRoundRectGraphicsPath(const CRect& rect, CCoord radius)
{
    auto* path = new CGraphicsPath;
    path->addRoundRect(rect, radius);
    return path;
}

} // namespace VSTGUI
