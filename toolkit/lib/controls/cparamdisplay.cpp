/*
 * Implements the text display shared by several controls: a background fill or bitmap, an optional
 * frame, and a value string drawn in the display's font, with an optional shadow offset by one
 * pixel. The string comes from the valueToString callback when that succeeds, otherwise from the
 * value printed with precision decimals. CTextLabel holds a fixed text and marks itself dirty only
 * when that text changes.
 */
#include "cparamdisplay.h"

#include <cstdio>

namespace VSTGUI
{

CParamDisplay::CParamDisplay(const CRect& viewSize, CBitmap* bitmap, int32_t displayStyle)
    : CControl(viewSize, nullptr, -1, bitmap), font(kNormalFontSmall()), style(displayStyle)
{
    // A plain display does not take focus, which reverses the setting made in CControl's
    // constructor.
    setWantsFocus(false);
}

void CParamDisplay::setFont(CFontRef newFont)
{
    // A null font keeps the current font but still marks the view dirty.
    if (newFont)
        font = newFont;
    setDirty();
}

std::string CParamDisplay::getDisplayString() const
{
    std::string text;
    if (valueToString && valueToString(value, text, const_cast<CParamDisplay*>(this)))
        return text;
    char buffer[64];
    // Example: precision 2 and value 0.5 give "0.50". snprintf cuts anything beyond 63 characters.
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(precision), static_cast<double>(value));
    return buffer;
}

void CParamDisplay::drawBack(CDrawContext* context, CBitmap* newBack)
{
    const bool roundRect = (style & kRoundRectStyle) != 0;
    // Background and frame go round the part of the display its containers show: a display reaching past
    // them keeps all four sides of its frame.
    const CRect shown = getVisibleViewSize();
    if (!getTransparency())
    {
        context->setFillColor(backColor);
        if (roundRect)
            context->drawRoundRect(shown, roundRectRadius, kDrawFilled);
        else
            context->drawRect(shown, kDrawFilled);
    }
    // The bitmap is drawn over the whole view size, not only the part its containers show.
    if (auto* bitmap = newBack ? newBack : getDrawBackground())
        bitmap->draw(context, size);
    if (!(style & (kNoFrame | kNoDrawStyle)) && frameWidth > 0)
    {
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        if (roundRect)
            context->drawRoundRect(shown, roundRectRadius);
        else
            context->drawRect(shown, kDrawStroked);
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, const std::string& text)
{
    drawPlatformText(context, text, size);
}

void CParamDisplay::drawPlatformText(CDrawContext* context, const std::string& text, const CRect& rect)
{
    // An empty string draws nothing, not even its shadow.
    if (text.empty() || (style & kNoTextStyle))
        return;
    CRect textRect = rect;
    textRect.inset(textInset.x, textInset.y);
    context->setFont(font);
    if (style & kShadowText)
    {
        CRect shadowRect = textRect;
        shadowRect.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(text, shadowRect, horiAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text, textRect, horiAlign, antialias);
}

void CParamDisplay::draw(CDrawContext* context)
{
    if (!(style & kNoDrawStyle))
    {
        drawBack(context);
        drawPlatformText(context, getDisplayString());
    }
    setDirty(false);
}

CTextLabel::CTextLabel(const CRect& viewSize, std::string labelText, CBitmap* bitmap, int32_t labelStyle)
    : CParamDisplay(viewSize, bitmap, labelStyle), text(std::move(labelText))
{
}

void CTextLabel::setText(const std::string& newText)
{
    // The same text leaves the dirty state untouched, so it causes no redraw.
    if (newText == text)
        return;
    text = newText;
    setDirty();
}

} // namespace VSTGUI
