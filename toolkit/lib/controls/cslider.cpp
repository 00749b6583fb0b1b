/*
 * Implements a one-axis slider by mapping the normalised value to a handle position in pixels and
 * back. handlePosition and normalizedAt are inverse mappings built on travelStart, travelLength
 * and the inverse flag; draw places the handle with the first, a click beside the handle uses the
 * second. A drag opens with beginEdit in onMouseDown, onMouseMoved turns the pixel distance since
 * the recorded drag start into a value change while editing, and onMouseUp closes the edit. The
 * horizontal and vertical subclasses force the orientation bits of the style.
 */
#include "cslider.h"

#include "../cdrawcontext.h"

#include <algorithm>

namespace VSTGUI
{

CSlider::CSlider(const CRect& viewSize, IControlListener* sliderListener, int32_t sliderTag,
                 int32_t minPosition, int32_t maxPosition, CBitmap* handleBitmap, CBitmap* bitmap,
                 const CPoint& bitmapOffset, int32_t sliderStyle)
    : CControl(viewSize, sliderListener, sliderTag, bitmap), handle(handleBitmap), offset(bitmapOffset),
      minPos(minPosition), maxPos(maxPosition), style(sliderStyle)
{
}

bool CSlider::isInverse() const noexcept
{
    // The inverse bit depends on the axis: kRight for horizontal sliders, kTop for vertical ones.
    return isHorizontal() ? (style & kRight) != 0 : (style & kTop) != 0;
}

CCoord CSlider::handleLength() const noexcept
{
    // A handle bitmap gives its own extent along the axis; otherwise the handle is half the
    // cross-axis size, never under 6 (a vertical slider 40 wide gets 20).
    if (handle)
        return isHorizontal() ? handle->getWidth() : handle->getHeight();
    return std::max<CCoord>(6., (isHorizontal() ? getHeight() : getWidth()) / 2.);
}

CCoord CSlider::travelStart() const noexcept
{
    // minPos is used as the start only when minPos..maxPos spans at least 2 pixels; otherwise
    // travel starts at the view edge.
    return maxPos - minPos >= 2 ? static_cast<CCoord>(minPos) : 0.;
}

CCoord CSlider::travelLength() const noexcept
{
    if (maxPos - minPos >= 2)
        return static_cast<CCoord>(maxPos - minPos);
    // Fallback travel is the view length minus the handle, at least 1 so later divisions never
    // divide by zero. Example: horizontal, 200 wide, 20 high, no bitmap gives handle 10 and travel
    // 190.
    return std::max<CCoord>(1., (isHorizontal() ? getWidth() : getHeight()) - handleLength());
}

CCoord CSlider::handlePosition(float normalized) const noexcept
{
    // Vertical sliders rise from the bottom unless anchored at the top.
    const bool fromStart = isHorizontal() ? !isInverse() : isInverse();
    // Example: vertical, not inverse, value 0.25 gives n 0.75; with start 0 and length 190 the
    // handle edge sits 142.5 px from the top, low in the view.
    const float n = fromStart ? normalized : 1.f - normalized;
    return travelStart() + n * travelLength();
}

float CSlider::normalizedAt(CCoord axisPosition) const noexcept
{
    const bool fromStart = isHorizontal() ? !isInverse() : isInverse();
    // Clamping to 0..1 makes a position before the travel give the minimum and one past it the
    // maximum.
    const auto n = static_cast<float>(std::clamp((axisPosition - travelStart()) / travelLength(), 0., 1.));
    return fromStart ? n : 1.f - n;
}

void CSlider::draw(CDrawContext* context)
{
    // The background bitmap is drawn with offset; with no bitmap and no transparency a grey rect
    // fills the view.
    if (auto* bitmap = getDrawBackground())
        bitmap->draw(context, size, offset);
    else if (!getTransparency())
    {
        context->setFillColor(CColor(60, 60, 60));
        context->drawRect(size, kDrawFilled);
    }
    // The value is clamped so the handle stays inside its travel even if the value lies outside
    // 0..1.
    const CCoord position = handlePosition(std::clamp(getValueNormalized(), 0.f, 1.f));
    const CCoord length = handleLength();
    // The computed rect spans the full cross-axis extent of the view and handleLength along the
    // axis.
    CRect handleRect = isHorizontal()
                           ? CRect(size.left + position, size.top, size.left + position + length, size.bottom)
                           : CRect(size.left, size.top + position, size.right, size.top + position + length);
    handleRect.offset(offsetHandle);
    if (handle)
    {
        // With a bitmap the rect takes the bitmap's size, so its cross-axis extent is the bitmap's
        // rather than the view's.
        handleRect.setSize(handle->getSize());
        handle->draw(context, handleRect);
    }
    else
    {
        context->setFillColor(CColor(220, 220, 220));
        context->drawRect(handleRect, kDrawFilled);
    }
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    // When checkDefaultValue reports true the method returns before beginEdit, so no drag begins.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    const CPoint local = where - size.getTopLeft();
    const CCoord axis = isHorizontal() ? local.x : local.y;
    const CCoord position = handlePosition(std::clamp(getValueNormalized(), 0.f, 1.f));
    // A click outside the handle span jumps first. Example: handle edge at 50, length 10, click at
    // 100 gives normalizedAt(95), centring the handle under the pointer.
    if (axis < position || axis > position + handleLength())
    {
        // A click beside the handle centres it there.
        const float before = value;
        // Listener and redraw are triggered only if the stored value actually differs afterwards.
        setValueNormalized(normalizedAt(axis - handleLength() / 2.));
        if (value != before)
        {
            valueChanged();
            invalid();
        }
    }
    // The drag reference is recorded after any jump, so later moves are measured from the new
    // value.
    dragStartPos = axis;
    dragStartValue = getValueNormalized();
    dragButtons = buttons;
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    const CPoint local = where - size.getTopLeft();
    const CCoord axis = isHorizontal() ? local.x : local.y;
    if ((buttons & kZoomModifier) != (dragButtons & kZoomModifier))
    {
        // Restart the drag from here so the value does not jump when the modifier changes.
        dragStartPos = axis;
        // Only the zoom modifier bit is compared, so other modifier changes do not reset the drag
        // reference.
        dragStartValue = getValueNormalized();
        dragButtons = buttons;
    }
    const bool fromStart = isHorizontal() ? !isInverse() : isInverse();
    // Delta is in normalised units: with travel 190, a 19 px move gives 0.1, or 0.01 with the zoom
    // modifier and zoomFactor 10; it is negated when the axis runs from the end.
    CCoord delta = (axis - dragStartPos) / travelLength();
    if (!fromStart)
        delta = -delta;
    if (buttons & kZoomModifier)
        delta /= zoomFactor;
    const float before = value;
    // Applied to the start value instead of accumulated per move, so rounding errors do not build
    // up during a drag.
    setValueNormalized(dragStartValue + static_cast<float>(delta));
    if (value != before)
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&)
{
    // endEdit runs only for an open edit, yet the event is reported handled either way.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

// kVertical is cleared and kHorizontal set, so the passed style contributes only its other bits,
// such as kLeft or kRight.
CHorizontalSlider::CHorizontalSlider(const CRect& viewSize, IControlListener* sliderListener,
                                     int32_t sliderTag, int32_t minPosition, int32_t maxPosition,
                                     CBitmap* handleBitmap, CBitmap* bitmap, const CPoint& bitmapOffset,
                                     int32_t sliderStyle)
    : CSlider(viewSize, sliderListener, sliderTag, minPosition, maxPosition, handleBitmap, bitmap,
              bitmapOffset, (sliderStyle & ~kVertical) | kHorizontal)
{
}

// Mirrors the horizontal subclass: kHorizontal is cleared and kVertical set.
CVerticalSlider::CVerticalSlider(const CRect& viewSize, IControlListener* sliderListener, int32_t sliderTag,
                                 int32_t minPosition, int32_t maxPosition, CBitmap* handleBitmap,
                                 CBitmap* bitmap, const CPoint& bitmapOffset, int32_t sliderStyle)
    : CSlider(viewSize, sliderListener, sliderTag, minPosition, maxPosition, handleBitmap, bitmap,
              bitmapOffset, (sliderStyle & ~kHorizontal) | kVertical)
{
}

} // namespace VSTGUI
