// CAnimKnobEx: the toolkit's film-strip knob with its own drag handling, which can also act as a stepped
// switch. As a switch, every redraw first rounds the value down onto one of `stepMaximum` + 1 positions
// (0, 1/stepMaximum, ... 1) and keeps it.
//
// Dragging follows the frame's knob mode: circular (the value follows the pointer's angle) unless the
// mode is linear; Alt swaps the two. Linear drags move the value by the range over 200 pixels (up or
// right raises it), `zoomFactor` times finer with the zoom modifier. A left click with the default-value
// modifier sets the default value.
#pragma once

#include "vstgui.h"

namespace VSTGUI
{

class CAnimKnobEx : public CAnimKnob
{
public:
    CAnimKnobEx(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                CCoord heightOfOneImage, CBitmap* background, const CPoint& offset, bool isSwitch);

    void setStepMaximum(float steps) noexcept { stepMaximum = steps; }
    float getStepMaximum() const noexcept { return stepMaximum; }
    bool isSwitch() const noexcept { return switchKnob; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    struct DragState
    {
        CPoint firstPoint;
        CPoint lastPoint{-1, -1};
        float startValue{0.f};
        float entryValue{0.f};
        CCoord range{kDragRangePx};
        float coef{0.f};
        CButtonState buttons;
        bool linear{false};
    };

    bool switchKnob;
    float stepMaximum{1.f};
    DragState drag;
};

} // namespace VSTGUI
