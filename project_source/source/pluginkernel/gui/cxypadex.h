// CXYPadEx: the toolkit's XY pad (one packed value for both axes) that carries a control tag for each
// axis. A pad whose own tag is XY_TRACKPAD is bound to the parameters of its axis tags instead (an axis
// tag of -1 drives nothing). A press opens the edit and moves the handle to the pointer inside it.
#pragma once

#include "vstgui.h"

namespace VSTGUI
{

class CXYPadEx : public CXYPad
{
public:
    explicit CXYPadEx(const CRect& size);

    void setAxisTags(int32_t xTag, int32_t yTag) noexcept
    {
        xAxisTag = xTag;
        yAxisTag = yTag;
    }
    int32_t getXAxisTag() const noexcept { return xAxisTag; }
    int32_t getYAxisTag() const noexcept { return yAxisTag; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

private:
    int32_t xAxisTag{-1};
    int32_t yAxisTag{-1};
};

} // namespace VSTGUI
