// Host-side parameter classes for the kernel's non-linear tapers and for read-only meters. The taper
// curves reach exactly 0 and 1 at the ends of the range; their 32-bit roundings are part of the result. Their
// texts are the kernel's: formatValueText for what they show, readTypedValue for what a user types.
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg::Vst::Tessel
{

// Shared by the three taper classes: texts, units, range and the conversions between text and value.
class TaperParameter : public Parameter
{
public:
    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;

    virtual ParamValue getMin() const { return minValue; }
    virtual void setMin(ParamValue value) { minValue = value; }
    virtual ParamValue getMax() const { return maxValue; }
    virtual void setMax(ParamValue value) { maxValue = value; }

    OBJ_METHODS(TaperParameter, Parameter)

protected:
    TaperParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain,
                   ParamValue maxPlain, int32 stepCount, int32 flags, UnitID unitId);
    // Called by each concrete constructor, once its own toNormalized is in place.
    void setDefaultPlain(ParamValue defaultPlain);

    ParamValue minValue = 0.0;
    ParamValue maxValue = 1.0;
};

class LogParameter : public TaperParameter
{
public:
    LogParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain, ParamValue maxPlain,
                 ParamValue defaultPlain, int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate,
                 UnitID unitId = kRootUnitId);
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

    OBJ_METHODS(LogParameter, TaperParameter)
};

class AntiLogParameter : public TaperParameter
{
public:
    AntiLogParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain,
                     ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount = 0,
                     int32 flags = ParameterInfo::kCanAutomate, UnitID unitId = kRootUnitId);
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

    OBJ_METHODS(AntiLogParameter, TaperParameter)
};

// Exponential in octaves: plain = min * 2^(n * log2(max / min)); the range must be positive.
class VoltOctaveParameter : public TaperParameter
{
public:
    VoltOctaveParameter(const TChar* title, ParamID id, const TChar* units, ParamValue minPlain,
                        ParamValue maxPlain, ParamValue defaultPlain, int32 stepCount = 0,
                        int32 flags = ParameterInfo::kCanAutomate, UnitID unitId = kRootUnitId);
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

    OBJ_METHODS(VoltOctaveParameter, TaperParameter)
};

// A meter: the normalised value is the plain value; the text is the value with three decimals, or
// minus infinity at 0.0001 and below. Meters cannot be typed in.
class PeakParameter : public Parameter
{
public:
    PeakParameter(int32 flags, ParamID id, const TChar* title);
    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;

    OBJ_METHODS(PeakParameter, Parameter)
};

} // namespace Steinberg::Vst::Tessel
