// Builds views from the view nodes of a UI description's templates.
//
// Each node is offered to the controller in scope first (IController::createView); otherwise the
// factory creates the node's class. The view then takes the attributes of its class and the class's
// bases, bases first; a control then gets its listener and its tag (the listener hears
// controlTagWillChange / controlTagDidChange); a container gets the views of the child nodes; and the
// controller verifies the result. A node with a "template" attribute is built from that template and
// then takes the node's own attributes. A node with a "sub-controller" attribute builds its subtree
// with the sub-controller the controller creates for it, which the node's view then owns.
#pragma once

#include "uidescriptionmodel.h"
#include "uiviewfactory.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class IController;

// What outlasts one build: the controller in scope (the description answers tag and listener
// lookups through it), the templates being built (a template met again inside itself is not built)
// and the depth of views under construction, across nested builds.
struct UIBuildState
{
    std::vector<IController*> controllers;
    std::vector<std::string> templatesInProgress;
    int depth{0};

    IController* controller() const noexcept { return controllers.empty() ? nullptr : controllers.back(); }
};

class UIViewBuilder
{
public:
    UIViewBuilder(const IUIDescription& owner, const UIDescriptionModel& documentModel,
                  const UIViewFactory& viewFactory, UIBuildState& buildState) noexcept
        : description(owner), model(documentModel), factory(viewFactory), state(buildState)
    {
    }

    // The view of template `name` (reference count 1); null when there is no such template, it is
    // being built already, or it cannot be built.
    CView* buildTemplate(const std::string& name);

private:
    CView* buildNode(const UIViewNode& node, bool isTemplateRoot);
    void applyAttributes(std::string_view className, CView* view, const UIAttributes& attributes);
    void addChildren(std::string_view className, CView* view, const UIViewNode& node);

    const IUIDescription& description;
    const UIDescriptionModel& model;
    const UIViewFactory& factory;
    UIBuildState& state;
};

} // namespace VSTGUI
