/*
 * Three button types share one pattern of editing and notifying. COnOffButton turns a click,
 * Return or Space, or a wheel notch into setOn, which writes min or max and reports it inside its
 * own edit. CKickButton and CTextButton follow a press: onMouseDown begins the edit, onMouseMoved
 * acts only while editing and sets the value by whether the pointer hits the button, and onMouseUp
 * reports by the notification mode and ends the edit. The two helpers below map a mode to whether
 * the press or the release is heard as it happens.
 */
#include "cbuttons.h"

#include "../cdrawcontext.h"

namespace VSTGUI
{
namespace
{

// This is false for kNotifyClick and kNotifyRelease.
bool notifiesPress(ButtonNotification mode) noexcept
{
    return mode == kNotifyPressAndRelease || mode == kNotifyPress;
}

bool notifiesRelease(ButtonNotification mode) noexcept
{
    return mode == kNotifyPressAndRelease || mode == kNotifyRelease;
}

} // namespace

COnOffButton::COnOffButton(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag,
                           CBitmap* bitmap)
    : CControl(viewSize, buttonListener, buttonTag, bitmap)
{
    heightOfOneImage = viewSize.getHeight();
    subPixmaps = 2;
}

void COnOffButton::draw(CDrawContext* context)
{
    if (auto* bitmap = getDrawBackground())
    {
        // Above half the range the strip is shifted one frame down, showing the on frame.
        const CCoord offsetY = getValueNormalized() > 0.5f ? frameHeightFor(*this) : 0.;
        bitmap->draw(context, size, CPoint(0, offsetY));
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // A press toggles at once and asks for no move or up events, so dragging away does not cancel
    // it.
    setOn(getValueNormalized() <= 0.5f);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COnOffButton::setOn(bool on)
{
    beginEdit();
    value = on ? vmax : vmin;
    invalid();
    valueChanged();
    endEdit();
}

bool COnOffButton::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState&)
{
    if (!getMouseEnabled())
        return false;
    const int32_t notches = takeWheelNotches(distance);
    const bool isOn = getValueNormalized() > 0.5f;
    // Only a notch that changes the state acts. When off, a negative count switches the button on;
    // a notch toward the current state is still consumed, and the method answers true.
    if (notches != 0 && (notches < 0) != isOn)
    {
        holdWheelEdit();
        setOn(notches < 0);
    }
    return true;
}

int32_t COnOffButton::onKeyDown(VstKeyCode& keyCode)
{
    if (keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_SPACE)
        return -1;
    CPoint where;
    // The key reuses the click path, so it toggles and reports exactly as a click does.
    onMouseDown(where, kLButton);
    return 1;
}

CKickButton::CKickButton(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag,
                         CBitmap* bitmap, const CPoint& bitmapOffset)
    : CControl(viewSize, buttonListener, buttonTag, bitmap), offset(bitmapOffset)
{
    heightOfOneImage = viewSize.getHeight();
    subPixmaps = 2;
}

void CKickButton::draw(CDrawContext* context)
{
    if (auto* bitmap = getDrawBackground())
    {
        // Frame 1 shows only at exactly vmax.
        const CCoord offsetY = value == vmax ? frameHeightFor(*this) : 0.;
        bitmap->draw(context, size, CPoint(offset.x, offset.y + offsetY));
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    if (notifiesPress(notification))
    {
        value = vmax;
        valueChanged();
    }
    // This sets the pressed look from whether the press point hits the button.
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // Moving out and back in changes only the look; nothing is reported here.
    value = hitTest(where) ? vmax : vmin;
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // In click mode a release inside reports vmax and then vmin, while a release outside reports
    // nothing.
    const bool clicked = notification == kNotifyClick && value == vmax;
    if (clicked)
        valueChanged();
    value = vmin;
    // The release modes report vmin wherever the release happens.
    if (clicked || notifiesRelease(notification))
        valueChanged();
    if (isDirty())
        invalid();
    endEdit();
    return kMouseEventHandled;
}

CTextButton::CTextButton(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag,
                         std::string buttonTitle, Style buttonStyle)
    : CTextLookControl(viewSize, buttonListener, buttonTag, kSystemFont(), 6.), title(std::move(buttonTitle)),
      style(buttonStyle)
{
}

void CTextButton::setTitle(std::string newTitle)
{
    title = std::move(newTitle);
    setDirty();
}

void CTextButton::drawButton(CDrawContext* context, bool highlighted)
{
    context->setDrawMode(kAntiAliasing);
    CRect r = size;
    // The inset is half the frame width, so a stroke centred on the path stays inside the view.
    r.inset(frameWidth / 2., frameWidth / 2.);
    SharedPointer<CGraphicsPath> path = owned(context->createRoundRectGraphicsPath(r, roundRadius));
    if (CGradient* gradient = highlighted ? highlightedGradient.get() : normalGradient.get())
        context->fillLinearGradient(path, *gradient, r.getTopLeft(), r.getBottomLeft());
    if (frameWidth > 0)
    {
        context->setLineWidth(frameWidth);
        context->setFrameColor(highlighted ? frameColorHighlighted : frameColor);
        context->drawGraphicsPath(path, CDrawContext::kPathStroked);
    }
    CRect textRect = size;
    // When one icon is missing, the other is used in both looks.
    CBitmap* shownIcon = highlighted ? (iconHighlighted ? iconHighlighted.get() : icon.get())
                                     : (icon ? icon.get() : iconHighlighted.get());
    if (shownIcon)
    {
        const CPoint iconSize = shownIcon->getSize();
        CRect iconRect(
            CPoint(size.left + textMargin + frameWidth, size.top + (getHeight() - iconSize.y) / 2.),
            iconSize);
        shownIcon->draw(context, iconRect);
        // The icon sits textMargin plus frameWidth in from the left, and the title starts
        // textMargin after it, whatever the alignment.
        textRect.left = iconRect.right + textMargin;
    }
    else if (textAlignment == kLeftText)
        textRect.left += textMargin;
    else if (textAlignment == kRightText)
        textRect.right -= textMargin;
    context->setFont(font);
    context->setFontColor(highlighted ? textColorHighlighted : textColor);
    context->drawString(title, textRect, textAlignment);
}

void CTextButton::draw(CDrawContext* context)
{
    drawButton(context, value == vmax);
    setDirty(false);
}

CMouseEventResult CTextButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // entryState is the value at the press and the value restored when the pointer leaves; in hold
    // modes it becomes vmax, so leaving keeps the button pressed.
    entryState = value;
    beginEdit();
    if (holdsFromPress())
    {
        value = vmax;
        entryState = vmax;
        if (notifiesPress(notification))
            valueChanged();
    }
    return onMouseMoved(where, buttons);
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (hitTest(where))
        value = style == kOnOffStyle ? (entryState == vmin ? vmax : vmin) : vmax;
    else
        value = entryState;
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    // Hold modes always end at vmin and report the release only if the mode hears it.
    if (holdsFromPress())
    {
        value = vmin;
        if (notifiesRelease(notification))
            valueChanged();
        invalid();
    }
    else if (value != entryState)
    {
        valueChanged();
        if (style == kKickStyle)
        {
            value = vmin;
            valueChanged();
        }
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
