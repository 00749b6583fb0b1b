// The host-side taper and meter parameter classes.
#include "customparameters.h"

#include "pluginterfaces/base/ustring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Tessel;

// Converts `toString`'s UTF-16 text to ASCII so tests can compare it with plain string literals.
std::string text(const Parameter& parameter, ParamValue normalized)
{
    String128 wide{};
    parameter.toString(normalized, wide);
    char narrow[128]{};
    UString(wide, 128).toAscii(narrow, 128);
    return narrow;
}

enum class Kind
{
    Log,
    AntiLog,
    VoltOctave
};

// Builds one of the three tapers with ids 1 to 3; the trailing return gives an empty pointer when
// the kind matches no case.
IPtr<TaperParameter> make(Kind kind, double min, double max, double defaultPlain = 0.0)
{
    switch (kind)
    {
    case Kind::Log:
        return owned(new LogParameter(STR16("Log"), 1, STR16("dB"), min, max, defaultPlain));
    case Kind::AntiLog:
        return owned(new AntiLogParameter(STR16("AntiLog"), 2, STR16("dB"), min, max, defaultPlain));
    case Kind::VoltOctave:
        return owned(new VoltOctaveParameter(STR16("VoltOctave"), 3, STR16("Hz"), min, max, defaultPlain));
    }
    return {};
}

class TaperEnds : public ::testing::TestWithParam<Kind>
{
};

TEST_P(TaperEnds, ReachTheRangeExactlyAndClampOutsideIt)
{
    // The default of 20 is the range's bottom, so it should come out as normalized 0.
    const auto parameter = make(GetParam(), 20.0, 20480.0, 20.0);
    EXPECT_EQ(parameter->toPlain(0.0), 20.0);
    EXPECT_EQ(parameter->toPlain(1.0), 20480.0);
    EXPECT_EQ(parameter->toNormalized(20.0), 0.0);
    EXPECT_EQ(parameter->toNormalized(20480.0), 1.0);
    EXPECT_EQ(parameter->toNormalized(10.0), 0.0);
    EXPECT_EQ(parameter->toNormalized(40000.0), 1.0);
    // The default plain value passes through the class's own curve into information and value.
    EXPECT_EQ(parameter->getInfo().defaultNormalizedValue, 0.0);
    EXPECT_EQ(parameter->getNormalized(), 0.0);
    // The curve rises across the range.
    double previous = parameter->toPlain(0.0);
    // In steps of 0.05, each plain value must rise above the one before and map back to its
    // normalized value within 2e-3.
    for (double n = 0.05; n <= 1.0; n += 0.05)
    {
        const double plain = parameter->toPlain(n);
        EXPECT_GT(plain, previous) << n;
        EXPECT_NEAR(parameter->toNormalized(plain), n, 2e-3) << n;
        previous = plain;
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, TaperEnds, ::testing::Values(Kind::Log, Kind::AntiLog, Kind::VoltOctave));

TEST(TaperCurves, LogAndAntiLogClampNormalisedInputs)
{
    for (const Kind kind : {Kind::Log, Kind::AntiLog})
    {
        const auto parameter = make(kind, -10.0, 10.0);
        EXPECT_EQ(parameter->toPlain(-0.5), -10.0);
        EXPECT_EQ(parameter->toPlain(1.5), 10.0);
    }
}

TEST(TaperCurves, MidpointsFollowTheCorrectedCurves)
{
    // The corrected log curve, not the kernel's plain 5/12 * log10(0.5) + 1 = 0.87457.
    EXPECT_NEAR(make(Kind::Log, 0.0, 1.0)->toPlain(0.5), 0.87538, 1e-5);
    // The anti-log curve mirrors the log curve, so its midpoint is 1 minus the log midpoint.
    EXPECT_NEAR(make(Kind::AntiLog, 0.0, 1.0)->toPlain(0.5), 1.0 - 0.87538, 2e-3);
    // 20 to 20480 Hz spans 10 octaves, since 20 * 2^10 = 20480, so the midpoint is 5 octaves up:
    // 20 * 32 = 640.
    const auto octaves = make(Kind::VoltOctave, 20.0, 20480.0, 640.0);
    EXPECT_NEAR(octaves->toPlain(0.5), 640.0, 0.01);
    EXPECT_NEAR(octaves->toNormalized(640.0), 0.5, 1e-6);
    EXPECT_NEAR(octaves->getInfo().defaultNormalizedValue, 0.5, 1e-6);
}

TEST(TaperTexts, PrintThePlainValueWithThePrecisionAndReadNumbersBack)
{
    const auto parameter = make(Kind::VoltOctave, 20.0, 20480.0);
    parameter->setPrecision(2);
    EXPECT_EQ(text(*parameter, 0.5), "640.00");
    parameter->setPrecision(0);
    EXPECT_EQ(text(*parameter, 1.0), "20480");

    ParamValue normalized = -1.0;
    EXPECT_TRUE(parameter->fromString(STR16("640"), normalized));
    EXPECT_NEAR(normalized, 0.5, 1e-6);
    normalized = -1.0;
    // Empty or non-numeric text is refused, and `normalized` keeps -1.0.
    EXPECT_FALSE(parameter->fromString(STR16(""), normalized));
    EXPECT_FALSE(parameter->fromString(STR16("loud"), normalized));
    EXPECT_EQ(normalized, -1.0);
}

TEST(PeakParameterTest, ShowsThreeDecimalsOrMinusInfinityAndRefusesTyping)
{
    // The meter's default is 0.5 while its current value starts at 1.0, and `toPlain` passes the
    // value through unchanged.
    PeakParameter meter(ParameterInfo::kIsReadOnly, 15, STR16("Comp"));
    EXPECT_EQ(meter.getInfo().defaultNormalizedValue, 0.5);
    EXPECT_EQ(meter.getNormalized(), 1.0);
    EXPECT_EQ(meter.toPlain(0.25), 0.25);
    EXPECT_EQ(text(meter, 0.5), "0.500");
    // 0.00011 still prints as 0.000, while 0.0001 below prints as minus infinity.
    EXPECT_EQ(text(meter, 0.00011), "0.000");
    String128 wide{};
    meter.toString(0.0001, wide);
    EXPECT_EQ(std::basic_string<Steinberg::char16>(wide), STR16("-\u221E"));
    ParamValue normalized = 0.0;
    // The meter refuses typed values.
    EXPECT_FALSE(meter.fromString(STR16("0.5"), normalized));
}

} // namespace
