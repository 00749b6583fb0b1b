// The binding layer of PluginGUI: controls are bound by tag when the toolkit gives them their tag and
// unbound when they leave the frame; user changes are shown in the tag's other controls and reported.
#include "plugingui.h"

#include "cxypadex.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace VSTGUI
{
namespace
{

// The number at the start of `text` (leading blanks skipped, anything after it such as a unit
// ignored); false when the text does not begin with a number or it is outside the float range.
bool readTypedNumber(const std::string& text, float& number)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value))
        return false;
    number = value;
    return true;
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
        const auto normalized =
            static_cast<float>(connector->getParameterNormalized(static_cast<uint32_t>(tag)));
        binding->refreshControls(
            static_cast<float>(binding->referenceParameter.normalizedToActual(normalized, true)), nullptr);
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
        applyScale(static_cast<int32_t>(control->getValue()));
        if (!binding)
            return;
        const auto actual =
            static_cast<float>(binding->referenceParameter.normalizedToActual(normalized, true));
        binding->refreshControls(actual, control);
        report(tag, actual, normalized);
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

    float actual = 0.f;
    if (binding)
    {
        if (auto* edit = dynamic_cast<CTextLabel*>(control))
        {
            typedValueChanged(*edit, *binding);
            return;
        }
        actual = static_cast<float>(binding->referenceParameter.normalizedToActual(normalized, true));
        binding->refreshControls(actual, control);
    }
    report(tag, actual, normalized);
}

void PluginGUI::typedValueChanged(CTextLabel& edit, ControlBinding& binding)
{
    const PluginParameter& parameter = binding.referenceParameter;
    float typed = 0.f;
    if (!readTypedNumber(edit.getText(), typed))
    {
        edit.setText(parameter.getDisplayText());
        edit.invalid();
        return;
    }
    const auto actual = static_cast<float>(std::clamp(static_cast<double>(typed),
                                                      std::min(parameter.minValue, parameter.maxValue),
                                                      std::max(parameter.minValue, parameter.maxValue)));
    binding.refreshControls(actual, &edit);
    edit.setText(parameter.getDisplayText());
    edit.invalid();
    report(edit.getTag(), actual, static_cast<float>(parameter.getControlValueNormalized()));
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
        float actual = 0.f;
        if (auto* binding = findBinding(tag))
        {
            actual = static_cast<float>(binding->referenceParameter.normalizedToActual(normalized, true));
            binding->refreshControls(actual, &pad);
        }
        report(tag, actual, normalized);
    }
}

void PluginGUI::report(int32_t tag, double actual, double normalized)
{
    if (connector)
        connector->reportParameterChange(static_cast<uint32_t>(tag), actual, normalized);
}

} // namespace VSTGUI
