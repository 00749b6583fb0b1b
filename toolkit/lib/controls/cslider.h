// A slider: a handle bitmap moving over a background along one axis. The handle's travel runs from
// `minPos` to `maxPos` pixels (relative to the view); a travel shorter than two pixels means the whole
// view. Styles anchor the minimum: kLeft or kRight for horizontal, kBottom or kTop for vertical.
// A click on the handle drags it; a click beside it moves it there first. The zoom modifier makes
// the drag `zoomFactor` times finer; a left click with the default-value modifier sets the default.
#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

class CSlider : public CControl
{
public:
    CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t minPos, int32_t maxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            int32_t style = kLeft | kHorizontal);

    void setHandle(CBitmap* bitmap)
    {
        handle = bitmap;
        setDirty();
    }
    CBitmap* getHandle() const noexcept { return handle; }
    void setOffsetHandle(const CPoint& point)
    {
        offsetHandle = point;
        setDirty();
    }
    const CPoint& getOffsetHandle() const noexcept { return offsetHandle; }
    void setOffset(const CPoint& point)
    {
        offset = point;
        setDirty();
    }
    const CPoint& getOffset() const noexcept { return offset; }
    void setStyle(int32_t newStyle)
    {
        style = newStyle;
        setDirty();
    }
    int32_t getStyle() const noexcept { return style; }
    void setZoomFactor(float factor) noexcept { zoomFactor = factor; }
    float getZoomFactor() const noexcept { return zoomFactor; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

protected:
    bool isHorizontal() const noexcept { return (style & kVertical) == 0; }
    // Whether the minimum sits at the right (horizontal) or the top (vertical).
    bool isInverse() const noexcept;
    CCoord handleLength() const noexcept;
    // Travel start and length in pixels along the axis, relative to the view.
    CCoord travelStart() const noexcept;
    CCoord travelLength() const noexcept;
    // Position of the handle's leading edge for a normalised value.
    CCoord handlePosition(float normalized) const noexcept;
    float normalizedAt(CCoord axisPosition) const noexcept;

    SharedPointer<CBitmap> handle;
    CPoint offset;
    CPoint offsetHandle;
    int32_t minPos;
    int32_t maxPos;
    int32_t style;
    float zoomFactor{10.f};

private:
    CCoord dragStartPos{0};
    float dragStartValue{0.f};
    CButtonState dragButtons;
};

class CHorizontalSlider : public CSlider
{
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t minPos,
                      int32_t maxPos, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0), int32_t style = kLeft);
    CView* newCopy() const override { return new CHorizontalSlider(*this); }
};

class CVerticalSlider : public CSlider
{
public:
    CVerticalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t minPos,
                    int32_t maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                    int32_t style = kBottom);
    CView* newCopy() const override { return new CVerticalSlider(*this); }
};

} // namespace VSTGUI
