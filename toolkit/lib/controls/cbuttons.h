// Buttons: an on/off switch and a kick (momentary) button drawn from two-frame film strips, and a
// text button drawn with gradients, a rounded frame and a title.
#pragma once

#include "ccontrol.h"
#include "ctextlook.h"

#include <string>

namespace VSTGUI
{

// Frame 0 is off, frame 1 is on. A left click toggles between min and max and reports it.
class COnOffButton : public CControl, public IMultiBitmapControl
{
public:
    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                 CBitmap* background = nullptr);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    // A switch is a list of two entries, off and on: a notch down switches it on, a notch up off
    // (takeWheelNotches), each change reported as a click's; a burst of notches is one edit.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

private:
    void setOn(bool on);
};

// Which of a kick button's press (the maximum) and release (the minimum) its listener hears, and when.
// kNotifyClick, the default: both at a release inside, nothing at a release outside. The others: the
// press as it happens and the release wherever it happens, or only one of the two.
enum ButtonNotification : int32_t
{
    kNotifyPressAndRelease = 0,
    kNotifyRelease = 1,
    kNotifyPress = 2,
    kNotifyClick = 3,
};

// Frame 1 while pressed. The value is max while the pointer is held inside the button, min outside;
// the listener hears the press and the release by the notification mode.
class CKickButton : public CControl, public IMultiBitmapControl
{
public:
    CKickButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                CBitmap* background = nullptr, const CPoint& offset = CPoint(0, 0));

    void setNotificationMode(ButtonNotification mode) noexcept { notification = mode; }
    ButtonNotification getNotificationMode() const noexcept { return notification; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

protected:
    CPoint offset;
    ButtonNotification notification{kNotifyClick};
};

// Its font, colours, frame, gradients, alignment and text margin are the shared text look. In on/off
// style a release inside toggles it. In kick style it is pressed while the pointer is held inside and
// heard by the notification mode as the kick button; in any mode but kNotifyClick it stays pressed
// from the press to the release wherever the pointer goes.
class CTextButton : public CTextLookControl
{
public:
    enum Style
    {
        kKickStyle = 0,
        kOnOffStyle
    };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                std::string title = {}, Style style = kKickStyle);

    void setTitle(std::string newTitle);
    const std::string& getTitle() const noexcept { return title; }
    void setStyle(Style newStyle) noexcept { style = newStyle; }
    Style getStyle() const noexcept { return style; }
    void setNotificationMode(ButtonNotification mode) noexcept { notification = mode; }
    ButtonNotification getNotificationMode() const noexcept { return notification; }
    void setFrameColorHighlighted(const CColor& color)
    {
        frameColorHighlighted = color;
        setDirty();
    }
    const CColor& getFrameColorHighlighted() const noexcept { return frameColorHighlighted; }
    void setIcon(CBitmap* bitmap)
    {
        icon = bitmap;
        setDirty();
    }
    CBitmap* getIcon() const noexcept { return icon; }
    void setIconHighlighted(CBitmap* bitmap)
    {
        iconHighlighted = bitmap;
        setDirty();
    }
    CBitmap* getIconHighlighted() const noexcept { return iconHighlighted; }

    // Highlighted at the maximum value.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

protected:
    // Draws gradient, frame, icon and title, in the highlighted look when `highlighted`.
    void drawButton(CDrawContext* context, bool highlighted);
    // In kick style, any mode but kNotifyClick keeps the button pressed from the press to the release.
    bool holdsFromPress() const noexcept { return style == kKickStyle && notification != kNotifyClick; }

    std::string title;
    Style style;
    ButtonNotification notification{kNotifyClick};
    CColor frameColorHighlighted{kBlackCColor};
    SharedPointer<CBitmap> icon;
    SharedPointer<CBitmap> iconHighlighted;
    float entryState{0.f};
};

} // namespace VSTGUI
