/*
 * Both buttons report press and release from construction on, and the text button is drawn from
 * its value alone.
 */
#include "cbuttonsex.h"

#include <utility>

namespace VSTGUI
{

CKickButtonEx::CKickButtonEx(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag,
                             CBitmap* bitmap, const CPoint& bitmapOffset)
    : CKickButton(viewSize, buttonListener, buttonTag, bitmap, bitmapOffset)
{
    notification = kNotifyPressAndRelease;
}

TextButtonEx::TextButtonEx(const CRect& viewSize, IControlListener* buttonListener, int32_t buttonTag,
                           std::string buttonTitle, Style buttonStyle)
    : CTextButton(viewSize, buttonListener, buttonTag, std::move(buttonTitle), buttonStyle)
{
    notification = kNotifyPressAndRelease;
}

void TextButtonEx::draw(CDrawContext* context)
{
    // Highlight follows the value rather than the pointer's state, then the dirty flag is cleared
    // once drawn.
    drawButton(context, value > 0.5f);
    setDirty(false);
}

} // namespace VSTGUI
