// A knob drawn from a vertical film strip. Dragging follows the frame's knob mode: circular (the
// value follows the pointer's angle), relative circular (the value moves by the angle turned) or
// linear (up or right raises the value, 200 pixels for the whole range; the zoom modifier makes that
// `zoomFactor` times finer). Alt swaps circular and linear. A left click with the default-value
// modifier or a double click sets the default value. With steps, the value only ever takes the positions of
// the steps.
#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

class CAnimKnob : public CControl, public IMultiBitmapControl
{
public:
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
              const CPoint& offset = CPoint(0, 0));

    // Angles in degrees, clockwise from 3 o'clock.
    void setStartAngle(float degrees) noexcept { startAngleDeg = degrees; }
    float getStartAngle() const noexcept { return startAngleDeg; }
    void setRangeAngle(float degrees) noexcept { rangeAngleDeg = degrees; }
    float getRangeAngle() const noexcept { return rangeAngleDeg; }
    void setZoomFactor(float factor) noexcept { zoomFactor = factor; }
    float getZoomFactor() const noexcept { return zoomFactor; }
    void setInverseBitmap(bool state)
    {
        inverseBitmap = state;
        setDirty();
    }
    bool getInverseBitmap() const noexcept { return inverseBitmap; }
    void setBackOffset(const CPoint& point) noexcept { offset = point; }
    const CPoint& getBackOffset() const noexcept { return offset; }
    // Above 0, the value takes only `count` + 1 positions (min, min + range / count, ... max): one set
    // between two is rounded down to the lower. 0, the default, leaves the value continuous.
    void setSteps(float count);
    float getSteps() const noexcept { return steps; }

    // Keeps the value on the steps, wherever it comes from: a drag, a key, the wheel or the host.
    void setValue(float newValue) override;
    // With steps, a notch (or an arrow key) moves one whole step, up raising the value; without, the value
    // moves by the wheel increment.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    // The value at `point` (relative to the view's top-left corner) in circular mode.
    float valueFromPoint(const CPoint& point) const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

    static constexpr CCoord kDragRangePx = 200.;

protected:
    // A drag from the press to the release. Every drag mode computes the value the pointer asks for
    // before the steps round it, so that small moves add up.
    struct DragState
    {
        enum Mode
        {
            kCircular,
            kRelativeCircular,
            kLinear
        };
        CPoint firstPoint;
        CPoint lastPoint{-1, -1};
        // Circular: the last value the pointer's angle gave, to tell a jump across the gap.
        float startValue{0.f};
        // Linear: the value at the first point at the current speed; relative circular: the value
        // turned to so far.
        float entryValue{0.f};
        // Linear: the pixels for the whole range and the value one pixel moves.
        CCoord range{kDragRangePx};
        float coef{0.f};
        CButtonState buttons;
        Mode mode{kCircular};
    };

    // Moves the value `count` steps up (down when negative) as one edit; the ends hold.
    void moveBySteps(int32_t count);
    // How a drag pressed with `buttons` follows the pointer: by the frame's knob mode, Alt swapping
    // circular and linear.
    virtual DragState::Mode dragModeFor(const CButtonState& buttons) const;
    // The angle of `point` (relative to the view's top-left) in degrees, clockwise from 3 o'clock.
    double angleOf(const CPoint& point) const;

    CPoint offset;
    float startAngleDeg{135.f};
    float rangeAngleDeg{270.f};
    float zoomFactor{1.5f};
    bool inverseBitmap{false};
    float steps{0.f};
    DragState drag;
};

} // namespace VSTGUI
