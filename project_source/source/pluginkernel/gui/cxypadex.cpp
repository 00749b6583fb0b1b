#include "cxypadex.h"

namespace VSTGUI
{

CXYPadEx::CXYPadEx(const CRect& viewSize) : CXYPad(viewSize) {}

CMouseEventResult CXYPadEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    // The press's move is part of the edit, so that the host records it in the same gesture as the drag.
    if (!isEditing())
        beginEdit();
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

} // namespace VSTGUI
