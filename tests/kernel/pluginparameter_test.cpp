/*
 * Checks PluginParameter and the free helpers around it: comma lists, display text, typed-value
 * reading, tapers, bound variables, smoothing, copying, attributes, channel counts and the taper
 * constants. Most tests are tables of cases run through one parameter method or helper, with the
 * case's input streamed after a failure. makeContinuous builds the -60..60 parameter most display
 * and binding tests share. Smoothing tests drive initSmoothing, setControlValue and
 * advanceSmoothing in that order, and only the recomputation in setSmoothingSampleRate changes
 * coefficients afterwards.
 */
#include "pluginparameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{

PluginParameter makeContinuous(ValueKind kind, double value, const std::string& units = "dB",
                               uint32_t precision = 2)
{
    // The range of 60 matters to the display tests, because the float error allowed around a shown
    // decimal scales with the range. Passing true applies the value at once rather than as a
    // smoothing target.
    PluginParameter p(1, "Threshold", units, kind, -60.0, 60.0, 0.0, Taper::Linear, precision);
    p.setControlValue(value, true);
    return p;
}

TEST(PluginParameterList, SplitsCommaTextIntoItemsKeepingEmptyOnesAndBlanks)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"COMP,LIMIT,EXPAND,GATE", {"COMP", "LIMIT", "EXPAND", "GATE"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {"SWITCH OFF, SWITCH ON", {"SWITCH OFF", " SWITCH ON"}},
    };
    for (const Case& c : cases)
    {
        const PluginParameter p(7, "List", c.text, "none");
        EXPECT_EQ(p.stringList, c.items) << c.text;
        EXPECT_EQ(p.commaList, c.text) << c.text;
        // maxValue is the last entry index, so an empty text still has one entry and a maximum of
        // 0. The blank after a comma is kept in the entry.
        EXPECT_EQ(p.maxValue, static_cast<double>(c.items.size()) - 1.0) << c.text;
    }
}

TEST(PluginParameterList, DefaultStringSetsDefaultAndValue)
{
    const PluginParameter digital(8, "Time Constant", "Digital,Analog", "Digital");
    EXPECT_EQ(digital.valueKind, ValueKind::StringList);
    EXPECT_EQ(digital.maxValue, 1.0);
    EXPECT_EQ(digital.defaultValue, 0.0);

    const PluginParameter analog(8, "Time Constant", "Digital,Analog", "Analog");
    EXPECT_EQ(analog.defaultValue, 1.0);
    // A default found in the list sets both the default and the current value to its index. An
    // unknown default such as "Tube" falls back to entry 0.
    EXPECT_EQ(analog.getControlValue(), 1.0);

    const PluginParameter unknown(8, "Time Constant", std::vector<std::string>{"Digital", "Analog"}, "Tube");
    EXPECT_EQ(unknown.defaultValue, 0.0);
    EXPECT_EQ(unknown.getControlValue(), 0.0);
    EXPECT_EQ(unknown.findStringIndex("Analog"), 1);
    EXPECT_EQ(unknown.findStringIndex("Tube"), -1);
    // Lookups that miss give -1 for a string and "" for an index past the end.
    EXPECT_EQ(unknown.getStringByIndex(5), "");
}

TEST(PluginParameterDisplay, FormatsValuesTruncatingToThePrecision)
{
    struct Case
    {
        ValueKind kind;
        double value;
        const char* units;
        uint32_t precision;
        const char* text;
    };
    const Case cases[] = {
        {ValueKind::Double, -18.0, "dB", 2, "-18.00 dB"},
        {ValueKind::Int, 2.7, "Units", 2, "2 Units"},
        {ValueKind::Double, 0.004, "dB", 2, "0.00 dB"},
        {ValueKind::Double, -0.004, "dB", 2, "0.00 dB"}, // never a minus sign for a tiny value
        {ValueKind::Double, 0.125, "", 2, "0.12 "},      // cut, not rounded; empty units still get the blank
        {ValueKind::Double, 1.0, "", 2, "1.00 "},
        {ValueKind::Double, 20.0, "mSec", 2, "20.00 mSec"},
        {ValueKind::Float, 1.5, "Hz", 0, "1 Hz"},           // no decimals: no point either
        {ValueKind::Double, 0.25, "x", 9, "0.250000000 x"}, // digits past the sixth decimal are zeros
        // Float error first goes: a value a few float ulps off a shown decimal is that decimal.
        {ValueKind::Double, -19.999998, "dB", 2, "-20.00 dB"},
        {ValueKind::Double, -30.599998, "dB", 2, "-30.60 dB"},
        {ValueKind::Double, -23.999998, "dB", 2, "-24.00 dB"},
        {ValueKind::Double, -30.595, "dB", 2, "-30.59 dB"},  // halfway between decimals: cut
        {ValueKind::Double, -30.5999, "dB", 2, "-30.59 dB"}, // far more than float error: cut
        {ValueKind::Int, 2.999996, "Units", 2, "3 Units"},
        // The error a normalised float leaves scales with the range (here 60), not with the value.
        {ValueKind::Double, -0.009996, "dB", 2, "-0.01 dB"},
    };
    // The value is cut, not rounded, at the given precision, unless it lies within float error of
    // the next decimal, in which case it snaps to that decimal.
    for (const Case& c : cases)
        EXPECT_EQ(makeContinuous(c.kind, c.value, c.units, c.precision).getDisplayText(), c.text) << c.value;
}

TEST(PluginParameterDisplay, ValueTextsOfOtherRangesAndWhatIsNotFinite)
{
    struct Case
    {
        double value;
        uint32_t decimals;
        double magnitude;
        const char* text;
    };
    const Case cases[] = {
        {999.99994, 2, 5000.0, "1000.00"}, // a release time through a normalised float
        {999.994, 2, 5000.0, "999.99"},
        {0.009999, 2, 0.01, "0.00"}, // a small range: its own ulps are tiny
        {std::nan(""), 2, 60.0, "nan"},
        {-std::numeric_limits<double>::infinity(), 2, 60.0, "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValueText(c.value, c.decimals, c.magnitude), c.text) << c.value;
}

TEST(PluginParameterDisplay, InfinitiesAndListsAndUnitSwitch)
{
    PluginParameter inf = makeContinuous(ValueKind::Double, 0.0);
    inf.setControlValue(std::numeric_limits<double>::infinity(), true);
    // Infinities are shown as bare "inf" or "-inf", without units.
    EXPECT_EQ(inf.getDisplayText(), "inf");
    inf.setControlValue(-std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ(inf.getDisplayText(), "-inf");

    PluginParameter list(7, "Processor", "COMP,LIMIT,EXPAND,GATE", "COMP");
    list.setControlValue(2.0, true);
    EXPECT_EQ(list.getDisplayText(), "EXPAND");
    list.setControlValue(4.0, true);
    // Entry 4 is past the last of the four entries, so the display is empty.
    EXPECT_EQ(list.getDisplayText(), "");

    PluginParameter bare = makeContinuous(ValueKind::Double, 3.0);
    bare.appendUnits = false;
    EXPECT_EQ(bare.getDisplayText(), "3.00");
}

// A list maps a normalised value onto an entry as the host's list parameter does: entry floor(n * count), the
// last from (count - 1) / count up; an entry's own value is entry / (count - 1).
TEST(PluginParameterList, NormalisedValuesPickTheEntryTheHostRuns)
{
    PluginParameter processor(7, "Processor", "COMP,LIMIT,EXPAND,GATE", "COMP");
    struct Case
    {
        double normalized;
        double entry;
    };
    // With 4 entries, 0.25 × 4 = 1 picks entry 1, while 0.2499999999 × 4 stays below 1 and picks
    // entry 0. 1.0 × 4 = 4 is capped at entry 3. Values below 0 and NaN give entry 0, and values
    // above 1 give entry 3.
    const Case cases[] = {{0.0, 0},  {0.2, 0},  {0.2499999999, 0}, {0.25, 1}, {0.3, 1}, {0.5, 2},
                          {0.74, 2}, {0.75, 3}, {1.0, 3},          {-0.5, 0}, {1.5, 3}, {std::nan(""), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(processor.normalizedToActual(c.normalized, true), c.entry) << c.normalized;
    for (int entry = 0; entry < 4; ++entry)
    {
        processor.setControlValue(entry, true);
        // Entry values are entry / 3, and mapping them back lands on the same entry.
        EXPECT_DOUBLE_EQ(processor.getControlValueNormalized(), entry / 3.0);
        EXPECT_EQ(processor.normalizedToActual(processor.getControlValueNormalized(), true), entry);
    }
    // With a count of 1 or 0, every value picks entry 0. normalizedForListEntry with a count of 1
    // gives 0.0 rather than dividing by count - 1 = 0.
    EXPECT_EQ(listEntryForNormalized(0.9, 1), 0u);
    EXPECT_EQ(listEntryForNormalized(0.9, 0), 0u);
    EXPECT_EQ(normalizedForListEntry(0.0, 1), 0.0);
}

// Typed text as the user means it: units or their beginning in any case, an SI prefix, a decimal comma;
// anything else is no value.
TEST(PluginParameterTyping, ReadsNumbersWithUnitsPrefixesAndADecimalComma)
{
    struct Case
    {
        const char* text;
        const char* units;
        bool read;
        double value;
    };
    // When the units themselves start with m, a bare m belongs to them: "20 ms" and "20m" read as
    // 20 for mSec. Only "20 mms" applies milli, giving 0.02. A comma counts only as a decimal
    // point, so "1,000.5" fails. Values beyond float range fail, and so does "inf".
    const Case cases[] = {
        {"-20", "dB", true, -20.0},      {"  -7.5dB ", "dB", true, -7.5},
        {"-6,5", "dB", true, -6.5},      {"-6,5 db", "dB", true, -6.5},
        {"+3", "dB", true, 3.0},         {".5", "", true, 0.5},
        {"4.", "", true, 4.0},           {"1e3", "Hz", true, 1000.0},
        {"1k", "Hz", true, 1000.0},      {"2.5K", "Hz", true, 2500.0},
        {"2,5 kHz", "Hz", true, 2500.0}, {"1 kh", "Hz", true, 1000.0},
        {"500m", "Hz", true, 0.5},       {"500 mHz", "Hz", true, 0.5},
        {"20 ms", "mSec", true, 20.0}, // the units' own m, not milli
        {"20m", "mSec", true, 20.0},     {"20 mSEC", "mSec", true, 20.0},
        {"20 mms", "mSec", true, 0.02},  {"1k", "", true, 1000.0},
        {"abc", "dB", false, 0},         {"", "dB", false, 0},
        {"k", "Hz", false, 0},           {"-", "dB", false, 0},
        {"1e", "Hz", false, 0},          {"12abc", "dB", false, 0},
        {"-20 volts", "dB", false, 0},   {"1kx", "Hz", false, 0},
        {"1,000.5", "Hz", false, 0},     {"4:1", "", false, 0},
        {"1e99", "", false, 0}, // beyond float
        {"inf", "", false, 0},
    };
    for (const Case& c : cases)
    {
        // The -1 sentinel shows that a failed read leaves the output untouched.
        double value = -1.0;
        EXPECT_EQ(readTypedValue(c.text, c.units, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : -1.0) << c.text;
    }
}

TEST(PluginParameterTaper, MapsNormalisedValuesAndClampsOutsideTheRange)
{
    PluginParameter linear(1, "Lin", "", ValueKind::Double, -60.0, 0.0, 0.0);
    PluginParameter log(2, "Log", "", ValueKind::Double, 0.0, 10.0, 0.0, Taper::Log);
    PluginParameter antiLog(3, "Anti", "", ValueKind::Double, 0.0, 10.0, 0.0, Taper::AntiLog);
    PluginParameter voltOctave(4, "VO", "", ValueKind::Double, 20.0, 20480.0, 20.0, Taper::VoltOctave);
    struct Case
    {
        PluginParameter* parameter;
        double normalized;
        double actual;
    };
    // The volt-octave range 20..20480 spans 1024 = 2^10, so 0.5 gives 20 × 2^5 = 640. Linear 0.5
    // on -60..0 gives -30. Values outside 0..1 clamp to the range ends.
    const Case cases[] = {
        {&linear, 0.5, -30.0},
        {&linear, -0.5, -60.0},
        {&linear, 1.5, 0.0},
        {&log, 1.0, 10.0},
        {&log, 0.1, 10.0 * (1.0 - 5.0 / 12.0)},
        {&log, 0.0, 0.0}, // log10(0) would be -inf
        {&log, 0.001, 0.0},
        {&antiLog, 1.0, 10.0},
        {&antiLog, 0.9, 10.0 * 5.0 / 12.0},
        {&antiLog, 0.0, 0.0},
        {&voltOctave, 0.0, 20.0},
        {&voltOctave, 0.5, 640.0},
        {&voltOctave, 1.0, 20480.0},
        {&voltOctave, 2.0, 20480.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.parameter->normalizedToActual(c.normalized, true), c.actual, 1e-9)
            << c.parameter->controlName << " " << c.normalized;
    }
    // Passing false skips the taper, so 0.5 on the log parameter maps linearly to the midpoint,
    // 5.0.
    EXPECT_DOUBLE_EQ(log.normalizedToActual(0.5, false), 5.0);
}

TEST(PluginParameterTaper, InverseMappingRoundTripsAndStaysInUnitRange)
{
    const Taper tapers[] = {Taper::Linear, Taper::Log, Taper::AntiLog, Taper::VoltOctave};
    for (const Taper taper : tapers)
    {
        PluginParameter p(1, "P", "", ValueKind::Double, 20.0, 20000.0, 20.0, taper);
        for (const double n : {0.2, 0.5, 0.8})
        {
            p.setControlValueNormalized(n, true, true);
            // Each taper's inverse must return the normalised value within 1e-5. Values far
            // outside 20..20000 must still map into [0, 1].
            EXPECT_NEAR(p.getControlValueNormalized(), n, 1e-5) << static_cast<int>(taper) << " " << n;
        }
        for (const double outside : {-100.0, 1e9})
        {
            p.setControlValue(outside, true);
            const double n = p.getControlValueNormalized();
            EXPECT_GE(n, 0.0);
            EXPECT_LE(n, 1.0);
        }
    }
    // The kernel's plain curves miss the ends by 10^-2.4: log at its minimum, anti-log at its maximum.
    PluginParameter log(2, "Log", "", ValueKind::Double, 0.0, 10.0, 0.0, Taper::Log);
    // kTaperZero is 10^-2.4, as KernelRecords checks, so the log minimum normalises to kTaperZero
    // rather than 0.
    EXPECT_NEAR(log.getControlValueNormalized(), kTaperZero, 1e-12);
    PluginParameter antiLog(3, "Anti", "", ValueKind::Double, 0.0, 10.0, 10.0, Taper::AntiLog);
    EXPECT_NEAR(antiLog.getControlValueNormalized(), 1.0 - kTaperZero, 1e-12);
}

TEST(PluginParameterBinding, WritesTruncatedIntegersFloatsAndDoubles)
{
    PluginParameter p = makeContinuous(ValueKind::Double, 7.9);
    int32_t bound = 0;
    p.bindVariable(&bound, BindingKind::Int);
    // Binding writes the current value out at once. Int bindings truncate toward zero, so 7.9
    // gives 7 and -7.9 gives -7.
    EXPECT_EQ(bound, 7);
    p.setControlValue(-7.9, true);
    EXPECT_TRUE(p.writeBoundVariable());
    EXPECT_EQ(bound, -7);

    PluginParameter d = makeContinuous(ValueKind::Double, 0.5);
    double boundDouble = 0.0;
    d.bindVariable(&boundDouble, BindingKind::Double);
    EXPECT_EQ(boundDouble, 0.5);

    PluginParameter unbound = makeContinuous(ValueKind::Double, 1.0);
    // Without a binding, both directions report false.
    EXPECT_FALSE(unbound.writeBoundVariable());
    EXPECT_FALSE(unbound.readBoundVariable());
}

TEST(PluginParameterBinding, ReadBackGoesToTheTargetOfASmoothedParameter)
{
    PluginParameter meter(15, "Comp", 10.0, 200.0, 2, false);
    float level = 0.75f;
    meter.bindVariable(&level, BindingKind::Float);
    EXPECT_EQ(level, 0.0f); // binding writes the parameter's value out
    level = 0.75f;
    EXPECT_TRUE(meter.readBoundVariable());
    // Reading back copies the variable into the value, so the meter reads 0.75.
    EXPECT_EQ(meter.getControlValue(), 0.75);

    PluginParameter smoothed = makeContinuous(ValueKind::Double, 1.0);
    smoothed.useSmoothing = true;
    double source = 5.0;
    smoothed.boundDouble = &source;
    smoothed.readBoundVariable();
    EXPECT_EQ(smoothed.getControlValue(), 1.0);
    // For a smoothed parameter, the read value becomes the float target and the current value
    // stays at 1.0.
    EXPECT_EQ(smoothed.smoothingTarget.load(), 5.0f);
}

TEST(PluginParameterValue, SmoothedParametersTakeNewValuesAsTargets)
{
    PluginParameter p = makeContinuous(ValueKind::Double, 1.0);
    p.useSmoothing = true;
    // false makes the value a target only; true, as at 1100, sets it immediately.
    p.setControlValue(4.0, false);
    EXPECT_EQ(p.getControlValue(), 1.0);
    EXPECT_EQ(p.smoothingTarget.load(), 4.0f);
    p.setControlValue(3.0, true);
    EXPECT_EQ(p.getControlValue(), 3.0);

    // Lists never smooth.
    PluginParameter list(7, "List", "a,b,c", "a");
    list.useSmoothing = true;
    list.setControlValue(2.0, false);
    // A list parameter ignores useSmoothing and takes the value at once.
    EXPECT_EQ(list.getControlValue(), 2.0);
}

TEST(PluginParameterSmoothing, LinearRampCrossesTheRangeInTheSmoothingTimeAndLandsOnTarget)
{
    PluginParameter p(1, "P", "", ValueKind::Double, 0.0, 1.0, 0.0);
    p.useSmoothing = true;
    p.smoothingKind = SmoothingKind::Linear;
    p.initSmoothing(44100.0);
    // With no time set, a step of 1/4410 over a range of 1 means the ramp spans 4410 frames, 0.1 s
    // at 44.1 kHz.
    EXPECT_DOUBLE_EQ(p.smoothStep, 1.0 / 4410.0);

    p.setControlValue(1.0, false);
    double value = 0.0;
    int steps = 0;
    while (p.advanceSmoothing(value))
        ++steps;
    // advanceSmoothing returns true while the value moves. The ±1 allows for rounding in the last
    // step, and the ramp then lands exactly on the target.
    EXPECT_NEAR(steps, 4410, 1);
    EXPECT_EQ(value, 1.0);
    EXPECT_FALSE(p.advanceSmoothing(value));
}

TEST(PluginParameterSmoothing, ExponentialApproachesTargetAndResetRecomputesCoefficients)
{
    PluginParameter p(1, "P", "", ValueKind::Double, 0.0, 1.0, 0.0);
    p.useSmoothing = true;
    p.initSmoothing(44100.0);
    const double x = 1.0 / (0.1 * 44100.0);
    // One-pole smoothing uses a = exp(-2πx) with x = 1/4410 and b = 1 - a. Starting from 0, the
    // first step toward 1 gives b.
    EXPECT_DOUBLE_EQ(p.smoothA, std::exp(-2.0 * std::numbers::pi * x));
    EXPECT_DOUBLE_EQ(p.smoothA + p.smoothB, 1.0);

    p.setControlValue(1.0, false);
    double value = 0.0;
    ASSERT_TRUE(p.advanceSmoothing(value));
    EXPECT_DOUBLE_EQ(value, p.smoothB);
    for (int i = 0; i < 44100; ++i)
        p.advanceSmoothing(value);
    EXPECT_NEAR(value, 1.0, 1e-9);

    // Later range changes do not reach the coefficients; a new sample rate does.
    p.maxValue = 100.0;
    // Doubling the rate halves x, so both a and the linear step are recomputed for 88.2 kHz. The
    // step, x/2 = 1/8820, still uses the old range of 1, not the new maximum of 100.
    p.setSmoothingSampleRate(88200.0);
    EXPECT_DOUBLE_EQ(p.smoothA, std::exp(-2.0 * std::numbers::pi * x / 2.0));
    EXPECT_DOUBLE_EQ(p.smoothStep, x / 2.0);
}

TEST(PluginParameterCopy, CopiesIdentityAndSettingsButNotBindingsOrAttributes)
{
    PluginParameter p = makeContinuous(ValueKind::Double, 12.0);
    p.useSmoothing = true;
    p.appendUnits = false;
    p.summaryMeter = true;
    p.discreteSwitch = true;
    double bound = 0.0;
    p.bindVariable(&bound, BindingKind::Double);
    p.setAttribute({0x80000000, 6});

    // The copy keeps id, name, value, smoothing and discreteSwitch. It resets appendUnits to true
    // and summaryMeter to false, and carries neither the binding nor the attributes.
    const PluginParameter copy(p);
    EXPECT_EQ(copy.controlID, p.controlID);
    EXPECT_EQ(copy.controlName, p.controlName);
    EXPECT_EQ(copy.getControlValue(), 12.0);
    EXPECT_TRUE(copy.useSmoothing);
    EXPECT_TRUE(copy.discreteSwitch);
    EXPECT_TRUE(copy.appendUnits);
    EXPECT_FALSE(copy.summaryMeter);
    EXPECT_FALSE(copy.hasBinding());
    EXPECT_EQ(copy.getAttribute(6), nullptr);
}

TEST(PluginParameterAttributes, FirstValueUnderAnIdIsKept)
{
    PluginParameter p;
    // setAttribute returns the attribute count. A second value under id 6 is ignored, so the count
    // stays 1 and the value stays 1.
    EXPECT_EQ(p.setAttribute({1, 6}), 1u);
    EXPECT_EQ(p.setAttribute({2, 6}), 1u);
    EXPECT_EQ(p.getAttribute(6)->value, 1u);
    EXPECT_EQ(p.setAttribute({3, 7}), 2u);
    EXPECT_EQ(p.getAttribute(8), nullptr);
}

TEST(KernelRecords, DefaultsAndConstants)
{
    // A default ChannelPairing is {2,2}. A default UpdateInfo applies the taper and has every
    // source flag off.
    EXPECT_EQ(ChannelPairing{}, (ChannelPairing{2, 2}));
    const UpdateInfo info;
    EXPECT_TRUE(info.applyTaper);
    EXPECT_FALSE(info.fromSmoothing || info.fromSampleAccurateQueue || info.spareFlag ||
                 info.boundVariableWritten || info.fromBlockSync);

    EXPECT_NEAR(kTaperZero, std::pow(10.0, -2.4), 1e-18);
    EXPECT_NEAR(kTaperAntiZero, 1.0039969839853866, 1e-15);
    EXPECT_NEAR(kTaperLogOffset, 0.0007189687619970018, 1e-15);
    EXPECT_NEAR(kTaperUnity, 0.9992815477827042, 1e-15);
    EXPECT_NEAR(kTaperAntiLogScale, kTaperUnity, 1e-12);
}

TEST(KernelRecords, ChannelCounts)
{
    // Negative and out-of-range formats give 0, and so do some formats inside the range, such as
    // 21 and 27.
    const std::pair<int32_t, uint32_t> cases[] = {{0, 0},   {1, 1},   {2, 2},  {5, 4},   {14, 8},
                                                  {16, 9},  {20, 12}, {21, 0}, {22, 12}, {25, 14},
                                                  {26, 24}, {27, 0},  {-1, 0}, {1000, 0}};
    for (const auto& [format, count] : cases)
        EXPECT_EQ(channelCountOfFormat(format), count) << format;
}

} // namespace
