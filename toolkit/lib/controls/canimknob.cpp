/*
 * The film-strip knob's drawing, value mapping and input handling work as follows. draw picks the
 * frame from the normalized value. A press records a DragState, and each move turns the pointer
 * into a value by the chosen mode. That value goes through setValue, which snaps it to the steps,
 * while the unsnapped value stays in the drag state. onMouseDown begins the edit, onMouseMoved
 * acts only while editing and onMouseUp ends it. Keys and a stepped wheel go through moveBySteps,
 * which makes each move its own edit.
 */
#include "canimknob.h"

#include "../cframe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VSTGUI
{

CAnimKnob::CAnimKnob(const CRect& viewSize, IControlListener* knobListener, int32_t knobTag, int32_t pixmaps,
                     CCoord imageHeight, CBitmap* bitmap, const CPoint& bitmapOffset)
    : CControl(viewSize, knobListener, knobTag, bitmap), offset(bitmapOffset)
{
    subPixmaps = pixmaps;
    heightOfOneImage = imageHeight;
}

CAnimKnob::CAnimKnob(const CRect& viewSize, IControlListener* knobListener, int32_t knobTag, CBitmap* bitmap,
                     const CPoint& bitmapOffset)
    : CControl(viewSize, knobListener, knobTag, bitmap), offset(bitmapOffset)
{
    heightOfOneImage = viewSize.getHeight();
    // The frame count is the strip height over the view height, truncated: a 640 px strip in a 32
    // px view gives 20 frames. It is 0 without a bitmap or with a zero-height view.
    subPixmaps =
        (bitmap && heightOfOneImage > 0) ? static_cast<int32_t>(bitmap->getHeight() / heightOfOneImage) : 0;
}

double CAnimKnob::angleOf(const CPoint& point) const
{
    const double dx = point.x - getWidth() / 2.;
    const double dy = point.y - getHeight() / 2.;
    // Screen y grows downwards, so atan2 gives a clockwise angle from 3 o'clock, in -180..180.
    return std::atan2(dy, dx) * 180. / std::numbers::pi;
}

float CAnimKnob::valueFromPoint(const CPoint& point) const
{
    // fmod keeps the sign of its input, so negatives are lifted into 0..360. With start 135, a
    // pointer at 60 degrees gives -75, then 285. That is 15 past the 270 range and 75 short of
    // 360, so it snaps to 270, the maximum.
    double angle = std::fmod(angleOf(point) - startAngleDeg, 360.);
    if (angle < 0)
        angle += 360.;
    if (angle > rangeAngleDeg)
    {
        // In the gap between the ends: snap to the nearer end.
        angle = (angle - rangeAngleDeg) < (360. - angle) ? rangeAngleDeg : 0.;
    }
    // A zero range angle answers the minimum.
    const double normalized = rangeAngleDeg > 0 ? angle / rangeAngleDeg : 0.;
    return vmin + static_cast<float>(normalized) * getRange();
}

void CAnimKnob::draw(CDrawContext* context)
{
    CBitmap* bitmap = getDrawBackground();
    const CCoord frameHeight = frameHeightFor(*this);
    const int32_t frames = frameCountFor(bitmap, frameHeight);
    if (bitmap && frameHeight > 0 && frames > 0)
    {
        CCoord offsetY = 0;
        const float normalized = getValueNormalized();
        // A negative normalized value leaves frame 0.
        if (normalized >= 0.f)
        {
            const float v = inverseBitmap ? 1.f - normalized : normalized;
            // The pixel offset is rounded down to a whole frame: 32 px frames, 20 frames and v =
            // 0.5 give 304, and 304 - 16 = 288, frame 9.
            const auto t = static_cast<int64_t>(std::floor(frameHeight * (frames - 1) * v));
            const auto height = static_cast<int64_t>(frameHeight);
            offsetY = static_cast<CCoord>(height > 0 ? t - (t % height) : 0);
        }
        bitmap->draw(context, size, CPoint(offset.x, offset.y + offsetY));
    }
    setDirty(false);
}

void CAnimKnob::setSteps(float count)
{
    steps = count;
    // Re-running setValue snaps the current value to the new step count.
    setValue(value);
}

void CAnimKnob::setValue(float newValue)
{
    CControl::setValue(newValue);
    if (steps > 0.f)
        value = vmin + std::clamp(std::trunc(steps * getValueNormalized()) / steps, 0.f, 1.f) * getRange();
}

CAnimKnob::DragState::Mode CAnimKnob::dragModeFor(const CButtonState& buttons) const
{
    const int32_t knobMode = getFrameKnobMode();
    const bool alt = (buttons & kAlt) != 0;
    // Without Alt, a non-linear knob mode drags circularly; with Alt, linear mode drags
    // circularly. The relative variant is used only when the frame mode is relative circular and
    // Alt is up.
    if ((knobMode == kLinearMode) == alt)
        return knobMode == kRelativCircularMode ? DragState::kRelativeCircular : DragState::kCircular;
    return DragState::kLinear;
}

CMouseEventResult CAnimKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    beginEdit();
    // A double click returns the knob to its default as the default-value click does.
    if (checkDefaultValue(buttons.isDoubleClick() ? CButtonState(kLButton | kDefaultValueModifier) : buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    drag.firstPoint = where;
    drag.lastPoint = where;
    drag.entryValue = value;
    drag.range = kDragRangePx;
    if (buttons & kZoomModifier)
        drag.range *= zoomFactor;
    // coef is value per pixel: a range of 1 over 200 px gives 0.005; the zoom factor 1.5 makes it
    // 300 px and about 0.0033.
    drag.coef = getRange() / static_cast<float>(drag.range);
    drag.buttons = buttons;
    drag.mode = dragModeFor(buttons);
    drag.startValue = valueFromPoint(where - size.getTopLeft());
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (where == drag.lastPoint)
        return kMouseEventHandled;
    const CPoint previous = drag.lastPoint;
    drag.lastPoint = where;
    switch (drag.mode)
    {
    case DragState::kLinear:
    {
        // Moving right or up raises d, and it is measured from the first point, so the value does
        // not build up rounding error.
        const auto d = static_cast<float>((where.x - drag.firstPoint.x) + (drag.firstPoint.y - where.y));
        if (buttons.getButtonState() != drag.buttons.getButtonState() ||
            buttons.getModifierState() != drag.buttons.getModifierState())
        {
            drag.range = kDragRangePx * ((buttons & kZoomModifier) ? zoomFactor : 1.f);
            const float newCoef = getRange() / static_cast<float>(drag.range);
            // When the buttons or modifiers change mid-drag, entryValue shifts so the value at the
            // current point is kept. With d = 100, 0.005 gives 0.5; the new coef of about 0.0033
            // moves entry to about 0.167, and 0.167 + 100 × 0.0033 is still 0.5.
            drag.entryValue += d * (drag.coef - newCoef);
            drag.coef = newCoef;
            drag.buttons = buttons;
        }
        setValue(drag.entryValue + d * drag.coef);
        bounceValue();
        break;
    }
    case DragState::kCircular:
    {
        float pointed = valueFromPoint(where - size.getTopLeft());
        // A jump of more than half the range means the pointer crossed the gap, so the value pins
        // to the end it came from. startValue is not updated, so the pin holds until the pointer
        // comes back near: from 0.95, pointing at 0.02 gives vmax.
        if (drag.startValue - pointed > getRange() / 2.f)
            pointed = vmax;
        else if (pointed - drag.startValue > getRange() / 2.f)
            pointed = vmin;
        else
            drag.startValue = pointed;
        setValue(pointed);
        break;
    }
    case DragState::kRelativeCircular:
    {
        double delta = angleOf(where - size.getTopLeft()) - angleOf(previous - size.getTopLeft());
        // This unwraps atan2's seam: from 170 to -170 the raw delta of -340 becomes +20.
        if (delta > 180.)
            delta -= 360.;
        else if (delta < -180.)
            delta += 360.;
        if (rangeAngleDeg > 0)
            drag.entryValue += static_cast<float>(delta / rangeAngleDeg) * getRange();
        // Taking the min and max of the ends keeps the clamp valid when vmin is above vmax.
        drag.entryValue = std::clamp(drag.entryValue, std::min(vmin, vmax), std::max(vmin, vmax));
        setValue(drag.entryValue);
        break;
    }
    }
    if (value != oldValue)
        valueChanged();
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CAnimKnob::onMouseUp(CPoint&, const CButtonState&)
{
    endEdit();
    return kMouseEventHandled;
}

int32_t CAnimKnob::onKeyDown(VstKeyCode& keyCode)
{
    // The method answers -1 for keys it does not take and 1 once it has handled one.
    float step = 0.f;
    if (keyCode.virt == VKEY_UP || keyCode.virt == VKEY_RIGHT)
        step = wheelInc;
    else if (keyCode.virt == VKEY_DOWN || keyCode.virt == VKEY_LEFT)
        step = -wheelInc;
    else
        return -1;
    if (steps > 0.f)
        moveBySteps(step > 0.f ? 1 : -1);
    else
        stepValueNormalized((keyCode.modifier & MODIFIER_SHIFT) ? step * 0.1f : step);
    return 1;
}

bool CAnimKnob::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                        const CButtonState& buttons)
{
    if (steps <= 0.f)
        return CControl::onWheel(where, axis, distance, buttons);
    if (!getMouseEnabled())
        return false;
    if (const int32_t notches = takeWheelNotches(distance); notches != 0)
    {
        holdWheelEdit();
        moveBySteps(notches);
    }
    return true;
}

void CAnimKnob::moveBySteps(int32_t count)
{
    // The current step is rounded, and the target is clamped to 0..floor(steps): with 4 steps, 0.5
    // is step 2, and +1 gives 3.
    const float current = std::round(getValueNormalized() * steps);
    const float target = std::clamp(current + static_cast<float>(count), 0.f, std::floor(steps));
    // At an end nothing changes, so no edit is opened and nothing is reported.
    if (target == current)
        return;
    beginEdit();
    // Half a step above the target, which the steps round down to it whatever the float rounding.
    setValueNormalized((target + 0.5f) / steps);
    valueChanged();
    invalid();
    endEdit();
}

} // namespace VSTGUI
