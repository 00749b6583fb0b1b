/*
 * Provides the creator that makes UIViewSwitchContainer views from description nodes. It is
 * registered under kUIViewSwitchContainer with kCViewContainer as its base. One static instance is
 * handed out.
 */
#include "../uiviewswitchcontainer.h"
#include "uidescription.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

// These are only the attributes this class adds; its bases' attributes come from their own
// creators.
constexpr std::array kNames{kAttrTemplateNames, kAttrTemplateSwitchControl, kAttrAnimationTime};

// The container builds its pages from the description's templates itself, so the builder leaves
// the node's children alone.
class ViewSwitchContainerCreator : public TypedViewCreator<UIViewSwitchContainer>
{
public:
    const char* getViewName() const noexcept override { return kUIViewSwitchContainer; }
    const char* getBaseViewName() const noexcept override { return kCViewContainer; }
    CView* create(const UIAttributes&, const IUIDescription* description) const override
    {
        // Starts with a zero rectangle; its size is not set here.
        auto* container = new UIViewSwitchContainer(CRect(0, 0, 0, 0));
        // Without a description there is no controller either, and the container cannot build
        // pages.
        container->setDescription(description, description ? description->getController() : nullptr);
        return container;
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }
    bool buildsChildNodes() const noexcept override { return false; }

protected:
    void applyTo(UIViewSwitchContainer& container, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        if (const auto* names = attributes.getAttributeValue(kAttrTemplateNames))
            container.setTemplateNames(*names);
        // The tag name is looked up through the description. Without a description, the tag keeps
        // its previous value, -1 on a new container.
        if (const auto* tagName = attributes.getAttributeValue(kAttrTemplateSwitchControl);
            tagName && description)
            container.setTemplateSwitchControlTag(description->getTagForName(tagName->c_str()));
        int32_t ms = 0;
        // A missing, unreadable or negative time leaves the animation time unchanged.
        if (attributes.getIntegerAttribute(kAttrAnimationTime, ms) && ms >= 0)
            container.setAnimationTime(static_cast<uint32_t>(ms));
    }
};

} // namespace

const IViewCreator& viewSwitchContainerCreator() noexcept
{
    // A single static instance lives until the program ends, so it outlives any registration of
    // it.
    static const ViewSwitchContainerCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
