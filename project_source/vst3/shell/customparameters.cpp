/*
 * Implements host-side parameters whose plain values follow non-linear curves, plus a read-only
 * meter. TaperParameter keeps the range and the host's info fields, and does text in both
 * directions through the kernel's formatValueText and readTypedValue. Each concrete taper supplies
 * toPlain and toNormalized, which the base's text methods call. Each concrete constructor calls
 * setDefaultPlain from its own body, where the virtual toNormalized already dispatches to that
 * taper's curve. Curve results pass through float, so they carry 32-bit rounding.
 */
#include "customparameters.h"

#include "pluginparameter.h"
#include "pluginstructures.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Steinberg::Vst::Tessel
{
namespace
{

// Size of a String128 field; the copy loops stop one short so the terminator always fits.
constexpr int32 kTextChars = 128;

// Copies 8-bit ASCII into a 16-bit text field, cut to its size.
void widenInto(const char* text, String128 out) noexcept
{
    int32 i = 0;
    // A 200-character text keeps its first 127 characters, and out[127] takes the terminator.
    for (; i < kTextChars - 1 && text[i] != '\0'; ++i)
        out[i] = static_cast<TChar>(static_cast<unsigned char>(text[i]));
    out[i] = 0;
}

// The ASCII start of a 16-bit text: the first character outside ASCII ends it.
std::string narrow(const TChar* text)
{
    std::string ascii;
    // Reading stops at the first non-ASCII character, so "5 µs" yields "5 ".
    for (int32 i = 0; i < kTextChars - 1 && text[i] != 0 && text[i] < 0x80; ++i)
        ascii += static_cast<char>(text[i]);
    return ascii;
}

float asFloat(double value) noexcept
{
    // Rounds to 32-bit, which the curves apply at each step.
    return static_cast<float>(value);
}

} // namespace

TaperParameter::TaperParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain,
                               ParamValue maxPlain, int32 stepCount, int32 flags, UnitID unitId)
    : minValue(minPlain), maxValue(maxPlain)
{
    UString(info.title, kTextChars).assign(title);
    if (units)
        UString(info.units, kTextChars).assign(units);
    info.id = id;
    info.stepCount = stepCount;
    info.flags = flags;
    info.unitId = unitId;
}

void TaperParameter::setDefaultPlain(ParamValue defaultPlain)
{
    // Both the host's default and the current value start at the default's normalised position.
    info.defaultNormalizedValue = valueNormalized = toNormalized(defaultPlain);
}

void TaperParameter::toString(ParamValue normalized, String128 string) const
{
    // The precision is passed along with the larger magnitude of the two range ends.
    const std::string text = formatValueText(toPlain(normalized), static_cast<uint32_t>(getPrecision()),
                                             std::max(std::fabs(getMin()), std::fabs(getMax())));
    widenInto(text.substr(0, kTextChars - 1).c_str(), string);
}

bool TaperParameter::fromString(const TChar* string, ParamValue& normalized) const
{
    double plain = 0.0;
    // A null or unreadable text returns false and leaves normalized unchanged. The units go along
    // so that typed text may carry them.
    if (!string || !readTypedValue(narrow(string), narrow(info.units), plain))
        return false;
    normalized = toNormalized(plain);
    return true;
}

LogParameter::LogParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain,
                           ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount, int32 flags,
                           UnitID unitId)
    : TaperParameter(title, id, units, minPlain, maxPlain, stepCount, flags, unitId)
{
    setDefaultPlain(defaultPlain);
}

ParamValue LogParameter::toPlain(ParamValue normalized) const
{
    const float x = asFloat(normalized);
    double t = 1.0;
    // The ends are exact: 0 or below gives min, 1 or above gives max, and only values in between
    // use the log curve.
    if (x <= 0.0f)
        t = 0.0;
    else if (x < 1.0f)
        t = asFloat((kTaperCoefficient * std::log10(x + kTaperZero) + 1.0) * kTaperUnity);
    return getMin() + (getMax() - getMin()) * t;
}

ParamValue LogParameter::toNormalized(ParamValue plain) const
{
    const float x = asFloat((plain - getMin()) / (getMax() - getMin()));
    // Written as !(x > 0) so that NaN also lands on 0, for example when min equals max and the
    // division is 0/0.
    if (!(x > 0.0f))
        return 0.0;
    if (x >= 1.0f)
        return 1.0;
    const float exponent = x - 1.0f;
    // For x = 0.5 the power term is 10^(-1.2), about 0.063, before the offset and scale are
    // applied.
    return asFloat((std::pow(10.0, exponent * 2.4) - kTaperZero) * kTaperAntiZero);
}

AntiLogParameter::AntiLogParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain,
                                   ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount, int32 flags,
                                   UnitID unitId)
    : TaperParameter(title, id, units, minPlain, maxPlain, stepCount, flags, unitId)
{
    setDefaultPlain(defaultPlain);
}

ParamValue AntiLogParameter::toPlain(ParamValue normalized) const
{
    const float x = asFloat(normalized);
    double t = 1.0;
    if (x <= 0.0f)
        t = 0.0;
    else if (x < 1.0f)
    {
        const float complement = 1.0f - x;
        const float curve = asFloat(kTaperLogOffset - kTaperCoefficient * kTaperAntiLogScale *
                                                          std::log10(complement + kTaperZero));
        // Caps the curve at 1, so the plain value never passes max.
        t = std::min(1.0f, curve);
    }
    return getMin() + (getMax() - getMin()) * t;
}

ParamValue AntiLogParameter::toNormalized(ParamValue plain) const
{
    const float x = asFloat((plain - getMin()) / (getMax() - getMin()));
    if (!(x > 0.0f))
        return 0.0;
    if (x >= 1.0f)
        return 1.0;
    const float negated = -x;
    // For x = 0.5, 1 - 10^(-1.2) is about 0.937 before scaling.
    return asFloat((1.0 - std::pow(10.0, negated * 2.4)) * kTaperAntiZero);
}

VoltOctaveParameter::VoltOctaveParameter(const TChar* title, ParamID id, const TChar* units,
                                         ParamValue minPlain, ParamValue maxPlain, ParamValue defaultPlain,
                                         int32 stepCount, int32 flags, UnitID unitId)
    : TaperParameter(title, id, units, minPlain, maxPlain, stepCount, flags, unitId)
{
    setDefaultPlain(defaultPlain);
}

ParamValue VoltOctaveParameter::toPlain(ParamValue normalized) const
{
    // For a range of 20 to 20000, the range spans log2(1000), about 9.97 octaves. A normalised 0.5
    // then gives about 20 * 2^4.98, roughly 632.
    const double octaves = std::log2(getMax() / getMin());
    const float curve = asFloat(getMin() * std::exp2(asFloat(normalized) * octaves));
    // The curve is mapped back to a fraction of the range so the result comes out float-rounded.
    const float t = asFloat((curve - getMin()) / asFloat(getMax() - getMin()));
    return getMin() + (getMax() - getMin()) * t;
}

ParamValue VoltOctaveParameter::toNormalized(ParamValue plain) const
{
    // Inverse of toPlain: a plain 632 in the 20 to 20000 range gives log2(31.6) / 9.97, about 0.5.
    const float n = asFloat(std::log2(asFloat(plain) / getMin()) / std::log2(getMax() / getMin()));
    // Written so that NaN (a plain value of another sign than the range) lands on 0.
    const float atLeastZero = n > 0.0f ? n : 0.0f;
    return std::min(1.0f, atLeastZero);
}

PeakParameter::PeakParameter(int32 flags, ParamID id, const TChar* title)
{
    UString(info.title, kTextChars).assign(title);
    info.flags = flags;
    info.id = id;
    info.stepCount = 0;
    info.defaultNormalizedValue = 0.5;
    info.unitId = kRootUnitId;
    setNormalized(1.0);
}

void PeakParameter::toString(ParamValue normalized, String128 string) const
{
    // At 0.0001 and below, the text shows minus infinity instead of a number.
    if (normalized > 0.0001)
    {
        widenInto(formatValueText(asFloat(normalized), 3, 1.0).c_str(), string);
        return;
    }
    string[0] = u'-';
    string[1] = u'\u221E';
    string[2] = 0;
}

bool PeakParameter::fromString(const TChar* /*string*/, ParamValue& /*normalized*/) const
{
    // Always refuses, so a meter's value cannot be typed in.
    return false;
}

} // namespace Steinberg::Vst::Tessel
