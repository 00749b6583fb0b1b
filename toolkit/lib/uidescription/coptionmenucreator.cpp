/*
 * Builds COptionMenu nodes. create makes an empty, zero-sized menu. applyTo folds the popup and
 * check attributes into the menu's style bits and writes the style back once. Fonts, colours and
 * values come from the CParamDisplay creator named as the base.
 */
#include "../controls/coptionmenu.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrMenuPopupStyle, kAttrMenuCheckStyle};

class OptionMenuCreator : public TypedViewCreator<COptionMenu>
{
public:
    const char* getViewName() const noexcept override { return kCOptionMenu; }
    const char* getBaseViewName() const noexcept override { return kCParamDisplay; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new COptionMenu(CRect(0, 0, 0, 0), nullptr, -1);
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(COptionMenu& menu, const UIAttributes& attributes, const IUIDescription*) const override
    {
        // Reading from the menu's current style keeps every bit that neither attribute covers.
        int32_t style = menu.getStyle();
        readStyleFlag(attributes, kAttrMenuPopupStyle, COptionMenu::kPopupStyle, style);
        readStyleFlag(attributes, kAttrMenuCheckStyle, COptionMenu::kCheckStyle, style);
        // Both flags are collected first, so the menu gets one setStyle call.
        menu.setStyle(style);
    }
};

} // namespace

const IViewCreator& optionMenuCreator() noexcept
{
    static const OptionMenuCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
