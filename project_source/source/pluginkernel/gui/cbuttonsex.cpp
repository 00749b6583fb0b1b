#include "cbuttonsex.h"

#include <utility>

namespace VSTGUI
{
namespace
{

bool notifiesPress(int32_t mode) noexcept
{
    return mode == kNotifyPressAndRelease || mode == kNotifyPress;
}

bool notifiesRelease(int32_t mode) noexcept
{
    return mode == kNotifyPressAndRelease || mode == kNotifyRelease;
}

} // namespace

CKickButtonEx::CKickButtonEx(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag,
                             CBitmap* bitmap, const CPoint& bitmapOffset)
    : CKickButton(viewSize, buttonListener, buttonTag, bitmap, bitmapOffset)
{
}

CMouseEventResult CKickButtonEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    value = 1.f;
    beginEdit();
    if (notifiesPress(notificationMode))
    {
        valueChanged();
        if (isDirty())
            invalid();
    }
    CKickButton::onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CKickButtonEx::onMouseUp(CPoint&, const CButtonState&)
{
    value = vmin;
    if (notifiesRelease(notificationMode))
        valueChanged();
    if (isDirty())
        invalid();
    endEdit();
    return kMouseEventHandled;
}

TextButtonEx::TextButtonEx(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag,
                           std::string buttonTitle, Style buttonStyle)
    : CTextButton(viewSize, buttonListener, buttonTag, std::move(buttonTitle), buttonStyle)
{
}

void TextButtonEx::draw(CDrawContext* context)
{
    drawButton(context, value > 0.5f);
    setDirty(false);
}

CMouseEventResult TextButtonEx::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (style == kKickStyle)
    {
        value = 1.f;
        entryState = 1.f;
    }
    else
        entryState = value;
    beginEdit();
    if (style == kKickStyle && notifiesPress(notificationMode))
        valueChanged();
    return onMouseMoved(where, buttons);
}

CMouseEventResult TextButtonEx::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (hitTest(where) && style == kOnOffStyle)
        value = entryState == vmin ? vmax : vmin;
    else
        value = entryState == vmin ? vmin : vmax;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult TextButtonEx::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (style == kKickStyle)
        value = 0.f;
    const float released = value;
    if (released != entryState)
    {
        entryState = released;
        if (style == kOnOffStyle)
            valueChanged();
        else
        {
            value = vmin;
            if (notifiesRelease(notificationMode))
            {
                valueChanged();
                setDirty();
            }
        }
        if (isDirty())
            invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
