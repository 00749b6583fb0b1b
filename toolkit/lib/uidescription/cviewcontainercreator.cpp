/*
 * Builds view containers. create makes an empty container at a zero rect, and applyTo reads only
 * the background colour. Position, size and the other view attributes are read by other creators.
 */
#include "../cviewcontainer.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrBackgroundColor};

class ViewContainerCreator : public TypedViewCreator<CViewContainer>
{
public:
    const char* getViewName() const noexcept override { return kCViewContainer; }
    const char* getBaseViewName() const noexcept override { return kCView; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CViewContainer(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CViewContainer& container, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        CColor color;
        // The setter runs only when readColor succeeds, so an unreadable colour name leaves the
        // container's current background in place.
        if (readColor(attributes, kAttrBackgroundColor, description, color))
            container.setBackgroundColor(color);
    }
};

} // namespace

const IViewCreator& viewContainerCreator() noexcept
{
    static const ViewContainerCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
