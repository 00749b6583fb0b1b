// A control that shows text in a frame: the base of labels, text edits and option menus.
#pragma once

#include "../cfont.h"
#include "../cgradient.h"
#include "ccontrol.h"

#include <functional>
#include <string>

namespace VSTGUI
{

// Holds the look of the text: font, colours, frame, corner radius, alignment, inset, style bits
// and digit count.
class CParamDisplay : public CControl
{
public:
    // Each value is a single bit, so styles combine with |; setStyle replaces the whole set.
    enum Style : int32_t
    {
        kShadowText = 1 << 2,
        kNoTextStyle = 1 << 5,
        kNoDrawStyle = 1 << 6,
        kRoundRectStyle = 1 << 8,
        kNoFrame = 1 << 9,
    };
    using ValueToStringFunction =
        std::function<bool(float input, std::string& result, CParamDisplay* display)>;

    // A style of 0 sets none of the bits below.
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);

    void setFont(CFontRef font);
    const SharedPointer<CFontDesc>& getFont() const noexcept { return font; }
    // Each of these style setters stores the value and calls setDirty so the next redraw shows it;
    // none checks whether the value actually changed.
    void setFontColor(const CColor& color)
    {
        fontColor = color;
        setDirty();
    }
    const CColor& getFontColor() const noexcept { return fontColor; }
    void setBackColor(const CColor& color)
    {
        backColor = color;
        setDirty();
    }
    const CColor& getBackColor() const noexcept { return backColor; }
    void setFrameColor(const CColor& color)
    {
        frameColor = color;
        setDirty();
    }
    const CColor& getFrameColor() const noexcept { return frameColor; }
    void setShadowColor(const CColor& color)
    {
        shadowColor = color;
        setDirty();
    }
    const CColor& getShadowColor() const noexcept { return shadowColor; }
    void setFrameWidth(CCoord width)
    {
        frameWidth = width;
        setDirty();
    }
    CCoord getFrameWidth() const noexcept { return frameWidth; }
    void setRoundRectRadius(CCoord radius)
    {
        roundRectRadius = radius;
        setDirty();
    }
    CCoord getRoundRectRadius() const noexcept { return roundRectRadius; }
    void setHoriAlign(CHoriTxtAlign align)
    {
        horiAlign = align;
        setDirty();
    }
    CHoriTxtAlign getHoriAlign() const noexcept { return horiAlign; }
    void setStyle(int32_t newStyle)
    {
        style = newStyle;
        setDirty();
    }
    int32_t getStyle() const noexcept { return style; }
    void setPrecision(uint32_t digits)
    {
        precision = digits;
        setDirty();
    }
    uint32_t getPrecision() const noexcept { return precision; }
    // Unlike the colour setters this does not call setDirty, so the change appears at the next
    // redraw requested for another reason; setTextInset behaves the same.
    void setAntialias(bool state) noexcept { antialias = state; }
    bool getAntialias() const noexcept { return antialias; }
    void setTextInset(const CPoint& inset) noexcept { textInset = inset; }
    const CPoint& getTextInset() const noexcept { return textInset; }
    // Takes the function by value and moves it in, so a temporary or a moved one is not copied
    // again.
    void setValueToStringFunction(ValueToStringFunction function) { valueToString = std::move(function); }

    void draw(CDrawContext* context) override;
    // The text shown; a display shows its value with the precision.
    virtual std::string getDisplayString() const;

protected:
    // The bitmap argument defaults to null.
    void drawBack(CDrawContext* context, CBitmap* newBack = nullptr);
    void drawPlatformText(CDrawContext* context, const std::string& text);
    // Same as the overload above but with an explicit rect to draw into.
    void drawPlatformText(CDrawContext* context, const std::string& text, const CRect& rect);

    SharedPointer<CFontDesc> font;
    // Defaults: white text on black, a black 1 px frame with 6 px corners, red shadow, centred.
    CColor fontColor{kWhiteCColor};
    CColor backColor{kBlackCColor};
    CColor frameColor{kBlackCColor};
    CColor shadowColor{kRedCColor};
    CCoord frameWidth{1.};
    CCoord roundRectRadius{6.};
    CPoint textInset{0, 0};
    CHoriTxtAlign horiAlign{kCenterText};
    // No default here; the constructor takes it as a parameter.
    int32_t style;
    // Two digits by default.
    uint32_t precision{2};
    bool antialias{true};
    ValueToStringFunction valueToString;
};

// A display of a fixed text.
class CTextLabel : public CParamDisplay
{
public:
    CTextLabel(const CRect& size, std::string text = {}, CBitmap* background = nullptr, int32_t style = 0);

    virtual void setText(const std::string& text);
    const std::string& getText() const noexcept { return text; }
    // Returns the stored text unchanged, so value and precision play no part in what a label
    // shows.
    std::string getDisplayString() const override { return text; }

private:
    std::string text;
};

} // namespace VSTGUI
