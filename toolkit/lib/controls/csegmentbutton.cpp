/*
 * Implements a control whose value picks one of a list of named segments, laid side by side
 * (horizontal) or stacked (vertical). Adding segments, setting names, changing the style or
 * resizing reruns layoutSegments, which splits the view evenly and caches each segment's rect;
 * drawing and hit-testing read only those cached rects. No separate selected index is stored: it
 * is derived from the normalised value through entryOfNormalized and written back through
 * normalizedOfEntry. Click, wheel and arrow keys all go through selectByUser, which rejects
 * invalid or unchanged targets and wraps a real change in beginEdit, valueChanged and endEdit.
 */
#include "csegmentbutton.h"

#include "../cdrawcontext.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace VSTGUI
{

CSegmentButton::CSegmentButton(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag)
    : CTextLookControl(viewSize, buttonListener, buttonTag, kNormalFontSmall(), 5.)
{
}

void CSegmentButton::addSegment(std::string name)
{
    // Each call relayouts every segment, so adding n segments one by one runs the layout n times.
    segments.push_back({std::move(name)});
    layoutSegments();
}

void CSegmentButton::removeAllSegments()
{
    // No relayout is needed because no segments remain to place.
    segments.clear();
    setDirty();
}

void CSegmentButton::setSegmentNames(const std::string& commaSeparatedNames)
{
    segments.clear();
    // getline on ',' splits the list without trimming: "a, b" yields "a" and " b", "a,,b" yields
    // three segments with an empty middle one, "a,b," yields two, and an empty string yields none.
    std::istringstream stream(commaSeparatedNames);
    for (std::string name; std::getline(stream, name, ',');)
        segments.push_back({name});
    layoutSegments();
}

void CSegmentButton::layoutSegments()
{
    // With no segments the loop below never runs, so the division by a zero count is never
    // reached.
    const auto count = static_cast<CCoord>(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const auto index = static_cast<CCoord>(i);
        CRect r = size;
        if (style == Style::kHorizontal)
        {
            // Only the axis of the style is divided; the other keeps the full view extent.
            // Example: width 300 with 3 segments gives 100 each, so segment 1 spans left+100 to
            // left+200.
            const CCoord width = getWidth() / count;
            r.left = size.left + index * width;
            r.right = r.left + width;
        }
        else
        {
            const CCoord height = getHeight() / count;
            r.top = size.top + index * height;
            r.bottom = r.top + height;
        }
        segments[i].rect = r;
    }
    setDirty();
}

int32_t CSegmentButton::getSelectedSegment() const noexcept
{
    // -1 stands for no selection and matches no segment index in draw or onKeyDown.
    if (segments.empty())
        return -1;
    return entryOfNormalized(getValueNormalized(), segmentCount());
}

void CSegmentButton::setSelectedSegment(int32_t index)
{
    // Out-of-range indices, including any index while the list is empty, are ignored without
    // changing the value.
    if (index < 0 || index >= segmentCount())
        return;
    setValueNormalized(normalizedOfEntry(index, segmentCount()));
    setDirty();
}

int32_t CSegmentButton::segmentCount() const noexcept
{
    return static_cast<int32_t>(segments.size());
}

void CSegmentButton::setStyle(Style newStyle)
{
    style = newStyle;
    layoutSegments();
}

void CSegmentButton::setViewSize(const CRect& newSize, bool invalidate)
{
    // The base class stores the new size first, so layoutSegments divides the new rect rather than
    // the old one.
    CControl::setViewSize(newSize, invalidate);
    layoutSegments();
}

void CSegmentButton::draw(CDrawContext* context)
{
    context->setDrawMode(kAntiAliasing);
    CRect outline = size;
    // The background fill uses an outline inset by half the frame width on each side; with
    // frameWidth 2 it shrinks by 1 pixel per side.
    outline.inset(frameWidth / 2., frameWidth / 2.);
    // owned() hands the path returned by createRoundRectGraphicsPath to the SharedPointer, which
    // releases it when draw returns.
    SharedPointer<CGraphicsPath> outlinePath =
        owned(context->createRoundRectGraphicsPath(outline, roundRadius));
    // Without a normal gradient no background is filled and whatever lies behind shows through.
    if (normalGradient)
        context->fillLinearGradient(outlinePath, *normalGradient, outline.getTopLeft(),
                                    outline.getBottomLeft());
    // Read once before the loop; -1 from an empty list matches no i, so nothing is highlighted.
    const int32_t selected = getSelectedSegment();
    context->setFont(font);
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const Segment& segment = segments[i];
        const bool highlighted = static_cast<int32_t>(i) == selected;
        if (highlighted && highlightedGradient)
        {
            CGraphicsPath path;
            CRect r = segment.rect;
            // The highlight rect is clipped to the inset outline so it stays inside the frame; it
            // is a plain rectangle, so its corners are square.
            r.bound(outline);
            path.addRect(r);
            context->fillLinearGradient(&path, *highlightedGradient, r.getTopLeft(), r.getBottomLeft());
        }
        // A divider is drawn at the leading edge of every segment after the first, rounded to
        // whole pixels: 3 segments give 2 dividers.
        if (i > 0 && frameWidth > 0)
        {
            context->setFrameColor(frameColor);
            context->setLineWidth(frameWidth);
            if (style == Style::kHorizontal)
                context->drawLine(CPoint(std::round(segment.rect.left), size.top),
                                  CPoint(std::round(segment.rect.left), size.bottom));
            else
                context->drawLine(CPoint(size.left, std::round(segment.rect.top)),
                                  CPoint(size.right, std::round(segment.rect.top)));
        }
        CRect textRect = segment.rect;
        // The margin narrows the text area only along x; the text keeps the segment's full height.
        textRect.inset(textMargin, 0);
        context->setFontColor(highlighted ? textColorHighlighted : textColor);
        context->drawString(segment.name, textRect, textAlignment);
    }
    // The outer frame is stroked last so it sits over the fills and dividers, and it uses the
    // uninset view rect.
    if (frameWidth > 0)
    {
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        context->drawRoundRect(size, roundRadius);
    }
    setDirty(false);
}

bool CSegmentButton::selectByUser(int32_t index)
{
    // Returns false, with no edit reported, for -1, for count, and for the segment already
    // selected, so clicking the current segment or stepping past an end changes nothing.
    if (index < 0 || index >= segmentCount() || index == getSelectedSegment())
        return false;
    // The value is set between beginEdit and endEdit, and valueChanged notifies the listener
    // inside that bracket.
    beginEdit();
    setSelectedSegment(index);
    valueChanged();
    endEdit();
    invalid();
    return true;
}

CMouseEventResult CSegmentButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Only the left button selects; other buttons pass the event on.
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        if (segments[i].rect.pointInside(where))
        {
            selectByUser(static_cast<int32_t>(i));
            break;
        }
    }
    // The click is reported handled even when it hits no segment, and no move or up events are
    // requested.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CSegmentButton::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance,
                             const CButtonState&)
{
    if (!getMouseEnabled())
        return false;
    // Target is selected minus notches, clamped to 0..count-1: with 4 segments, a notch count of
    // -2 from segment 1 gives 3, and -5 from segment 1 clamps to 3.
    const int32_t notches = takeWheelNotches(distance);
    // An empty list or zero notches still consumes the event by returning true.
    if (segments.empty() || notches == 0)
        return true;
    const int32_t target = std::clamp(getSelectedSegment() - notches, 0, segmentCount() - 1);
    if (target != getSelectedSegment())
    {
        holdWheelEdit();
        selectByUser(target);
    }
    return true;
}

int32_t CSegmentButton::onKeyDown(VstKeyCode& keyCode)
{
    const bool horizontal = style == Style::kHorizontal;
    // Left/right steps in horizontal style, up/down in vertical; the other pair returns -1 and is
    // left to others. At an end the step asks for -1 or count, which selectByUser rejects.
    if (keyCode.virt == (horizontal ? VKEY_LEFT : VKEY_UP))
        selectByUser(getSelectedSegment() - 1);
    else if (keyCode.virt == (horizontal ? VKEY_RIGHT : VKEY_DOWN))
        selectByUser(getSelectedSegment() + 1);
    else
        return -1;
    // Reports the key handled even when selectByUser refused the step at an end.
    return 1;
}

} // namespace VSTGUI
