/*
 * Passes every control event of one knob group's scope on to the GUI controller. verifyView
 * collects the group's switch and knobs while the description builds the scope, and valueChanged
 * uses them to spread a moved knob's value while linking is on.
 */
#include "knoblinkcontroller.h"

#include "plugingui.h"

#include <algorithm>

namespace VSTGUI
{

void KnobLinkController::valueChanged(CControl* control)
{
    if (!control)
        return;
    if (control == linkSwitch)
    {
        // The switch's own change is also reported, so its parameter stays in step with the link
        // state.
        linkEnabled = control->getValueNormalized() != 0.f;
        parent->valueChanged(control);
        return;
    }
    // A control that verifyView did not collect, or any knob while linking is off, takes only the
    // plain report at the end.
    if (linkEnabled && std::ranges::find(linkedKnobs, control) != linkedKnobs.end())
    {
        const float normalized = control->getValueNormalized();
        for (CAnimKnob* follower : linkedKnobs)
        {
            if (follower == control)
                continue;
            // Setting a value does not report it, so each follower is reported and redrawn here.
            // With knobs A, B and C, moving B to 0.4 sets A and C to 0.4 and reports A, then C,
            // then B.
            follower->setValueNormalized(normalized);
            parent->valueChanged(follower);
            follower->invalid();
        }
    }
    parent->valueChanged(control);
}

void KnobLinkController::controlBeginEdit(CControl* control)
{
    parent->controlBeginEdit(control);
}

void KnobLinkController::controlEndEdit(CControl* control)
{
    parent->controlEndEdit(control);
}

void KnobLinkController::controlTagWillChange(CControl* control)
{
    if (!control)
        return;
    // The listener is swapped to the GUI controller only for the call, so its binding code treats
    // the control as its own. It is then restored, so later edits still pass through the link
    // logic.
    control->setListener(parent);
    parent->controlTagWillChange(control);
    control->setListener(this);
}

void KnobLinkController::controlTagDidChange(CControl* control)
{
    if (!control)
        return;
    control->setListener(parent);
    parent->controlTagDidChange(control);
    control->setListener(this);
}

CView* KnobLinkController::createView(const UIAttributes& attributes, const IUIDescription* description)
{
    return parent->createView(attributes, description);
}

CView* KnobLinkController::verifyView(CView* view, const UIAttributes&, const IUIDescription*)
{
    // The button test comes first, so a text button never joins the linked knobs.
    if (auto* button = dynamic_cast<CTextButton*>(view))
    {
        linkSwitch = button;
        linkEnabled = button->getValueNormalized() != 0.f;
    }
    else if (auto* knob = dynamic_cast<CAnimKnob*>(view))
        linkedKnobs.push_back(knob);
    return view;
}

} // namespace VSTGUI
