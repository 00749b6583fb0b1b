// The binding layer of PluginGUI: controls are bound by tag when the toolkit gives them their tag and
// unbound when they leave the frame; user changes are shown in the tag's other controls and reported.
#include "plugingui.h"

#include "cxypadex.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VSTGUI
{
namespace
{

// The value the host is told for a control's normalised value, once the binding's parameter holds what it
// maps to: a list's entry as its own value (listEntryForNormalized), whatever the control's between two
// entries, so that host and DSP run the entry the controls show; any other parameter the control's value.
double hostNormalized(const PluginParameter& parameter, double controlNormalized)
{
    return parameter.valueKind == ValueKind::StringList ? parameter.getControlValueNormalized()
                                                        : controlNormalized;
}

// The tags a control is bound under: an XY pad tagged XY_TRACKPAD under each axis tag it has, any other
// control under its own tag.
std::vector<int32_t> boundTags(const CControl& control)
{
    const auto* pad = dynamic_cast<const CXYPadEx*>(&control);
    if (!pad || control.getTag() != XY_TRACKPAD)
        return {control.getTag()};
    std::vector<int32_t> tags;
    for (const int32_t axisTag : {pad->getXAxisTag(), pad->getYAxisTag()})
    {
        if (axisTag != -1)
            tags.push_back(axisTag);
    }
    return tags;
}

// The tags of the host parameters a control edits: its bound tags but the preset writer's switch, which
// the host does not know.
std::vector<int32_t> parameterTags(const CControl& control)
{
    std::vector<int32_t> tags = boundTags(control);
    std::erase_if(tags, [](int32_t tag) { return tag == -1 || tag == WRITE_PRESET_FILE; });
    return tags;
}

// A preset menu's text while its preset is edited: the preset's name and a star.
bool editedPresetText(float, std::string& text, CParamDisplay* display)
{
    const CMenuItem* current = static_cast<const COptionMenu*>(display)->getCurrent();
    if (!current)
        return false;
    text = current->getTitle() + " *";
    return true;
}

} // namespace

void PluginGUI::controlTagDidChange(CControl* control)
{
    if (!control || control->getTag() == -1 || control->getListener() != this)
        return;
    for (const int32_t tag : boundTags(*control))
        bindControl(control, tag);
}

void PluginGUI::controlTagWillChange(CControl* control)
{
    if (!control || control->getTag() == -1 || control->getListener() != this)
        return;
    for (const int32_t tag : boundTags(*control))
        unbindControl(control, tag);
}

void PluginGUI::onViewRemoved(CFrame*, CView* view)
{
    if (auto* customView = dynamic_cast<ICustomView*>(view); customView && connector)
        connector->detachCustomView(customView);
    auto* control = dynamic_cast<CControl*>(view);
    if (!control || control->getTag() == -1)
        return;
    for (const int32_t tag : boundTags(*control))
        unbindControl(control, tag);
}

void PluginGUI::bindControl(CControl* control, int32_t tag)
{
    watchMeter(findGuiParameter(tag), control);
    if (tag == PRESET_LIST)
        markPresetMenu(*control);
    if (auto* binding = findBinding(tag))
        binding->attachControl(control);
    else
    {
        auto& added = bindings[tag];
        added = std::make_unique<ControlBinding>(control, findGuiParameter(tag));
        bindingAdded(*added);
    }
    syncFromConnector(tag);
}

void PluginGUI::unbindControl(CControl* control, int32_t tag)
{
    if (auto* binding = findBinding(tag))
        binding->detachControl(control);
    unwatchMeter(control);
}

void PluginGUI::showPresetEdited(bool edited)
{
    if (edited == presetEdited)
        return;
    presetEdited = edited;
    if (const auto* binding = findBinding(PRESET_LIST))
        for (const auto& control : binding->getControls())
            markPresetMenu(*control);
}

void PluginGUI::markPresetMenu(CControl& control) const
{
    auto* menu = dynamic_cast<COptionMenu*>(&control);
    if (!menu)
        return;
    menu->setValueToStringFunction(presetEdited ? editedPresetText : nullptr);
    menu->invalid();
}

void PluginGUI::watchMeter(const PluginParameter* parameter, CControl* control)
{
    if (!parameter || !control || !parameter->outboundFlag)
        return;
    if (std::ranges::none_of(meterControls, [control](const auto& held) { return held.get() == control; }))
        meterControls.emplace_back(control);
}

void PluginGUI::unwatchMeter(const CControl* control)
{
    std::erase_if(meterControls, [control](const auto& held) { return held.get() == control; });
}

void PluginGUI::syncFromConnector(int32_t tag)
{
    auto* binding = findBinding(tag);
    if (connector && binding)
    {
        // The host's value as it holds it: narrowed to float first, a value just below a list's boundary
        // could pick the entry above the one the host runs.
        const double normalized = connector->getParameterNormalized(static_cast<uint32_t>(tag));
        binding->refreshControls(binding->referenceParameter.normalizedToActual(normalized, true), nullptr);
    }
    if (tag == SCALE_GUI_SIZE && binding)
        applyScale(static_cast<int32_t>(binding->referenceParameter.getControlValue()));
}

void PluginGUI::valueChanged(CControl* control)
{
    if (!control)
        return;
    const int32_t tag = control->getTag();
    const float normalized = control->getValueNormalized();
    if (connector && connector->checkUnboundControlChange(static_cast<uint32_t>(tag), normalized))
        return;
    auto* binding = findBinding(tag);

    if (tag == SCALE_GUI_SIZE)
    {
        if (!binding)
            return;
        const PluginParameter& parameter = binding->referenceParameter;
        binding->refreshControls(parameter.normalizedToActual(normalized, true), control);
        applyScale(static_cast<int32_t>(parameter.getControlValue()));
        report(tag, parameter.getControlValue(), hostNormalized(parameter, normalized));
        return;
    }
    if (tag == WRITE_PRESET_FILE)
    {
        savePresetFile();
        control->setValue(0.f);
        return;
    }
    if (auto* pad = dynamic_cast<CXYPadEx*>(control))
    {
        padValueChanged(*pad);
        return;
    }

    if (!binding)
    {
        report(tag, 0.0, normalized);
        return;
    }
    if (auto* edit = dynamic_cast<CTextLabel*>(control))
    {
        typedValueChanged(*edit, *binding);
        return;
    }
    const PluginParameter& parameter = binding->referenceParameter;
    binding->refreshControls(parameter.normalizedToActual(normalized, true), control);
    report(tag, parameter.getControlValue(), hostNormalized(parameter, normalized));
}

void PluginGUI::typedValueChanged(CTextLabel& edit, ControlBinding& binding)
{
    const PluginParameter& parameter = binding.referenceParameter;
    double actual = 0.0;
    if (!parameter.readTypedText(edit.getText(), actual))
    {
        edit.setText(parameter.getDisplayText());
        edit.invalid();
        return;
    }
    binding.refreshControls(actual, &edit);
    edit.setText(parameter.getDisplayText());
    edit.invalid();
    // The normalised value in double precision, so that the host maps it back onto the value typed.
    report(edit.getTag(), parameter.getControlValue(), parameter.getControlValueNormalized());
}

void PluginGUI::padValueChanged(CXYPadEx& pad)
{
    float x = 0.f;
    float y = 0.f;
    CXYPad::calculateXY(pad.getValue(), x, y);
    // The pad's y grows downward, its parameter upward.
    const std::pair<int32_t, float> axes[] = {{pad.getXAxisTag(), x}, {pad.getYAxisTag(), 1.f - y}};
    for (const auto& [tag, normalized] : axes)
    {
        if (tag == -1)
            continue;
        auto* binding = findBinding(tag);
        if (!binding)
        {
            report(tag, 0.0, normalized);
            continue;
        }
        const PluginParameter& parameter = binding->referenceParameter;
        binding->refreshControls(parameter.normalizedToActual(normalized, true), &pad);
        report(tag, parameter.getControlValue(), hostNormalized(parameter, normalized));
    }
}

void PluginGUI::controlBeginEdit(CControl* control)
{
    if (control)
        for (const int32_t tag : parameterTags(*control))
            beginGesture(tag);
}

void PluginGUI::controlEndEdit(CControl* control)
{
    if (control)
        for (const int32_t tag : parameterTags(*control))
            endGesture(tag);
}

void PluginGUI::beginGesture(int32_t tag)
{
    if (++heldTags[tag] == 1 && connector)
        connector->beginParameterEdit(static_cast<uint32_t>(tag));
}

void PluginGUI::endGesture(int32_t tag)
{
    // An end without its begin (a control that was editing before the gestures were ended) is dropped.
    const auto held = heldTags.find(tag);
    if (held == heldTags.end() || --held->second > 0)
        return;
    heldTags.erase(held);
    if (connector)
        connector->endParameterEdit(static_cast<uint32_t>(tag));
}

void PluginGUI::endOpenGestures()
{
    for (const auto& [tag, count] : std::exchange(heldTags, {}))
        if (connector)
            connector->endParameterEdit(static_cast<uint32_t>(tag));
}

void PluginGUI::report(int32_t tag, double actual, double normalized)
{
    if (!connector)
        return;
    const auto id = static_cast<uint32_t>(tag);
    const bool inGesture = heldTags.contains(tag);
    if (!inGesture)
        connector->beginParameterEdit(id);
    connector->reportParameterChange(id, actual, normalized);
    if (!inGesture)
        connector->endParameterEdit(id);
}

int32_t PluginGUI::findParameterTag(const CPoint& windowPoint) const
{
    if (!frame)
        return -1;
    return boundTagAt(*frame, frame->getTransform().inverse().transform(windowPoint));
}

int32_t PluginGUI::boundTagAt(const CViewContainer& container, const CPoint& where) const
{
    for (int32_t index = container.getNbViews() - 1; index >= 0; --index)
    {
        const CView* view = container.getView(index);
        if (!view->isVisible() || !view->getViewSize().pointInside(where))
            continue;
        if (const auto* inner = dynamic_cast<const CViewContainer*>(view))
        {
            if (const int32_t tag = boundTagAt(*inner, where - view->getViewSize().getTopLeft()); tag != -1)
                return tag;
        }
        else if (const auto* control = dynamic_cast<const CControl*>(view))
        {
            for (const int32_t tag : parameterTags(*control))
                if (findBinding(tag))
                    return tag;
        }
    }
    return -1;
}

CMouseEventResult PluginGUI::onMouseDown(CFrame* frameOfView, const CPoint& where,
                                         const CButtonState& buttons)
{
    if (!frameOfView || buttons.getButtonState() != kRButton || frameOfView->getModalView())
        return kMouseEventNotHandled;
    const int32_t tag = boundTagAt(*frameOfView, where);
    if (tag == -1 || !popupParameterMenu(tag, frameOfView->getTransform().transform(where)))
        return kMouseEventNotHandled;
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace VSTGUI
