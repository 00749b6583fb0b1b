/*
 * Applies the shared text look to any CTextLookControl: font, text and frame colours, normal and
 * highlighted gradients, frame width, corner radius and icon-text margin. create answers null, so
 * this creator only sets attributes on views made elsewhere. Each attribute is set only when it is
 * present and its read succeeds; otherwise the control keeps its current value.
 */
#include "../controls/ctextlook.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrFont,       kAttrTextColor,   kAttrTextColorHighlighted,
                            kAttrFrameColor, kAttrGradient,    kAttrGradientHighlighted,
                            kAttrFrameWidth, kAttrRoundRadius, kAttrIconTextMargin};

// The look the text and segment buttons share; a node does not make one by itself. Text alignment
// is left to each of them, as they read a text they do not know differently.
class TextLookCreator : public TypedViewCreator<CTextLookControl>
{
public:
    const char* getViewName() const noexcept override { return kCTextLookControl; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override { return nullptr; }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CTextLookControl& control, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        // A null font from readFont skips the setter and keeps the control's font.
        if (auto* font = readFont(attributes, kAttrFont, description))
            control.setFont(font);
        // One colour is reused for all three reads; a setter runs only after its own read
        // succeeds, so a failed read never passes on the previous colour.
        CColor color;
        if (readColor(attributes, kAttrTextColor, description, color))
            control.setTextColor(color);
        if (readColor(attributes, kAttrTextColorHighlighted, description, color))
            control.setTextColorHighlighted(color);
        if (readColor(attributes, kAttrFrameColor, description, color))
            control.setFrameColor(color);
        // Each gradient read is checked for null separately, so a missing highlighted gradient
        // leaves that slot as it was.
        if (auto* gradient = readGradient(attributes, kAttrGradient, description))
            control.setGradient(gradient);
        if (auto* gradient = readGradient(attributes, kAttrGradientHighlighted, description))
            control.setGradientHighlighted(gradient);
        // One double serves all three numbers, and the typed reader refuses "nan", "inf" and
        // unparsable text. For example, a frame width of "2" and a round radius of "abc" set the
        // width to 2 and leave the radius alone.
        double number = 0;
        if (attributes.getDoubleAttribute(kAttrFrameWidth, number))
            control.setFrameWidth(number);
        if (attributes.getDoubleAttribute(kAttrRoundRadius, number))
            control.setRoundRadius(number);
        if (attributes.getDoubleAttribute(kAttrIconTextMargin, number))
            control.setTextMargin(number);
    }
};

} // namespace

const IViewCreator& textLookCreator() noexcept
{
    static const TextLookCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
