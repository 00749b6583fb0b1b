/*
 * Builds text edit views from description nodes. create makes an empty edit at a zero rect, with
 * no listener and tag -1. applyTo then sets the immediate-change flag and the placeholder string,
 * each only when the node carries it. textEditCreator hands out one function-local static
 * instance.
 */
#include "../controls/ctextedit.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrImmediateTextChange, kAttrPlaceholderTitle};

class TextEditCreator : public TypedViewCreator<CTextEdit>
{
public:
    const char* getViewName() const noexcept override { return kCTextEdit; }
    const char* getBaseViewName() const noexcept override { return kCTextLabel; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CTextEdit(CRect(0, 0, 0, 0), nullptr, -1);
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CTextEdit& edit, const UIAttributes& attributes, const IUIDescription*) const override
    {
        bool flag = false;
        // getBooleanAttribute takes only the texts "true" and "false", so any other value leaves
        // the edit's setting as it was.
        if (attributes.getBooleanAttribute(kAttrImmediateTextChange, flag))
            edit.setImmediateTextChange(flag);
        // Null only when the attribute is absent, so a placeholder given as empty text is still
        // applied.
        if (const auto* placeholder = attributes.getAttributeValue(kAttrPlaceholderTitle))
            edit.setPlaceholderString(*placeholder);
    }
};

} // namespace

const IViewCreator& textEditCreator() noexcept
{
    static const TextEditCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
