// A level meter drawn from an "on" bitmap (the view's background) over an "off" bitmap, in `nbLed`
// steps, vertical (rising from the bottom) or horizontal (growing to the right). The shown level
// falls by at most `decreaseStepValue` per redraw.
#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

class CVuMeter : public CControl
{
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed,
             int32_t style = kVertical);

    void setOnBitmap(CBitmap* bitmap) { setBackground(bitmap); }
    CBitmap* getOnBitmap() const noexcept { return getBackground(); }
    void setOffBitmap(CBitmap* bitmap);
    CBitmap* getOffBitmap() const noexcept { return offBitmap; }
    void setNbLed(int32_t count)
    {
        nbLed = count;
        setDirty();
    }
    int32_t getNbLed() const noexcept { return nbLed; }
    void setStyle(int32_t newStyle)
    {
        style = newStyle;
        setDirty();
    }
    int32_t getStyle() const noexcept { return style; }
    void setDecreaseStepValue(float step) noexcept { decreaseValue = step; }
    float getDecreaseStepValue() const noexcept { return decreaseValue; }

    void draw(CDrawContext* context) override;
    void setViewSize(const CRect& newSize, bool invalidate = true) override;
    // The shown level (old value) decays on its own, so drawing does not reset it.
    void setDirty(bool state = true) override;

protected:
    SharedPointer<CBitmap> offBitmap;
    CRect rectOn;
    CRect rectOff;
    int32_t nbLed;
    int32_t style;
    float decreaseValue{0.1f};
};

} // namespace VSTGUI
