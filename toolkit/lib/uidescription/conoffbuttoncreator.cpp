/*
 * Builds COnOffButton nodes. create makes a zero-sized button, and applyTo hands the
 * height-of-one-image and sub-pixmap attributes to the shared multi-bitmap helper. Text and value
 * attributes come from the CParamDisplay and CControl chain through the base name.
 */
#include "../controls/cbuttons.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrHeightOfOneImage, kAttrSubPixmaps};

class OnOffButtonCreator : public TypedViewCreator<COnOffButton>
{
public:
    const char* getViewName() const noexcept override { return kCOnOffButton; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new COnOffButton(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(COnOffButton& button, const UIAttributes& attributes, const IUIDescription*) const override
    {
        applyMultiBitmapAttributes(button, attributes);
    }
};

} // namespace

// One creator, built on the first call, serves every on/off button node.
const IViewCreator& onOffButtonCreator() noexcept
{
    static const OnOffButtonCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
