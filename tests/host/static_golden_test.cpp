// Static settings sound exactly as they always have: renders through the built bundle compared sample for
// sample with files rendered by an earlier build. With VORNIK_WRITE_GOLDENS=1 the test writes the files
// instead (only ever from a build whose sound is the reference).
#include "vst3host/audiofile.h"
#include "vst3host/render.h"

#include "tempfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace
{

// Both the synthesized guitar phrase and the key tone are computed at this rate, so every golden
// holds exactly kFrames frames at 48 kHz. Changing either constant changes every rendered sample,
// and the goldens would have to be written again.
constexpr double kSampleRateHz = 48000.0;
constexpr std::size_t kFrames = 36000; // 0.75 s: attack, the loudest notes and part of a release

// Only channel 0 of the phrase is used. resize cuts it to kFrames, or pads it with zeros if it is
// shorter. Any channel count other than 2 gives mono input.
vst3host::AudioData guitar(std::size_t channels)
{
    auto phrase = vst3host::synthesizeGuitarPhrase(kSampleRateHz);
    auto left = phrase.channels[0];
    left.resize(kFrames);
    vst3host::AudioData input{kSampleRateHz, {left}};
    if (channels == 2)
    {
        // The right channel: the same phrase 9 dB lower and a quarter second later.
        std::vector<float> right(kFrames, 0.0f);
        // The loop starts at 12000, so i - 12000 never goes below zero, and the first 12000 right
        // samples stay silent.
        for (std::size_t i = 12000; i < kFrames; ++i)
            right[i] = 0.355f * left[i - 12000];
        input.channels.push_back(std::move(right));
    }
    return input;
}

// A 120 Hz tone that starts after 0.2 s, to key the detector from the side chain.
vst3host::AudioData keyTone()
{
    std::vector<float> samples(kFrames, 0.0f);
    // 9600 frames at 48 kHz is the 0.2 s onset, and every sample before it stays zero.
    for (std::size_t i = 9600; i < kFrames; ++i)
        samples[i] = float(0.5 * std::sin(2.0 * std::numbers::pi * 120.0 * double(i) / kSampleRateHz));
    return {kSampleRateHz, {samples}};
}

// Each Case is one rendered setting. name is both the golden's file name and the test name suffix,
// channels chooses mono or stereo guitar, sidechain adds the key tone file, and assignments are
// the "Name=value" strings handed to the renderer.
struct Case
{
    const char* name;
    std::size_t channels;
    bool sidechain;
    int blockFrames;
    std::vector<std::string> assignments;
};

const std::vector<Case>& cases()
{
    // The table is built once, on the first call. None of the block sizes divides 36000 frames, so
    // the input never splits into whole blocks; for example 36000 = 70 × 512 + 160 and 36000 = 108
    // × 333 + 36.
    static const std::vector<Case> table = {
        {"pedal",
         1,
         false,
         512,
         {"CompOFFON=SWITCH ON", "Threshold=-24", "Ratio=4", "Attack Time=10", "Release Time=200",
          "Knee Width=6", "Output Gain=6"}},
        {"limiter-analog-right",
         2,
         false,
         256,
         {"CompOFFON=SWITCH ON", "Processor=LIMIT", "Time Constant=Analog", "Threshold=-30", "Attack Time=1",
          "Release Time=80", "Input Channel=Right", "Det Gain=4.5"}},
        {"expander",
         1,
         false,
         441,
         {"CompOFFON=SWITCH ON", "Processor=EXPAND", "Threshold=-20", "Ratio=4", "Knee Width=10",
          "Release Time=50"}},
        {"gate",
         2,
         false,
         1024,
         {"CompOFFON=SWITCH ON", "Processor=GATE", "Threshold=-40", "Attack Time=2", "Release Time=30",
          "Output Gain=3"}},
        {"sidechain-filtered",
         1,
         true,
         333,
         {"CompOFFON=SWITCH ON", "Signal Source=SideChain", "SC Filter Off/On=SWITCH ON", "CriticalFreq=150",
          "Q=2", "Threshold=-36", "Ratio=8", "Attack Time=5", "Release Time=120"}},
        {"off", 2, false, 512, {"CompOFFON=SWITCH OFF", "Threshold=-40", "Ratio=10", "Output Gain=12"}},
        {"bypassed", 2, false, 512, {"CompOFFON=SWITCH ON", "Threshold=-40", "Ratio=10", "Bypass=1"}},
    };
    return table;
}

std::filesystem::path goldenPath(const Case& c)
{
    // VORNIK_GOLDEN_DIR comes from the build, and the case name picks the file. For example,
    // "gate" reads or writes gate.wav in that folder.
    return std::filesystem::path(VORNIK_GOLDEN_DIR) / (std::string(c.name) + ".wav");
}

class StaticGolden : public testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(StaticGolden, RendersAsTheReferenceBuildDid)
{
    const Case& c = GetParam();
    vst3host::Module module{VORNIK_BUNDLE};
    vst3host::RenderSettings settings;
    settings.assignments = c.assignments;
    settings.blockFrames = c.blockFrames;
    // The key file path is worked out for every case but written only for side-chain cases.
    // tempPath adds the process id, so parallel runs do not collide.
    const auto sidechainPath = tempPath(std::string(c.name) + "-key.wav");
    if (c.sidechain)
    {
        vst3host::writeAudioFile(sidechainPath, keyTone());
        settings.sidechainPath = sidechainPath;
    }
    vst3host::RenderReport report;
    const auto output = vst3host::render(module, guitar(c.channels), settings, report);
    // The temporary key file is deleted before any ASSERT below can end the test early, so a
    // failed comparison does not leave it behind.
    if (c.sidechain)
        std::filesystem::remove(sidechainPath);

    const char* write = std::getenv("VORNIK_WRITE_GOLDENS");
    // Only the exact value "1" switches to write mode; any other value, or an unset variable,
    // compares against the stored files.
    if (write && std::string(write) == "1")
    {
        vst3host::writeAudioFile(goldenPath(c), output);
        // The run is marked skipped rather than passed, so a write run is never reported as a
        // successful comparison.
        GTEST_SKIP() << "wrote " << goldenPath(c);
    }

    const auto golden = vst3host::readAudioFile(goldenPath(c));
    // ASSERT stops the test on a channel or length mismatch, which keeps the indexing below inside
    // both vectors.
    ASSERT_EQ(golden.channels.size(), output.channels.size());
    for (std::size_t ch = 0; ch < golden.channels.size(); ++ch)
    {
        ASSERT_EQ(golden.channels[ch].size(), output.channels[ch].size());
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < golden.channels[ch].size(); ++i)
            if (golden.channels[ch][i] != output.channels[ch][i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << "channel " << ch << ", first at frame " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, StaticGolden, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param)
                         {
                             // Test names may only hold letters, digits and underscores, so
                             // hyphens become underscores; for example "limiter-analog-right"
                             // becomes "limiter_analog_right".
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });
