/*
 * Builds CKickButton nodes. create makes a zero-sized button, and applyTo passes only the
 * height-of-one-image and sub-pixmap attributes to the shared multi-bitmap helper. Value and tag
 * attributes come from the CControl creator that is named as the base.
 */
#include "../controls/cbuttons.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrHeightOfOneImage, kAttrSubPixmaps};

class KickButtonCreator : public TypedViewCreator<CKickButton>
{
public:
    const char* getViewName() const noexcept override { return kCKickButton; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CKickButton(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CKickButton& button, const UIAttributes& attributes, const IUIDescription*) const override
    {
        applyMultiBitmapAttributes(button, attributes);
    }
};

} // namespace

// One creator, built on the first call, serves every kick button node.
const IViewCreator& kickButtonCreator() noexcept
{
    static const KickButtonCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
