/*
 * Turns the view nodes of a parsed template into live views. buildTemplate guards against a
 * template being built inside itself, and buildNode recurses through nodes. Each node is created
 * by the controller in scope or by the factory, then takes its attributes and its children, and
 * the controller may verify it. Depth, the controller stack and the templates in progress live in
 * the shared UIBuildState, so nested builds see one another's state.
 */
#include "uiviewbuilder.h"

#include "../cviewcontainer.h"
#include "icontroller.h"
#include "uidescription.h"

#include <algorithm>
#include <memory>

namespace VSTGUI
{
namespace
{

std::string_view classOf(const UIAttributes& attributes)
{
    const auto* name = attributes.getAttributeValue(UIViewCreator::kAttrClass);
    return name ? std::string_view(*name) : std::string_view();
}

// Counts `levels` levels of views for as long as it lives.
class DepthLevel
{
public:
    // Adds `levels` to the shared counter and takes it off again in the destructor, so every
    // return path restores the depth.
    DepthLevel(int& counter, int levels) noexcept : depth(counter), step(levels) { depth += step; }
    ~DepthLevel() noexcept { depth -= step; }
    DepthLevel(const DepthLevel&) = delete;
    DepthLevel& operator=(const DepthLevel&) = delete;
    bool tooDeep() const noexcept { return depth > kMaxViewDepth; }

private:
    int& depth;
    int step;
};

} // namespace

CView* UIViewBuilder::buildTemplate(const std::string& name)
{
    const auto it = model.templates.find(name);
    auto& inProgress = state.templatesInProgress;
    // Example: if template A references B and B references A, the inner A is found in progress and
    // yields null. The outer A is then built without that child.
    if (it == model.templates.end() ||
        std::find(inProgress.begin(), inProgress.end(), name) != inProgress.end())
        return nullptr;
    inProgress.push_back(name);
    // Passing true makes the root's own "template" attribute count as a plain attribute, not as
    // another reference.
    CView* view = buildNode(it->second, true);
    inProgress.pop_back();
    return view;
}

CView* UIViewBuilder::buildNode(const UIViewNode& node, bool isTemplateRoot)
{
    const UIAttributes& attributes = node.attributes;
    const auto* templateName = attributes.getAttributeValue(UIViewCreator::kAttrTemplate);
    const bool isReference = !isTemplateRoot && templateName && !templateName->empty();
    // A reference is replaced by the root of its template, which counts the level.
    const DepthLevel level(state.depth, isReference ? 0 : 1);
    if (level.tooDeep())
        return nullptr;
    std::unique_ptr<IController> subController;
    // The sub-controller is created by the current controller, so there must be one in scope.
    // Pushing it makes every node below see it as the controller.
    if (const auto* name = attributes.getAttributeValue(UIViewCreator::kAttrSubController);
        name && !name->empty() && state.controller())
        subController.reset(state.controller()->createSubController(name->c_str(), &description));
    if (subController)
        state.controllers.push_back(subController.get());

    CView* view = nullptr;
    if (isReference)
    {
        view = buildTemplate(*templateName);
        if (view)
            applyAttributes(classOf(model.templates.find(*templateName)->second.attributes), view,
                            attributes);
    }
    else
    {
        if (auto* controller = state.controller())
            view = controller->createView(attributes, &description);
        if (!view)
            view = factory.createView(attributes, &description);
        if (view)
        {
            applyAttributes(classOf(attributes), view, attributes);
            addChildren(classOf(attributes), view, node);
            if (auto* controller = state.controller())
                view = controller->verifyView(view, attributes, &description);
        }
    }

    // The sub-controller is popped before returning so siblings see the outer controller. If no
    // view was made, the unique_ptr destroys the sub-controller.
    if (subController)
    {
        state.controllers.pop_back();
        if (view)
            view->adoptController(std::move(subController));
    }
    return view;
}

void UIViewBuilder::applyAttributes(std::string_view className, CView* view, const UIAttributes& attributes)
{
    factory.applyAttributes(className, view, attributes, &description);
    // The tag comes last: its listener loads the control's value, which needs what the classes set.
    auto* control = dynamic_cast<CControl*>(view);
    // The listener and tag come from control-tag only when the view is a CControl.
    if (const auto* tagName =
            control ? attributes.getAttributeValue(UIViewCreator::kAttrControlTag) : nullptr)
    {
        control->setListener(description.getControlListener(tagName->c_str()));
        control->setTag(description.getTagForName(tagName->c_str()));
    }
}

void UIViewBuilder::addChildren(std::string_view className, CView* view, const UIViewNode& node)
{
    auto* container = dynamic_cast<CViewContainer*>(view);
    // Children are added only to containers whose class the factory says builds child nodes.
    // Children that fail to build are skipped.
    if (!container || !factory.buildsChildNodes(className))
        return;
    for (const auto& child : node.children)
    {
        if (CView* childView = buildNode(child, false))
            container->addView(childView);
    }
}

} // namespace VSTGUI
