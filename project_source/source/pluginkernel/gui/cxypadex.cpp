#include "cxypadex.h"

namespace VSTGUI
{

CXYPadEx::CXYPadEx(const CRect& viewSize) : CXYPad(viewSize) {}

CMouseEventResult CXYPadEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    onMouseMoved(where, buttons);
    if (!isEditing())
        beginEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
