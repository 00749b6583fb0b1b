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
    for (const auto& c :
         {Case{"Threshold=-24", "Threshold", "-24"}, Case{"CompOFFON=SWITCH ON", "CompOFFON", "SWITCH ON"},
          Case{" Knee Width = 6 ", "Knee Width", "6"}, Case{"1=norm:0.5", "1", "norm:0.5"},
          Case{"Odd=a=b", "Odd", "a=b"}})
    {
        const auto a = parseAssignment(c.text);
        EXPECT_EQ(a.key, c.key) << c.text;
        EXPECT_EQ(a.value, c.value) << c.text;
    }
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
    for (const char* bad : {"Volume=1", "Gain=loud", "Mode=Hot", "Gain=norm:x", "Gain=nan"})
        EXPECT_THROW(vst3host::resolveAssignment(plugin, parseAssignment(bad)), HostError) << bad;
}
