/*
 * Builds CParamDisplay nodes and serves as the base for text-showing controls such as COptionMenu.
 * applyTo reads each attribute on its own and calls the setter only when the read succeeds, so
 * missing attributes keep the display's defaults. Style flags are gathered into one value and
 * written last.
 */
#include "../controls/cparamdisplay.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{
    kAttrFont,           kAttrFontColor,       kAttrBackColor,       kAttrFrameColor,
    kAttrShadowColor,    kAttrFrameWidth,      kAttrRoundRectRadius, kAttrValuePrecision,
    kAttrTextAlignment,  kAttrTextInset,       kAttrAntialias,       kAttrStyleNoFrame,
    kAttrStyleRoundRect, kAttrStyleShadowText, kAttrStyleNoText,     kAttrStyleNoDraw};

class ParamDisplayCreator : public TypedViewCreator<CParamDisplay>
{
public:
    const char* getViewName() const noexcept override { return kCParamDisplay; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CParamDisplay(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CParamDisplay& display, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        // A font that cannot be read leaves the current font in place.
        if (auto* font = readFont(attributes, kAttrFont, description))
            display.setFont(font);
        // One colour variable serves all four reads; each setter runs only when its own read
        // succeeds.
        CColor color;
        if (readColor(attributes, kAttrFontColor, description, color))
            display.setFontColor(color);
        if (readColor(attributes, kAttrBackColor, description, color))
            display.setBackColor(color);
        if (readColor(attributes, kAttrFrameColor, description, color))
            display.setFrameColor(color);
        if (readColor(attributes, kAttrShadowColor, description, color))
            display.setShadowColor(color);
        // The frame width and the round-rect radius are read as doubles straight from the
        // attributes, with no range check here.
        double number = 0;
        if (attributes.getDoubleAttribute(kAttrFrameWidth, number))
            display.setFrameWidth(number);
        if (attributes.getDoubleAttribute(kAttrRoundRectRadius, number))
            display.setRoundRectRadius(number);
        int32_t precision = 0;
        // The sign is checked before the unsigned cast, so -1 is skipped rather than becoming a
        // huge count; larger values are clamped, e.g. 50 becomes kMaxValuePrecision whenever that
        // is smaller.
        if (attributes.getIntegerAttribute(kAttrValuePrecision, precision) && precision >= 0)
            display.setPrecision(std::min(static_cast<uint32_t>(precision), kMaxValuePrecision));
        // The current alignment is passed both as the default and as the output.
        CHoriTxtAlign align = display.getHoriAlign();
        if (readAlignment(attributes, kAttrTextAlignment, align, align))
            display.setHoriAlign(align);
        // The inset applies only when readPoint succeeds.
        CPoint inset;
        if (readPoint(attributes, kAttrTextInset, inset))
            display.setTextInset(inset);
        bool flag = false;
        if (attributes.getBooleanAttribute(kAttrAntialias, flag))
            display.setAntialias(flag);
        // All five flags are read into a copy of the current style, so bits that no attribute
        // names survive.
        int32_t style = display.getStyle();
        readStyleFlag(attributes, kAttrStyleNoFrame, CParamDisplay::kNoFrame, style);
        readStyleFlag(attributes, kAttrStyleRoundRect, CParamDisplay::kRoundRectStyle, style);
        readStyleFlag(attributes, kAttrStyleShadowText, CParamDisplay::kShadowText, style);
        readStyleFlag(attributes, kAttrStyleNoText, CParamDisplay::kNoTextStyle, style);
        readStyleFlag(attributes, kAttrStyleNoDraw, CParamDisplay::kNoDrawStyle, style);
        // The style is written once, after all five flags are in.
        display.setStyle(style);
    }
};

} // namespace

const IViewCreator& paramDisplayCreator() noexcept
{
    static const ParamDisplayCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
