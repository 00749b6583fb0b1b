#include "cxypad.h"

#include "../cdrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

CXYPad::CXYPad(const CRect& viewSize) : CControl(viewSize) {}

float CXYPad::calculateValue(float x, float y) noexcept
{
    // Rounds x to thousandths and stores y, also rounded to thousandths, 10^4 times smaller: x
    // 0.25 and y 0.5 give 0.25 + 0.00005 = 0.25005.
    x = std::floor(x * 1000.f + 0.5f) * 0.001f;
    y = std::floor(y * 1000.f + 0.5f) * 0.0000001f;
    return x + y;
}

void CXYPad::calculateXY(float packed, float& x, float& y) noexcept
{
    // The y part adds at most 0.1 to packed * 1000, below the 0.5 rounding step, so x comes back
    // unchanged: 0.25005 gives 250, so 0.25; the remainder 0.00005 * 10^7 = 500 gives y 0.5.
    x = std::floor(packed * 1000.f + 0.5f) * 0.001f;
    y = std::floor((packed - x) * 10000000.f + 0.5f) * 0.001f;
}

CCoord CXYPad::getHandleSize() const noexcept
{
    // A tenth of the smaller side, never below 4: a 200 x 100 pad has a handle of 10.
    return std::max<CCoord>(4., std::min(getWidth(), getHeight()) / 10.);
}

void CXYPad::draw(CDrawContext* context)
{
    if (auto* bitmap = getDrawBackground())
        bitmap->draw(context, size);
    else if (!getTransparency())
    {
        context->setFillColor(CColor(40, 40, 40));
        context->drawRect(size, kDrawFilled);
    }
    float x = 0.f;
    float y = 0.f;
    calculateXY(value, x, y);
    const CCoord handle = getHandleSize();
    // Maps 0..1 onto the width minus the handle, so the handle stays inside: width 200 and handle
    // 10 put the centre 5 in at x 0 and 195 in at x 1.
    const CCoord cx = size.left + handle / 2. + x * (getWidth() - handle);
    const CCoord cy = size.top + handle / 2. + y * (getHeight() - handle);
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(kWhiteCColor);
    context->drawEllipse(CRect(cx - handle / 2., cy - handle / 2., cx + handle / 2., cy + handle / 2.),
                         kDrawFilled);
    setDirty(false);
}

void CXYPad::setValueFromPoint(const CPoint& local)
{
    const CCoord handle = getHandleSize();
    // At least 1 avoids a division by zero when the pad is no larger than its handle.
    const CCoord travelX = std::max<CCoord>(1., getWidth() - handle);
    const CCoord travelY = std::max<CCoord>(1., getHeight() - handle);
    // Inverse of the mapping in draw: x 100 with handle 10 and travel 190 gives 95 / 190 = 0.5.
    const auto x = static_cast<float>(std::clamp((local.x - handle / 2.) / travelX, 0., 1.));
    const auto y = static_cast<float>(std::clamp((local.y - handle / 2.) / travelY, 0., 1.));
    const float before = value;
    value = calculateValue(x, y);
    // The listener hears only real changes, not each pointer move.
    if (value != before)
    {
        valueChanged();
        invalid();
    }
}

CMouseEventResult CXYPad::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The edit opens before the first value is set, so that change belongs to the same edit as the
    // drag.
    beginEdit();
    setValueFromPoint(where - size.getTopLeft());
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Follows the pointer while the left button is held, whether or not an edit is open.
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (stopTrackingOnMouseExit && !hitTest(where))
    {
        if (isEditing())
            endEdit();
        // Leaving the pad with this option closes any open edit and asks for no further move
        // events.
        return kMouseMoveEventHandledButDontNeedMoreEvents;
    }
    setValueFromPoint(where - size.getTopLeft());
    return kMouseEventHandled;
}

CMouseEventResult CXYPad::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CXYPad::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
    // Wheel input is left unhandled.
    return false;
}

} // namespace VSTGUI
