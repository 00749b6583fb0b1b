// The look the text button and the segment button share: font, text colours, frame, round radius,
// text margin and alignment, and the two gradients, with their setters and getters.
#pragma once

#include "../cgradient.h"
#include "ccontrol.h"

namespace VSTGUI
{

class CTextLookControl : public CControl
{
public:
    // An empty font is ignored; the control is marked dirty either way.
    void setFont(CFontRef newFont)
    {
        if (newFont)
            font = newFont;
        setDirty();
    }
    CFontRef getFont() const noexcept { return font; }
    void setTextColor(const CColor& color)
    {
        textColor = color;
        setDirty();
    }
    const CColor& getTextColor() const noexcept { return textColor; }
    void setTextColorHighlighted(const CColor& color)
    {
        textColorHighlighted = color;
        setDirty();
    }
    const CColor& getTextColorHighlighted() const noexcept { return textColorHighlighted; }
    void setGradient(CGradient* gradient)
    {
        normalGradient = gradient;
        setDirty();
    }
    CGradient* getGradient() const noexcept { return normalGradient; }
    void setGradientHighlighted(CGradient* gradient)
    {
        highlightedGradient = gradient;
        setDirty();
    }
    CGradient* getGradientHighlighted() const noexcept { return highlightedGradient; }
    void setFrameColor(const CColor& color)
    {
        frameColor = color;
        setDirty();
    }
    const CColor& getFrameColor() const noexcept { return frameColor; }
    void setFrameWidth(CCoord width)
    {
        frameWidth = width;
        setDirty();
    }
    CCoord getFrameWidth() const noexcept { return frameWidth; }
    void setRoundRadius(CCoord radius)
    {
        roundRadius = radius;
        setDirty();
    }
    CCoord getRoundRadius() const noexcept { return roundRadius; }
    void setTextAlignment(CHoriTxtAlign align)
    {
        textAlignment = align;
        setDirty();
    }
    CHoriTxtAlign getTextAlignment() const noexcept { return textAlignment; }
    void setTextMargin(CCoord margin)
    {
        textMargin = margin;
        setDirty();
    }
    CCoord getTextMargin() const noexcept { return textMargin; }

protected:
    // Light grey gradient, dark grey when highlighted, black text turning white, a black frame.
    CTextLookControl(const CRect& viewSize, IControlListener* controlListener, int32_t controlTag,
                     CFontRef defaultFont, CCoord defaultRoundRadius)
        : CControl(viewSize, controlListener, controlTag), font(defaultFont),
          normalGradient(owned(CGradient::create(0, 1, CColor(220, 220, 220), CColor(180, 180, 180)))),
          highlightedGradient(owned(CGradient::create(0, 1, CColor(90, 90, 90), CColor(50, 50, 50)))),
          roundRadius(defaultRoundRadius)
    {
    }

    SharedPointer<CFontDesc> font;
    SharedPointer<CGradient> normalGradient;
    SharedPointer<CGradient> highlightedGradient;
    CColor textColor{kBlackCColor};
    CColor textColorHighlighted{kWhiteCColor};
    CColor frameColor{kBlackCColor};
    CCoord frameWidth{1.};
    CCoord roundRadius;
    CCoord textMargin{0.};
    CHoriTxtAlign textAlignment{kCenterText};
};

} // namespace VSTGUI
