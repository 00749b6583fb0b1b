// The kernel's model of one control: identity and texts, range and taper, the current value, optional
// smoothing toward a target, an optional bound variable that mirrors the value, meter settings and
// auxiliary attributes. Smoothing steps and bound-variable writes are driven by PluginBase.
#pragma once

#include "pluginstructures.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The one mapping between a list parameter's normalised value and its entries, the host's (as VST 3's
// StringListParameter maps it): of `count` entries, n picks entry floor(n * count), the last one from
// (count - 1) / count up to 1, and entry e is the normalised value e / (count - 1). The DSP, the host's list
// parameter and every control of the editor read a value between two entries this way, so that they never
// disagree. n outside 0..1 counts as its nearer end; a list of one entry (or none) is entry 0 at 0.
uint32_t listEntryForNormalized(double normalized, uint32_t count) noexcept;
double normalizedForListEntry(double entry, uint32_t count) noexcept;

// The text every display of a value shows (the kernel's parameters, the editor's value fields, the host's
// parameter texts): the number with `decimals` decimals, cut rather than rounded after the last (0.125 reads
// 0.12), no minus sign when every shown digit is 0, and "inf", "-inf" or "nan" for what is not finite. Values
// pass through float on their way (the parameters hold floats, controls float normalised values), so a value
// a few float ulps off a decimal that shows is that decimal: -20 arriving as -19.999998 shows -20.00. The
// ulps are measured at `magnitude`, the largest size of the parameter's values, since a value mapped from a
// normalised float carries an error that scales with the range, not with the value.
std::string formatValueText(double value, uint32_t decimals, double magnitude);

// Reads the text a user typed for a value in `units`: a number (a sign, digits with a decimal point or comma,
// an exponent), then optionally an SI prefix (k or K for thousands, m for thousandths) and the units or any
// beginning of them in any case, with blanks around. Text after the number that begins the units is the
// units, not a prefix: "20 ms" of milliseconds is 20. False for anything else and for values beyond the
// float range.
bool readTypedValue(std::string_view text, std::string_view units, double& value);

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
    // Maps 0..1 onto the range; values outside 0..1 map as their nearest end. A list maps onto its entries
    // by listEntryForNormalized.
    double normalizedToActual(double normalized, bool applyTaper) const noexcept;
    // The inverse mapping of the current value, within 0..1.
    double getControlValueNormalized() const noexcept;

    // The current value as every display shows it (formatValueText, then the units) or a list's entry.
    std::string getDisplayText() const;
    // The value typed text names (readTypedValue in this parameter's units), clamped to the range; false
    // when the text names none.
    bool readTypedText(std::string_view text, double& actual) const;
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
    // A list's entries: one per whole step of its range.
    uint32_t listEntryCount() const noexcept;
};
