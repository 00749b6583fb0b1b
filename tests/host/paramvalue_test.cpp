/*
 * Tests for parsing and resolving parameter settings given as text. There are two forms: single
 * NAME=VALUE assignments and timed NAME=VALUE@SECONDS automation lists. Parsing is checked on text
 * alone, for splitting, trimming and the error message each malformed form produces. Resolving is
 * checked against the test bundle's controller, which turns a key into a parameter id and a value
 * into a normalised number. Automation resolution applies the assignment rules to each point in
 * turn.
 */
#include "vst3host/error.h"
#include "vst3host/module.h"
#include "vst3host/paramvalue.h"
#include "vst3host/plugin.h"

#include <gtest/gtest.h>

using vst3host::HostError;
using vst3host::parseAssignment;

TEST(ParameterAssignment, SplitsAtTheFirstEqualsSignAndTrims)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* value;
    };
    // Only the first '=' splits. Whitespace around the key and the value is trimmed, but inner
    // spaces, as in SWITCH ON, stay.
    for (const auto& c :
         {Case{"Threshold=-24", "Threshold", "-24"}, Case{"CompOFFON=SWITCH ON", "CompOFFON", "SWITCH ON"},
          Case{" Knee Width = 6 ", "Knee Width", "6"}, Case{"1=norm:0.5", "1", "norm:0.5"},
          Case{"Odd=a=b", "Odd", "a=b"}})
    {
        const auto a = parseAssignment(c.text);
        EXPECT_EQ(a.key, c.key) << c.text;
        EXPECT_EQ(a.value, c.value) << c.text;
    }
    // A missing '=', an empty key, an empty value, or key and value made only of blanks are all
    // refused.
    for (const char* bad : {"Threshold", "=-24", "Threshold=", "  =  "})
        EXPECT_THROW(parseAssignment(bad), HostError) << bad;
}

// Against the fake bundle's controller: Gain -24..+24 dB, Mode "Clean" / "Warm Tone", Level read-only.
TEST(ParameterAssignment, ResolvesPlainListAndNormalisedValues)
{
    vst3host::Module module(FAKE_BUNDLE);
    vst3host::Plugin plugin(module);
    struct Case
    {
        const char* text;
        Steinberg::Vst::ParamID id;
        double normalized;
    };
    // Plain values map linearly over −24..+24 dB, so −6 gives (−6+24)/48 = 0.375 and +12 gives
    // 0.75. Values out of range clamp to 0 or 1, norm:1.5 included. List entries match by name in
    // any case or by index.
    for (const auto& c :
         {Case{"Gain=-6", 0, 18.0 / 48.0}, Case{"gain=+12", 0, 0.75}, Case{"0=24", 0, 1.0},
          Case{"Gain=100", 0, 1.0}, Case{"Gain=-100", 0, 0.0}, Case{"Gain=norm:0.125", 0, 0.125},
          Case{"Gain=norm:1.5", 0, 1.0}, Case{"Mode=warm tone", 2, 1.0}, Case{"Mode=Clean", 2, 0.0},
          Case{"Mode=1", 2, 1.0}, Case{"Level=0.5", 1, 0.5}})
    {
        const auto resolved = vst3host::resolveAssignment(plugin, parseAssignment(c.text));
        EXPECT_EQ(resolved.id, c.id) << c.text;
        EXPECT_NEAR(resolved.normalized, c.normalized, 1e-12) << c.text;
    }
    // An unknown parameter, a non-numeric value, an unknown list entry, a bad norm: number and NaN
    // all throw.
    for (const char* bad : {"Volume=1", "Gain=loud", "Mode=Hot", "Gain=norm:x", "Gain=nan"})
        EXPECT_THROW(vst3host::resolveAssignment(plugin, parseAssignment(bad)), HostError) << bad;
}

TEST(ParameterAutomation, ParsesTimedValuesAndRefusesMalformedOnes)
{
    // Points are comma-separated VALUE@SECONDS pairs, each part trimmed. The key is parsed as in
    // an assignment.
    const auto ramp = vst3host::parseAutomation(" Knee Width = -6@0, norm:0.5 @ 1.5 ,Warm Tone@1.5");
    EXPECT_EQ(ramp.key, "Knee Width");
    ASSERT_EQ(ramp.points.size(), 3u);
    EXPECT_EQ(ramp.points[0].value, "-6");
    EXPECT_EQ(ramp.points[0].seconds, 0.0);
    EXPECT_EQ(ramp.points[1].value, "norm:0.5");
    EXPECT_EQ(ramp.points[1].seconds, 1.5);
    EXPECT_EQ(ramp.points[2].value, "Warm Tone") << "two points at one time are a jump";

    struct Case
    {
        const char* text;
        const char* error;
    };
    // Each case gives the fragment its error text must contain. The first message covers a missing
    // key or value. The second covers any malformed point, including empty points from a trailing
    // or doubled comma and a non-number or infinite time. Negative and decreasing times get their
    // own messages, and the decreasing one quotes the offending point.
    for (const auto& c :
         {Case{"Gain", "expected NAME=VALUE@SECONDS"}, Case{"=1@0", "expected NAME=VALUE@SECONDS"},
          Case{"Gain=", "expected NAME=VALUE@SECONDS"}, Case{"Gain=1", "expected VALUE@SECONDS"},
          Case{"Gain=1@", "expected VALUE@SECONDS"}, Case{"Gain=@1", "expected VALUE@SECONDS"},
          Case{"Gain=1@0,", "expected VALUE@SECONDS"}, Case{"Gain=1@0,,2@1", "expected VALUE@SECONDS"},
          Case{"Gain=1@soon", "expected VALUE@SECONDS"}, Case{"Gain=1@inf", "expected VALUE@SECONDS"},
          Case{"Gain=1@-0.5", "negative time"}, Case{"Gain=1@0,2@2,3@1", "backwards at \"3@1\""}})
    {
        try
        {
            vst3host::parseAutomation(c.text);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << c.text << " parsed";
        }
        catch (const HostError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

TEST(ParameterAutomation, ResolvesEveryValueAsAnAssignment)
{
    vst3host::Module module(FAKE_BUNDLE);
    vst3host::Plugin plugin(module);
    // Key lookup ignores case here too. Clean resolves to 0 and Warm Tone to 1, and each point
    // keeps its time.
    const auto mode =
        vst3host::resolveAutomation(plugin, vst3host::parseAutomation("mode=Clean@0,warm tone@2"));
    EXPECT_EQ(mode.id, 2u);
    ASSERT_EQ(mode.points.size(), 2u);
    EXPECT_EQ(mode.points[0].normalized, 0.0);
    EXPECT_EQ(mode.points[1].seconds, 2.0);
    EXPECT_EQ(mode.points[1].normalized, 1.0);
    // An unknown parameter, or any one point that cannot be resolved, fails the whole automation.
    for (const char* bad : {"Volume=1@0", "Gain=0@0,loud@1"})
        EXPECT_THROW(vst3host::resolveAutomation(plugin, vst3host::parseAutomation(bad)), HostError) << bad;
}
