/*
 * Builds text labels: create makes an empty label at a zero rect, and applyTo copies the node's
 * title into it.
 */
#include "../controls/cparamdisplay.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrTitle};

class TextLabelCreator : public TypedViewCreator<CTextLabel>
{
public:
    const char* getViewName() const noexcept override { return kCTextLabel; }
    const char* getBaseViewName() const noexcept override { return kCParamDisplay; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CTextLabel(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CTextLabel& label, const UIAttributes& attributes, const IUIDescription*) const override
    {
        // getAttributeValue is null only when the title is absent, so an empty title still clears
        // the label's text, while a missing one keeps whatever text the label has.
        if (const auto* title = attributes.getAttributeValue(kAttrTitle))
            label.setText(*title);
    }
};

} // namespace

const IViewCreator& textLabelCreator() noexcept
{
    static const TextLabelCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
