/*
 * Builds CTextButton nodes. create makes a zero-sized button. applyTo sets the title, highlighted
 * frame colour, alignment, icons and kick style, each only when its attribute is present. Fonts
 * and colours shared with other text controls come from the CTextLookControl creator named as the
 * base.
 */
#include "../controls/cbuttons.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrTitle, kAttrFrameColorHighlighted, kAttrTextAlignment,
                            kAttrIcon,  kAttrIconHighlighted,       kAttrKickStyle};

class TextButtonCreator : public TypedViewCreator<CTextButton>
{
public:
    const char* getViewName() const noexcept override { return kCTextButton; }
    const char* getBaseViewName() const noexcept override { return kCTextLookControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CTextButton(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CTextButton& button, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        // The title string is passed on as it stands.
        if (const auto* title = attributes.getAttributeValue(kAttrTitle))
            button.setTitle(*title);
        CColor color;
        // The highlighted frame colour is set only when readColor succeeds.
        if (readColor(attributes, kAttrFrameColorHighlighted, description, color))
            button.setFrameColorHighlighted(color);
        // The button's current alignment serves as the default, so an unreadable value keeps it.
        CHoriTxtAlign align = button.getTextAlignment();
        if (readAlignment(attributes, kAttrTextAlignment, align, align))
            button.setTextAlignment(align);
        // A present icon attribute always reaches setIcon, even when readBitmap cannot supply a
        // bitmap.
        if (attributes.hasAttribute(kAttrIcon))
            button.setIcon(readBitmap(attributes, kAttrIcon, description));
        if (attributes.hasAttribute(kAttrIconHighlighted))
            button.setIconHighlighted(readBitmap(attributes, kAttrIconHighlighted, description));
        bool kick = false;
        // true selects kKickStyle and an explicit false selects kOnOffStyle; without the attribute
        // the style stays as it is.
        if (attributes.getBooleanAttribute(kAttrKickStyle, kick))
            button.setStyle(kick ? CTextButton::kKickStyle : CTextButton::kOnOffStyle);
    }
};

} // namespace

const IViewCreator& textButtonCreator() noexcept
{
    static const TextButtonCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
