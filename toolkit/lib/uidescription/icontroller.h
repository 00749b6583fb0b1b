// The controller a UI description offers every node to while it builds views.
#pragma once

#include "../controls/ccontrol.h"
#include "uiattributes.h"

namespace VSTGUI
{

class IUIDescription;

class IController : public IControlListener
{
public:
    // Answers the tag for a control-tag name; `registeredTag` is the description's own (-1 if none).
    virtual int32_t getTagForName(UTF8StringPtr, int32_t registeredTag) const { return registeredTag; }
    // The listener for controls with this control-tag name.
    virtual IControlListener* getControlListener(UTF8StringPtr) { return this; }
    // A view for the node, or null to let the description create the node's class.
    virtual CView* createView(const UIAttributes&, const IUIDescription*) { return nullptr; }
    // Called once the node's view has its attributes (and children); answers the view to use.
    virtual CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*) { return view; }
    // A controller for the subtree of a node with a "sub-controller" attribute, or null. The view of
    // that node owns it and deletes it with itself.
    virtual IController* createSubController(UTF8StringPtr, const IUIDescription*) { return nullptr; }
};

} // namespace VSTGUI
