#include "canimknobex.h"

#include <cmath>

namespace VSTGUI
{

CAnimKnobEx::CAnimKnobEx(const CRect& viewSize, IControlListener* knobListener, int32_t knobTag,
                         int32_t pixmaps, CCoord imageHeight, CBitmap* bitmap, const CPoint& bitmapOffset,
                         bool isSwitch)
    : CAnimKnob(viewSize, knobListener, knobTag, pixmaps, imageHeight, bitmap, bitmapOffset),
      switchKnob(isSwitch)
{
}

void CAnimKnobEx::draw(CDrawContext* context)
{
    if (switchKnob && getDrawBackground() && stepMaximum > 0.f)
        setValueNormalized(std::trunc(stepMaximum * getValueNormalized()) / stepMaximum);
    CAnimKnob::draw(context);
}

CMouseEventResult CAnimKnobEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    beginEdit();
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    drag.firstPoint = where;
    drag.lastPoint = CPoint(-1, -1);
    drag.startValue = oldValue;
    drag.entryValue = value;
    drag.range = kDragRangePx;
    drag.coef = getRange() / static_cast<float>(drag.range);
    drag.buttons = buttons;
    drag.linear = false;

    const bool linearMode = getFrameKnobMode() == kLinearMode;
    const bool alt = (buttons & kAlt) != 0;
    if (linearMode == alt)
    {
        drag.startValue = valueFromPoint(where - size.getTopLeft());
        drag.lastPoint = where;
    }
    else
    {
        if (buttons & kZoomModifier)
            drag.range *= zoomFactor;
        drag.lastPoint = where;
        drag.linear = true;
        drag.coef = getRange() / static_cast<float>(drag.range);
    }
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnobEx::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (where == drag.lastPoint)
        return kMouseEventHandled;
    drag.lastPoint = where;
    if (drag.linear)
    {
        const auto d = static_cast<float>((where.x - drag.firstPoint.x) + (drag.firstPoint.y - where.y));
        if (buttons != drag.buttons)
        {
            drag.range = kDragRangePx * ((buttons & kZoomModifier) ? zoomFactor : 1.f);
            const float coef = getRange() / static_cast<float>(drag.range);
            drag.entryValue += d * (drag.coef - coef);
            drag.coef = coef;
            drag.buttons = buttons;
        }
        value = drag.entryValue + d * drag.coef;
        bounceValue();
    }
    else
    {
        value = valueFromPoint(where - size.getTopLeft());
        if (drag.startValue - value > getRange() / 2.f)
            value = vmax;
        else if (value - drag.startValue > getRange() / 2.f)
            value = vmin;
        else
            drag.startValue = value;
    }
    if (value != oldValue)
        valueChanged();
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnobEx::onMouseUp(CPoint&, const CButtonState&)
{
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
