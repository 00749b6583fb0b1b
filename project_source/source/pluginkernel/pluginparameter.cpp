/*
 * Converts parameter values between the normalised 0 to 1 form and actual values through the
 * tapers, formats values as text and parses typed text, and keeps string-list parameters, bound
 * variables and per-sample smoothing. A normalised value goes through normalizedToActual into
 * setControlValue, which either stores the value at once or only sets smoothingTarget when the
 * parameter smooths. Each later advanceSmoothing call moves smoothState toward that target and
 * hands back the new value. initSmoothing must run before advanceSmoothing, because it copies the
 * time and range that setSmoothingSampleRate turns into coefficients. Bound variables mirror
 * controlValue in both directions.
 */
#include "pluginparameter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>
#include <utility>

namespace
{
// The inverse of the kernel's log taper uses the coefficient's reciprocal.
constexpr double kTaperInverse = 12.0 / 5.0;
// How far, in float ulps at the size of a parameter's values, a value may lie from a decimal and still show
// as that decimal: the rounding of a normalised float, of the value's own float and of the mappings between.
constexpr double kFloatUlpsOfError = 4.0;
// The most decimals whose power of ten a double holds exactly.
constexpr uint32_t kMostExactDecimals = 15;

// Only space and tab count as blank, so typed text ending in a newline keeps it and readTypedValue
// rejects it.
bool isBlank(char c) noexcept
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// ASCII only and independent of the locale.
char lowerCase(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `text` (not empty) is the beginning of `units`, in any case.
bool beginsUnits(std::string_view text, std::string_view units) noexcept
{
    // With units "Hz", the text "h" or "HZ" matches, but "Hzz" does not because it is longer than
    // the units.
    return !text.empty() && text.size() <= units.size() &&
           std::equal(text.begin(), text.end(), units.begin(),
                      [](char a, char b) { return lowerCase(a) == lowerCase(b); });
}

// Reads a number from the start of `text` with '.' or ',' as its decimal separator and moves `text` past it;
// false when the text does not begin with one.
bool readNumber(std::string_view& text, double& number)
{
    // Builds a copy in the form from_chars accepts, which takes no leading '+' and only '.' as the
    // separator. For example "+1,5e3 Hz" becomes "1.5e3", gives 1500 and leaves " Hz" in the text.
    // A lone "." has no digit and fails.
    std::string digits;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    {
        if (text[at] == '-')
            digits += '-';
        ++at;
    }
    bool anyDigit = false;
    for (; at < text.size() && isDigit(text[at]); ++at, anyDigit = true)
        digits += text[at];
    if (at < text.size() && (text[at] == '.' || text[at] == ','))
    {
        digits += '.';
        for (++at; at < text.size() && isDigit(text[at]); ++at, anyDigit = true)
            digits += text[at];
    }
    if (!anyDigit)
        return false;
    // An exponent only where digits follow the e (and its sign).
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        // "3e" or "3e+" reads 3 and leaves the e in the text.
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isDigit(text[exponent]))
        {
            while (exponent < text.size() && isDigit(text[exponent]))
                ++exponent;
            digits.append(text.substr(at, exponent - at));
            at = exponent;
        }
    }
    // from_chars does not depend on the locale. A number out of double range, such as "1e400",
    // returns an error and the text is left unmoved.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    text.remove_prefix(at);
    return true;
}

} // namespace

uint32_t listEntryForNormalized(double normalized, uint32_t count) noexcept
{
    // Splits 0 to 1 into count equal bins and caps the top edge into the last one. With count 3,
    // 0.5 gives floor(1.5) = 1, and 1.0 gives 3, which is capped to 2.
    if (count < 2)
        return 0;
    const double entry = std::floor(clampUnitInterval(normalized) * static_cast<double>(count));
    return std::min(count - 1, static_cast<uint32_t>(entry));
}

double normalizedForListEntry(double entry, uint32_t count) noexcept
{
    // Places the entries at entry/(count-1), so count 3 gives 0, 0.5 and 1, and
    // listEntryForNormalized maps each of these back to its entry.
    return count < 2 ? 0.0 : clampUnitInterval(entry / static_cast<double>(count - 1));
}

std::string formatValueText(double value, uint32_t decimals, double magnitude)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0.0 ? "-inf" : "inf");

    // Limited to 15 decimals so the scale stays exact; a larger precision snaps only at the
    // fifteenth decimal.
    const double scale = std::pow(10.0, static_cast<double>(std::min(decimals, kMostExactDecimals)));
    const double nearest = std::round(value * scale) / scale;
    // The size is the larger of the value and the range's magnitude, capped at the largest float
    // so the cast stays finite. For example 0.30000001 with 2 decimals and magnitude 1 lies about
    // 1e-8 from 0.3, inside 4 float ulps at 1 (about 4.8e-7), so it snaps to 0.3 and shows as
    // "0.30".
    const double size = std::min(std::max(std::fabs(value), std::fabs(magnitude)),
                                 static_cast<double>(std::numeric_limits<float>::max()));
    const auto asFloat = static_cast<float>(size);
    const double ulp = static_cast<double>(std::nextafter(asFloat, std::numeric_limits<float>::infinity())) -
                       static_cast<double>(asFloat);
    if (std::isfinite(nearest) && std::fabs(value - nearest) <= kFloatUlpsOfError * ulp)
        value = nearest;

    // Six decimals, rounded, cut after the shown ones, with zeros past the sixth.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    std::string text = buffer;
    const std::size_t point = text.find('.');
    // The appended zeros let the resize reach past the six decimals %f gives: with 8 decimals,
    // "1.000000" becomes "1.00000000".
    text.append(decimals, '0');
    text.resize(decimals == 0 ? point : point + 1 + decimals);
    // A value that shows as all zeros loses its sign: -0.001 with 2 decimals gives "-0.00", which
    // becomes "0.00".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

bool readTypedValue(std::string_view text, std::string_view units, double& value)
{
    // Accepts a number, then an optional k or K (times 1000) or m (times 0.001), then an optional
    // beginning of the units. The units are checked before the multiplier, so with units "kHz" the
    // text "2 k" reads 2, not 2000. With units "s", "3 ms" reads 0.003, while with units "ms" it
    // reads 3. An upper-case M is not a multiplier.
    std::string_view rest = trimmed(text);
    double number = 0.0;
    if (!readNumber(rest, number))
        return false;
    rest = trimmed(rest);
    if (!rest.empty() && !beginsUnits(rest, units))
    {
        if (rest.front() == 'k' || rest.front() == 'K')
            number *= 1e3;
        else if (rest.front() == 'm')
            number *= 1e-3;
        else
            return false;
        rest = trimmed(rest.substr(1));
        if (!rest.empty() && !beginsUnits(rest, units))
            return false;
    }
    // The value ends up in a float, so anything beyond float range fails, including after scaling:
    // "1e38k" fails. The negated test also rejects NaN.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
        return false;
    value = number;
    return true;
}

// Atomics cannot be copied, so the value is copied through load. Members not named here, such as
// the bindings, the attributes, smoothingTarget and the smoothing state, are not copied from
// other.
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

// smoothingTarget starts at the default, so smoothing begun later does not glide away from the
// default.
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
    // The items are indexed from 0, and the value is an index into them.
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
    // An empty list gives a maxValue of -1. When the default string is absent, the default and the
    // value keep their member defaults; with duplicate strings, the first match wins.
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
    // With smoothing on, only the target moves here, and controlValue is left to change through
    // the smoother.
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
    // A string list ignores the taper and maps straight to an entry offset from minValue.
    if (valueKind == ValueKind::StringList)
        return minValue + listEntryForNormalized(normalized, listEntryCount());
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
        // At n == 1, log10(0) would be minus infinity, so that case is set to 1 directly; below
        // it, the min keeps t from passing 1.
        const double t = n == 1.0 ? 1.0 : std::min(1.0, -kTaperCoefficient * std::log10(1.0 - n));
        return minValue + t * span;
    }
    case Taper::VoltOctave:
        // With minValue 0, the ratio's log is infinite and 0 times it is NaN, so n == 0 returns
        // minValue directly. For example min 20, max 20000 and n 0.5 give 20 * sqrt(1000), about
        // 632.5.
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
    // The clamp runs only when the range is ordered, since std::clamp requires its low bound not
    // to exceed its high bound.
    if (minValue <= maxValue)
        v = std::clamp(v, minValue, maxValue);
    if (valueKind == ValueKind::StringList)
        return normalizedForListEntry(v - minValue, listEntryCount());
    const double span = maxValue - minValue;
    const double lin = span != 0.0 ? (v - minValue) / span : 0.0;
    switch (taper)
    {
    case Taper::Linear:
        return clampUnitInterval(lin);
    case Taper::Log:
        // The inverse of the log taper. For example lin 0.5 gives 10^-1.2, about 0.063.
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
    // A string list shows its entry by index, and an index outside the list shows as empty text.
    if (valueKind == ValueKind::StringList)
        return getStringByIndex(static_cast<uint32_t>(v));

    // Int values show no decimals. The larger end of the range sets the size for the snapping
    // tolerance, so a wide range snaps more loosely.
    std::string text = formatValueText(v, valueKind == ValueKind::Int ? 0 : displayPrecision,
                                       std::max(std::fabs(minValue), std::fabs(maxValue)));
    if (appendUnits && std::isfinite(v))
        text += " " + controlUnits;
    return text;
}

bool PluginParameter::readTypedText(std::string_view text, double& actual) const
{
    double typed = 0.0;
    if (!readTypedValue(text, controlUnits, typed))
        return false;
    // The bounds are ordered first, so a reversed range still clamps.
    actual = std::clamp(typed, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return true;
}

uint32_t PluginParameter::listEntryCount() const noexcept
{
    // The span is rounded, so 2.9999 counts as 3 and gives 4 entries; a negative span gives 1.
    const double span = std::round(maxValue - minValue);
    return span >= 0.0 ? static_cast<uint32_t>(span) + 1 : 1;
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
    // Sets one pointer and writes the variable at once, so it starts at the current value.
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
    // The first binding set wins, in the order uint, int, float, double. Casts to integers
    // truncate toward zero. The uint goes through int64 so that a negative value wraps: -1.0f
    // gives 4294967295.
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

    // Like setControlValue, a smoothing parameter takes the read value as its target only.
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
    // try_emplace leaves an existing attribute with the same ID in place; the count shows whether
    // one was added.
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
    // Copies the time and range, so later changes to them reach the coefficients only through
    // another initSmoothing. Starting the state at the current value avoids a jump.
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
    // One-pole coefficient a = exp(-2 pi / (T * fs)). For example 10 ms at 48000 gives x = 1/480,
    // a about 0.98700 and b about 0.0130; a range of 0 to 1 then steps by 1/480 per sample. A time
    // of 0 gives a = 0 and b = 1.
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
    // The exponential branch reports a change only while the state still moves in double
    // precision, and false once it stops.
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
    // The linear branch steps by smoothStep and lands on the target exactly. For example from 0
    // toward 0.005 with a step of about 0.00208, it gives 0.00208, then 0.00417, then 0.005, then
    // false.
    if (target > s)
        s = std::min(s + smoothStep, target);
    else
        s = std::max(s - smoothStep, target);
    smoothState = s;
    newValue = s;
    return true;
}
