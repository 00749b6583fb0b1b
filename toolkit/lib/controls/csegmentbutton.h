// A row (or column) of named segments of which one is selected. The value maps the selected index
// onto min..max: index i of n segments is the normalised value i / (n - 1).
#pragma once

#include "../cgradient.h"
#include "ccontrol.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class CSegmentButton : public CControl
{
public:
    enum class Style
    {
        kHorizontal,
        kVertical
    };
    struct Segment
    {
        std::string name;
        CRect rect{};
    };

    CSegmentButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1);

    void addSegment(std::string name);
    void removeAllSegments();
    // Replaces the segments by the names of a comma-separated list.
    void setSegmentNames(const std::string& commaSeparatedNames);
    const std::vector<Segment>& getSegments() const noexcept { return segments; }
    int32_t getSelectedSegment() const noexcept;
    void setSelectedSegment(int32_t index);

    void setStyle(Style newStyle);
    Style getStyle() const noexcept { return style; }
    void setFont(CFontRef newFont);
    void setTextAlignment(CHoriTxtAlign align)
    {
        textAlignment = align;
        setDirty();
    }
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
    void setFrameColor(const CColor& color)
    {
        frameColor = color;
        setDirty();
    }
    void setFrameWidth(CCoord width)
    {
        frameWidth = width;
        setDirty();
    }
    void setRoundRadius(CCoord radius)
    {
        roundRadius = radius;
        setDirty();
    }
    void setGradient(CGradient* gradient)
    {
        normalGradient = gradient;
        setDirty();
    }
    void setGradientHighlighted(CGradient* gradient)
    {
        highlightedGradient = gradient;
        setDirty();
    }
    void setTextMargin(CCoord margin)
    {
        textMargin = margin;
        setDirty();
    }

    void setViewSize(const CRect& newSize, bool invalidate = true) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    void layoutSegments();
    bool selectByUser(int32_t index);

    std::vector<Segment> segments;
    Style style{Style::kHorizontal};
    SharedPointer<CFontDesc> font;
    SharedPointer<CGradient> normalGradient;
    SharedPointer<CGradient> highlightedGradient;
    CColor textColor{kBlackCColor};
    CColor textColorHighlighted{kWhiteCColor};
    CColor frameColor{kBlackCColor};
    CCoord frameWidth{1.};
    CCoord roundRadius{5.};
    CCoord textMargin{0.};
    CHoriTxtAlign textAlignment{kCenterText};
};

} // namespace VSTGUI
