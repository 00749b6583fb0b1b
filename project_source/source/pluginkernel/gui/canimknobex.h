// CAnimKnobEx: the toolkit's film-strip knob, which can also act as a stepped switch. As a switch its
// value only takes `stepMaximum` + 1 positions (0, 1/stepMaximum, ... 1): one set between two, by a
// drag or by the host, is rounded down to the lower.
#pragma once

#include "vstgui.h"

namespace VSTGUI
{

class CAnimKnobEx : public CAnimKnob
{
public:
    CAnimKnobEx(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                CCoord heightOfOneImage, CBitmap* background, const CPoint& offset, bool isSwitch);

    void setStepMaximum(float count);
    float getStepMaximum() const noexcept { return stepMaximum; }
    bool isSwitch() const noexcept { return switchKnob; }

private:
    bool switchKnob;
    float stepMaximum{1.f};
};

} // namespace VSTGUI
