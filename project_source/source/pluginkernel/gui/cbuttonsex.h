// The kick button and the text button with a notification mode: which of the press and the release
// the listener hears. Mode 0 (kNotifyPressAndRelease) tells both, 1 (kNotifyRelease) only the release,
// 2 (kNotifyPress) only the press. A press reports the value 1, a release the minimum. Unlike the
// toolkit's kick button, a release outside the button is reported too.
#pragma once

#include "vstgui.h"

namespace VSTGUI
{

enum ButtonNotification : int32_t
{
    kNotifyPressAndRelease = 0,
    kNotifyRelease = 1,
    kNotifyPress = 2,
};

class CKickButtonEx : public CKickButton
{
public:
    CKickButtonEx(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                  const CPoint& offset);

    void setNotificationMode(int32_t mode) noexcept { notificationMode = mode; }
    int32_t getNotificationMode() const noexcept { return notificationMode; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    int32_t notificationMode{kNotifyPressAndRelease};
};

// In kick style the button stays pressed until the release wherever the pointer goes; in on/off style a
// release inside toggles it. It is drawn highlighted whenever its value is above 0.5.
class TextButtonEx : public CTextButton
{
public:
    TextButtonEx(const CRect& size, IControlListener* listener, int32_t tag, std::string title,
                 Style style = kKickStyle);

    void setNotificationMode(int32_t mode) noexcept { notificationMode = mode; }
    int32_t getNotificationMode() const noexcept { return notificationMode; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    int32_t notificationMode{kNotifyPressAndRelease};
};

} // namespace VSTGUI
