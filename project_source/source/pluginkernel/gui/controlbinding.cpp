/*
 * Keeps a tag's controls showing the value held in the binding's parameter copy. Controls join and
 * leave by pointer, each taking the parameter's normalised default as it joins. refreshControls
 * stores a new value in the copy and writes it to each control in the form that control shows: a
 * label's text, a menu's list and index, a pad's axis or a normalised value. It then notifies
 * followers.
 */
#include "controlbinding.h"

#include "cxypadex.h"

#include <algorithm>

namespace VSTGUI
{
namespace
{

PluginParameter copyOrDefault(const PluginParameter* parameter)
{
    // With no parameter a default-constructed one is kept, and hasReference stays false so no
    // default is given to controls.
    return parameter ? PluginParameter(*parameter) : PluginParameter();
}

void showListIn(COptionMenu& menu, const PluginParameter& parameter)
{
    // The list is rebuilt on every refresh, so the menu shows the copy's entries as they stand
    // before the control value selects one.
    menu.removeAllEntry();
    for (const auto& entry : parameter.stringList)
        menu.addEntry(entry);
    menu.setValue(static_cast<float>(parameter.getControlValue()));
}

// A pad shows one axis of each of its two parameters: the binding's parameter replaces its axis.
void showAxisIn(CXYPadEx& pad, const PluginParameter& parameter)
{
    float x = 0.f;
    float y = 0.f;
    // The pad's single value packs both axes; decoding it first keeps the other parameter's axis
    // unchanged.
    CXYPad::calculateXY(pad.getValue(), x, y);
    const auto normalized = static_cast<float>(parameter.getControlValueNormalized());
    if (parameter.controlID == pad.getXAxisTag())
        x = normalized;
    if (parameter.controlID == pad.getYAxisTag())
        y = 1.f - normalized;
    // Only a pad with both axes tagged, and not held by the user, takes the new value.
    if (pad.getXAxisTag() >= 0 && pad.getYAxisTag() >= 0 && !pad.isEditing())
        pad.setValue(CXYPad::calculateValue(x, y));
}

} // namespace

double normalizedDefault(const PluginParameter& parameter)
{
    // Setting a copy leaves the caller's parameter untouched, and the default then comes back
    // through the same taper as any control value.
    PluginParameter atDefault(parameter);
    atDefault.setControlValue(parameter.defaultValue, true);
    return atDefault.getControlValueNormalized();
}

ControlBinding::ControlBinding(CControl* control, const PluginParameter* parameter)
    : referenceParameter(copyOrDefault(parameter)), hasReference(parameter != nullptr)
{
    attachControl(control);
}

void ControlBinding::attachControl(CControl* control)
{
    // A null or already-held control is ignored, so each control is retained once.
    if (!control || holds(control))
        return;
    controls.emplace_back(control);
    if (hasReference)
        control->setDefaultValue(static_cast<float>(normalizedDefault(referenceParameter)));
}

void ControlBinding::detachControl(CControl* control)
{
    // Only the first match is erased, which is enough because attachControl never adds a control
    // twice.
    const auto it =
        std::ranges::find_if(controls, [control](const auto& held) { return held.get() == control; });
    if (it != controls.end())
        controls.erase(it);
}

bool ControlBinding::holds(const CControl* control) const noexcept
{
    return std::ranges::any_of(controls, [control](const auto& held) { return held.get() == control; });
}

void ControlBinding::refreshControls(double actual, CControl* except)
{
    // The stored value is not updated either, so the user's drag is not overridden by the host.
    if (!except && std::ranges::any_of(controls, [](const auto& control) { return control->isEditing(); }))
        return;
    referenceParameter.setControlValue(static_cast<float>(actual), true);
    for (const auto& control : controls)
    {
        if (control.get() == except || dynamic_cast<CVuMeter*>(control.get()))
            continue;
        if (auto* label = dynamic_cast<CTextLabel*>(control.get()))
            label->setText(referenceParameter.getDisplayText());
        else if (auto* menu = dynamic_cast<COptionMenu*>(control.get()))
            showListIn(*menu, referenceParameter);
        else if (auto* pad = dynamic_cast<CXYPadEx*>(control.get()))
            showAxisIn(*pad, referenceParameter);
        else if (!control->isEditing())
            control->setValueNormalized(static_cast<float>(referenceParameter.getControlValueNormalized()));
        // Every control but the excepted one is invalidated, even one being edited whose value was
        // left as it was.
        control->invalid();
    }
    // What follows a control (the page switch follows its segment button) follows a value set here too, once
    // every control of the tag shows it. Following may rebuild a page and so change `controls`.
    if (std::ranges::none_of(controls, [](const auto& control) { return control->hasFollowers(); }))
        return;
    // Iterating a copy keeps the loop valid if following detaches and attaches controls, and its
    // shared pointers keep each control alive until the loop ends.
    const auto shown = controls;
    for (const auto& control : shown)
        if (control.get() != except)
            control->notifyFollowers();
}

} // namespace VSTGUI
