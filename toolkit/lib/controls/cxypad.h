// A pad whose one value packs an x and a y position, each 0..1 with y growing downward:
// value = round(x * 1000) / 1000 + round(y * 1000) / 10^7, in single precision.
#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

class CXYPad : public CControl
{
public:
    explicit CXYPad(const CRect& size = CRect(0, 0, 0, 0));

    static float calculateValue(float x, float y) noexcept;
    static void calculateXY(float value, float& x, float& y) noexcept;

    void setStopTrackingOnMouseExit(bool state) noexcept { stopTrackingOnMouseExit = state; }
    CCoord getHandleSize() const noexcept;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

protected:
    // Sets the value from a point relative to the pad's top-left corner (handle centre).
    void setValueFromPoint(const CPoint& local);

    bool stopTrackingOnMouseExit{false};
};

} // namespace VSTGUI
