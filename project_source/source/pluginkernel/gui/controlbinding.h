// ControlBinding: what ties one control tag to the controls showing it. It holds a copy of the
// parameter with that tag (range, taper, list, display settings and the value as the GUI knows it) and
// every live control of the tag, each retained once. A binding outlives its controls: when a page is
// left its controls are detached, and the controls of the page shown again join the same binding.
// GUI thread only.
#pragma once

#include "pluginparameter.h"
#include "vstgui.h"

#include <vector>

namespace VSTGUI
{

class ControlBinding
{
public:
    // `parameter` (may be null: then the binding stands for a plain 0..1 value) is copied.
    ControlBinding(CControl* control, const PluginParameter* parameter);
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    // Retains and appends a control not yet held, and gives it the parameter's default as its default.
    void attachControl(CControl* control);
    // Releases the control and drops it from the list, when it is held.
    void detachControl(CControl* control);

    // Stores `actual` (narrowed to 32 bits) as the value and shows it in every control but `except`.
    // Meters are left to the timer. With no control excepted (a change from outside the GUI), nothing
    // happens while the user holds a control of this tag.
    void refreshControls(double actual, CControl* except);

    const std::vector<SharedPointer<CControl>>& getControls() const noexcept { return controls; }
    bool holds(const CControl* control) const noexcept;

    PluginParameter referenceParameter;
    bool hasReference;

private:
    std::vector<SharedPointer<CControl>> controls;
};

// The normalised form of a parameter's default value (the inverse of its taper mapping).
double normalizedDefault(const PluginParameter& parameter);

} // namespace VSTGUI
