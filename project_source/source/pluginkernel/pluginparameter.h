// The kernel's model of one control: identity and texts, range and taper, the current value, optional
// smoothing toward a target, an optional bound variable that mirrors the value, meter settings and
// auxiliary attributes. Smoothing steps and bound-variable writes are driven by PluginBase.
#pragma once

#include "pluginstructures.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PluginParameter
{
public:
    PluginParameter() = default;
    // Copies identity, texts, range, value, taper, list, smoothing settings and meter settings; not the
    // smoothing state, bindings, queue, attributes, appendUnits or summaryMeter.
    PluginParameter(const PluginParameter& other);
    PluginParameter& operator=(const PluginParameter&) = delete;
    virtual ~PluginParameter() = default;

    // Continuous parameter.
    PluginParameter(int32_t id, std::string name, std::string units, ValueKind kind, double min, double max,
                    double defaultVal, Taper taper = Taper::Linear, uint32_t precision = 2);
    // String list from comma-separated text; the default string's index becomes the default value.
    PluginParameter(int32_t id, std::string name, const std::string& commaText,
                    const std::string& defaultString);
    // String list from a ready list.
    PluginParameter(int32_t id, std::string name, std::vector<std::string> strings,
                    const std::string& defaultString);
    // Meter: an outbound 0..1 value produced by the kernel.
    PluginParameter(int32_t id, std::string name, double attackMs, double releaseMs, uint32_t detectorMode,
                    bool logMeter);
    // Kind only, range 0..1.
    PluginParameter(int32_t id, std::string name, ValueKind kind);

    double getControlValue() const noexcept { return controlValue.load(std::memory_order_relaxed); }
    // Stores in smoothingTarget for a smoothed Float/Double parameter unless ignoreSmoothing, else in
    // controlValue.
    void setControlValue(double actual, bool ignoreSmoothing) noexcept;
    double setControlValueNormalized(double normalized, bool applyTaper, bool ignoreSmoothing) noexcept;
    // Maps 0..1 onto the range; values outside 0..1 map as their nearest end.
    double normalizedToActual(double normalized, bool applyTaper) const noexcept;
    // The inverse mapping of the current value, within 0..1.
    double getControlValueNormalized() const noexcept;

    std::string getDisplayText() const;
    std::string getStringByIndex(uint32_t index) const;
    int32_t findStringIndex(const std::string& text) const;
    void rebuildCommaList();

    void bindVariable(void* variable, BindingKind kind) noexcept;
    bool writeBoundVariable() noexcept;
    // Reads the bound variable back into the parameter (meters); false when nothing is bound.
    bool readBoundVariable() noexcept;
    bool hasBinding() const noexcept;

    // Keeps the first attribute stored under an id; returns the number held.
    uint32_t setAttribute(const ParamAttribute& attribute);
    const ParamAttribute* getAttribute(uint32_t attributeID) const;

    // Captures smoothing time and range and computes the coefficients; called at registration.
    void initSmoothing(double sampleRate) noexcept;
    // Recomputes the coefficients for a new sample rate from the captured time and range.
    void setSmoothingSampleRate(double sampleRate) noexcept;
    // One smoothing step toward smoothingTarget; true with the new value when it moved.
    bool advanceSmoothing(double& newValue) noexcept;

    bool isSmoothable() const noexcept
    {
        return valueKind == ValueKind::Float || valueKind == ValueKind::Double;
    }

    int32_t controlID = -1;
    std::string controlName = "ControlName";
    std::string controlUnits = "Units";
    ValueKind valueKind = ValueKind::Double;
    double minValue = 0.0;
    double maxValue = 1.0;
    double defaultValue = 0.0;
    // Shared between the audio and control threads; every store is one whole 32-bit write.
    std::atomic<float> controlValue{0.0f};
    std::atomic<float> smoothingTarget{0.0f};
    Taper taper = Taper::Linear;
    uint32_t displayPrecision = 2;
    std::vector<std::string> stringList;
    std::string commaList;
    bool appendUnits = true;
    bool outboundFlag = false;
    bool discreteSwitch = false;
    double meterAttackMs = 10.0;
    double meterReleaseMs = 500.0;
    uint32_t detectorMode = 2;
    bool logMeter = false;
    bool summaryMeter = false;
    bool useSmoothing = false;
    double smoothingTimeMs = 100.0;

    double smoothA = 0.0;
    double smoothB = 0.0;
    double smoothState = 0.0;
    double smoothLast = 0.0;
    double smoothStep = 0.0;
    double smoothMin = 0.0;
    double smoothMax = 1.0;
    double smoothSampleRate = 44100.0;
    double smoothTimeUsed = 100.0;
    SmoothingKind smoothingKind = SmoothingKind::Exponential;

    BindingKind bindingKind = BindingKind::Float;
    IParameterUpdateQueue* updateQueue = nullptr;
    bool sampleAccurate = true;

    uint32_t* boundUInt = nullptr;
    int32_t* boundInt = nullptr;
    float* boundFloat = nullptr;
    double* boundDouble = nullptr;

    std::map<uint32_t, ParamAttribute> attributes;

private:
    void initStringList(const std::string& defaultString);
};
