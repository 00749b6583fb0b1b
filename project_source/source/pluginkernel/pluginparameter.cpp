#include "pluginparameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <utility>

namespace
{
// The inverse of the kernel's log taper uses the coefficient's reciprocal.
constexpr double kTaperInverse = 12.0 / 5.0;
} // namespace

PluginParameter::PluginParameter(const PluginParameter& other)
    : controlID(other.controlID), controlName(other.controlName), controlUnits(other.controlUnits),
      valueKind(other.valueKind), minValue(other.minValue), maxValue(other.maxValue),
      defaultValue(other.defaultValue), controlValue(other.controlValue.load()), taper(other.taper),
      displayPrecision(other.displayPrecision), stringList(other.stringList), commaList(other.commaList),
      outboundFlag(other.outboundFlag), discreteSwitch(other.discreteSwitch),
      meterAttackMs(other.meterAttackMs), meterReleaseMs(other.meterReleaseMs),
      detectorMode(other.detectorMode), logMeter(other.logMeter), useSmoothing(other.useSmoothing),
      smoothingTimeMs(other.smoothingTimeMs)
{
}

PluginParameter::PluginParameter(int32_t id, std::string name, std::string units, ValueKind kind, double min,
                                 double max, double defaultVal, Taper taperKind, uint32_t precision)
    : controlID(id), controlName(std::move(name)), controlUnits(std::move(units)), valueKind(kind),
      minValue(min), maxValue(max), defaultValue(defaultVal), controlValue(static_cast<float>(defaultVal)),
      smoothingTarget(static_cast<float>(defaultVal)), taper(taperKind), displayPrecision(precision)
{
}

PluginParameter::PluginParameter(int32_t id, std::string name, const std::string& commaText,
                                 const std::string& defaultString)
    : controlID(id), controlName(std::move(name))
{
    // Every read appends an item, empty or not: "" gives one empty item, "a," gives "a" and "".
    std::istringstream stream(commaText);
    while (stream.good())
    {
        std::string item;
        std::getline(stream, item, ',');
        stringList.push_back(std::move(item));
    }
    initStringList(defaultString);
}

PluginParameter::PluginParameter(int32_t id, std::string name, std::vector<std::string> strings,
                                 const std::string& defaultString)
    : controlID(id), controlName(std::move(name)), stringList(std::move(strings))
{
    initStringList(defaultString);
}

PluginParameter::PluginParameter(int32_t id, std::string name, double attackMs, double releaseMs,
                                 uint32_t mode, bool logScale)
    : controlID(id), controlName(std::move(name)), valueKind(ValueKind::Meter), outboundFlag(true),
      meterAttackMs(attackMs), meterReleaseMs(releaseMs), detectorMode(mode), logMeter(logScale)
{
}

PluginParameter::PluginParameter(int32_t id, std::string name, ValueKind kind)
    : controlID(id), controlName(std::move(name)), valueKind(kind)
{
}

void PluginParameter::initStringList(const std::string& defaultString)
{
    rebuildCommaList();
    valueKind = ValueKind::StringList;
    maxValue = static_cast<double>(stringList.size()) - 1.0;
    const int32_t index = findStringIndex(defaultString);
    if (index >= 0)
    {
        defaultValue = index;
        controlValue.store(static_cast<float>(index));
    }
}

void PluginParameter::setControlValue(double actual, bool ignoreSmoothing) noexcept
{
    if (isSmoothable() && useSmoothing && !ignoreSmoothing)
        smoothingTarget.store(static_cast<float>(actual));
    else
        controlValue.store(static_cast<float>(actual), std::memory_order_relaxed);
}

double PluginParameter::setControlValueNormalized(double normalized, bool applyTaper,
                                                  bool ignoreSmoothing) noexcept
{
    const double actual = normalizedToActual(normalized, applyTaper);
    setControlValue(actual, ignoreSmoothing);
    return actual;
}

double PluginParameter::normalizedToActual(double normalized, bool applyTaper) const noexcept
{
    const double n = clampUnitInterval(normalized);
    const double span = maxValue - minValue;
    if (!applyTaper || taper == Taper::Linear)
        return minValue + n * span;

    switch (taper)
    {
    case Taper::Log:
        // Below 10^-2.4 the curve would leave the range; it stays at its minimum there.
        return minValue + clampUnitInterval(kTaperCoefficient * std::log10(n) + 1.0) * span;
    case Taper::AntiLog:
    {
        const double t = n == 1.0 ? 1.0 : std::min(1.0, -kTaperCoefficient * std::log10(1.0 - n));
        return minValue + t * span;
    }
    case Taper::VoltOctave:
        if (n == 0.0)
            return minValue;
        return minValue * std::exp2(n * std::log2(maxValue / minValue));
    default:
        return 0.0;
    }
}

double PluginParameter::getControlValueNormalized() const noexcept
{
    double v = getControlValue();
    if (minValue <= maxValue)
        v = std::clamp(v, minValue, maxValue);
    const double span = maxValue - minValue;
    const double lin = span != 0.0 ? (v - minValue) / span : 0.0;
    switch (taper)
    {
    case Taper::Linear:
        return clampUnitInterval(lin);
    case Taper::Log:
        return clampUnitInterval(std::pow(10.0, (lin - 1.0) * kTaperInverse));
    case Taper::AntiLog:
        return clampUnitInterval(1.0 - std::pow(10.0, -kTaperInverse * lin));
    case Taper::VoltOctave:
        // A range starting at 0 has no octave scale; the value is reported as it is.
        if (minValue == 0.0)
            return clampUnitInterval(v);
        return clampUnitInterval(std::log2(v / minValue) / std::log2(maxValue / minValue));
    default:
        return 0.0;
    }
}

std::string PluginParameter::getDisplayText() const
{
    const double v = getControlValue();
    if (valueKind == ValueKind::StringList)
        return getStringByIndex(static_cast<uint32_t>(v));

    // Tiny values print as 0 so that they never show a minus sign.
    const double shown = std::fabs(v) < std::pow(10.0, -static_cast<double>(displayPrecision)) ? 0.0 : v;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", shown);
    std::string text = buffer;
    if (text == "-inf" || text == "inf")
        return text;

    if (text.find('.') == std::string::npos)
        text += ".00000000";
    text += std::string(32, '0');
    // Cut rather than round: 0.125 with two decimals reads 0.12.
    const std::size_t point = text.find('.');
    text.resize(valueKind == ValueKind::Int ? point : point + 1 + displayPrecision);
    if (appendUnits)
        text += " " + controlUnits;
    return text;
}

std::string PluginParameter::getStringByIndex(uint32_t index) const
{
    return index < stringList.size() ? stringList[index] : std::string();
}

int32_t PluginParameter::findStringIndex(const std::string& text) const
{
    const auto it = std::find(stringList.begin(), stringList.end(), text);
    return it == stringList.end() ? -1 : static_cast<int32_t>(it - stringList.begin());
}

void PluginParameter::rebuildCommaList()
{
    commaList.clear();
    for (std::size_t i = 0; i < stringList.size(); ++i)
    {
        if (i > 0)
            commaList += ',';
        commaList += stringList[i];
    }
}

void PluginParameter::bindVariable(void* variable, BindingKind kind) noexcept
{
    bindingKind = kind;
    switch (kind)
    {
    case BindingKind::Float:
        boundFloat = static_cast<float*>(variable);
        break;
    case BindingKind::Double:
        boundDouble = static_cast<double*>(variable);
        break;
    case BindingKind::Int:
        boundInt = static_cast<int32_t*>(variable);
        break;
    }
    writeBoundVariable();
}

bool PluginParameter::writeBoundVariable() noexcept
{
    const float value = controlValue.load(std::memory_order_relaxed);
    if (boundUInt)
        *boundUInt = static_cast<uint32_t>(static_cast<int64_t>(value));
    else if (boundInt)
        *boundInt = static_cast<int32_t>(value);
    else if (boundFloat)
        *boundFloat = value;
    else if (boundDouble)
        *boundDouble = value;
    else
        return false;
    return true;
}

bool PluginParameter::readBoundVariable() noexcept
{
    float value = 0.0f;
    if (boundUInt)
        value = static_cast<float>(*boundUInt);
    else if (boundInt)
        value = static_cast<float>(*boundInt);
    else if (boundFloat)
        value = *boundFloat;
    else if (boundDouble)
        value = static_cast<float>(*boundDouble);
    else
        return false;

    if (isSmoothable() && useSmoothing)
        smoothingTarget.store(value);
    else
        controlValue.store(value, std::memory_order_relaxed);
    return true;
}

bool PluginParameter::hasBinding() const noexcept
{
    return boundUInt || boundInt || boundFloat || boundDouble;
}

uint32_t PluginParameter::setAttribute(const ParamAttribute& attribute)
{
    attributes.try_emplace(attribute.attributeID, attribute);
    return static_cast<uint32_t>(attributes.size());
}

const ParamAttribute* PluginParameter::getAttribute(uint32_t attributeID) const
{
    const auto it = attributes.find(attributeID);
    return it == attributes.end() ? nullptr : &it->second;
}

void PluginParameter::initSmoothing(double sampleRate) noexcept
{
    smoothTimeUsed = smoothingTimeMs;
    smoothMin = minValue;
    smoothMax = maxValue;
    setSmoothingSampleRate(sampleRate);
    smoothState = getControlValue();
    smoothLast = smoothState;
}

void PluginParameter::setSmoothingSampleRate(double sampleRate) noexcept
{
    smoothSampleRate = sampleRate;
    const double x = 1.0 / (smoothTimeUsed * 0.001 * sampleRate);
    smoothA = std::exp(-2.0 * std::numbers::pi * x);
    smoothB = 1.0 - smoothA;
    // The linear smoother crosses the whole range in the smoothing time.
    smoothStep = (smoothMax - smoothMin) * x;
}

bool PluginParameter::advanceSmoothing(double& newValue) noexcept
{
    const double target = smoothingTarget.load();
    double s = smoothState;
    if (smoothingKind == SmoothingKind::Exponential)
    {
        s = target * smoothB + s * smoothA;
        smoothState = s;
        if (s == smoothLast)
            return false;
        smoothLast = s;
        newValue = s;
        return true;
    }

    if (s == target)
        return false;
    if (target > s)
        s = std::min(s + smoothStep, target);
    else
        s = std::max(s - smoothStep, target);
    smoothState = s;
    newValue = s;
    return true;
}
