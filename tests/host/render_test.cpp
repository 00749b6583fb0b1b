/*
 * Tests of offline rendering through the test bundle, plus the synthesised guitar phrase and the
 * level plot writer. The bundle behaves as a plain gain, so every output sample can be predicted
 * from the input. Render tests build input with the ramp helper and pass settings to render: block
 * size, assignments, automation, state files and a progress callback. They then check the output
 * samples and the RenderReport figures.
 */
#include "vst3host/error.h"
#include "vst3host/render.h"
#include "vst3host/streams.h"

#include "tempfile.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Cairo and fontconfig keep font caches for the life of the process (the plot test fills them); releasing
// them after the last test keeps the leak checker of sanitizer builds quiet about them.
class FontCacheRelease : public testing::Environment
{
public:
    // Runs once, after the last test in the program.
    void TearDown() override
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// Registered at namespace scope, so it is in place before the tests run. gtest takes ownership of
// the environment object.
const testing::Environment* const fontCacheRelease = testing::AddGlobalTestEnvironment(new FontCacheRelease);

namespace
{

// Despite the name, each channel is a half-amplitude sine advancing 0.01 rad per frame. Its phase
// is shifted by one radian per channel, so the channels differ.
vst3host::AudioData ramp(std::size_t channels, std::size_t frames)
{
    vst3host::AudioData audio;
    audio.sampleRateHz = 48000.0;
    for (std::size_t c = 0; c < channels; ++c)
    {
        std::vector<float> samples(frames);
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = float(std::sin(0.01 * double(i) + double(c)) * 0.5);
        audio.channels.push_back(samples);
    }
    return audio;
}

// About 0.501, the linear factor for −6 dB.
const float kMinus6Db = float(std::pow(10.0, -6.0 / 20.0));

} // namespace

// The fake bundle is a plain gain, so every rendered sample is known.
TEST(Render, AppliesAssignmentsToEveryFrameOfEveryChannelAcrossOddBlocks)
{
    vst3host::Module module(FAKE_BUNDLE);
    for (const std::size_t channels : {std::size_t(1), std::size_t(2)})
    {
        const auto input = ramp(channels, 1000);
        vst3host::RenderSettings settings;
        // 1000 frames in blocks of 333 give three full blocks and a final block of 1 frame.
        settings.blockFrames = 333; // the last block is short
        settings.assignments = {"Gain=-6"};
        vst3host::RenderReport report;
        const auto output = vst3host::render(module, input, settings, report);

        ASSERT_EQ(output.channels.size(), channels);
        ASSERT_EQ(output.frames(), 1000);
        for (std::size_t c = 0; c < channels; ++c)
        {
            for (std::size_t i = 0; i < 1000; ++i)
                ASSERT_NEAR(output.channels[c][i], input.channels[c][i] * kMinus6Db, 1e-6f) << c << " " << i;
        }
        // Level differences, not absolute levels, are checked, because the gain alone sets them.
        EXPECT_NEAR(report.outputRmsDb - report.inputRmsDb, -6.0, 0.01);
        EXPECT_NEAR(report.outputPeakDb - report.inputPeakDb, -6.0, 0.01);
        EXPECT_EQ(report.reference, vst3host::ReductionReference::LargestGainWindow)
            << "the fake has no Ratio";
        EXPECT_NEAR(report.restingGainDb, -6.0, 0.01);
        EXPECT_NEAR(report.maxGainReductionDb, 0.0, 0.01) << "a steady gain reduces nothing below itself";
        // 1000 frames at 48 kHz hold two full 480-frame windows and part of a third, and the
        // partial window is counted.
        EXPECT_EQ(report.levels.size(), 3u) << "10 ms windows of 480 frames";
    }
}

TEST(Render, WritesAndReadsTheComponentStateAndReportsProgress)
{
    vst3host::Module module(FAKE_BUNDLE);
    const auto input = ramp(2, 4800);
    const auto statePath = tempPath("render_state.bin");

    vst3host::RenderSettings saving;
    saving.assignments = {"Gain=norm:0.25"};
    saving.stateOut = statePath;
    double lastFraction = 0.0;
    int calls = 0;
    // Each fraction must exceed the one before, and the last must be exactly 1.0.
    saving.progress = [&](double fraction)
    {
        EXPECT_GT(fraction, lastFraction);
        lastFraction = fraction;
        ++calls;
    };
    vst3host::RenderReport report;
    vst3host::render(module, input, saving, report);
    EXPECT_DOUBLE_EQ(lastFraction, 1.0);
    EXPECT_EQ(calls, 10);
    const auto state = vst3host::readFileBytes(statePath);
    // The saved component state is one double holding the normalised gain.
    ASSERT_EQ(state.size(), sizeof(double));
    double saved = 0.0;
    std::memcpy(&saved, state.data(), sizeof saved);
    EXPECT_DOUBLE_EQ(saved, 0.25);

    vst3host::RenderSettings loading;
    loading.stateIn = statePath;
    // No assignment is given, so only the loaded state can set the gain.
    const auto output = vst3host::render(module, input, loading, report);
    EXPECT_NEAR(report.outputRmsDb - report.inputRmsDb, -12.0, 0.01) << "normalised 0.25 is -12 dB";
    std::filesystem::remove(statePath);
}

TEST(Render, RefusesWhatItCannotDo)
{
    vst3host::Module module(FAKE_BUNDLE);
    vst3host::RenderReport report;
    vst3host::RenderSettings program;
    // Requesting program 0 needs a program list.
    program.program = 0;
    EXPECT_THROW(vst3host::render(module, ramp(1, 100), program, report), vst3host::HostError)
        << "the fake has no program list";
    vst3host::RenderSettings unknown;
    unknown.assignments = {"Drive=3"};
    EXPECT_THROW(vst3host::render(module, ramp(1, 100), unknown, report), vst3host::HostError);
    // Empty audio with default settings is refused.
    EXPECT_THROW(vst3host::render(module, vst3host::AudioData{}, {}, report), vst3host::HostError);
    vst3host::RenderSettings noBlock;
    // A block size of zero is refused.
    noBlock.blockFrames = 0;
    EXPECT_THROW(vst3host::render(module, ramp(1, 100), noBlock, report), vst3host::HostError);
}

// The fake's gain follows its queue sample for sample as ivstparameterchanges.h describes, so the output
// shows the curve the plug-in rebuilt from the points it was sent.
TEST(Render, AutomationReachesThePlugInSampleForSampleWhateverTheBlockSize)
{
    vst3host::Module module(FAKE_BUNDLE);
    // One channel of 2000 samples, all 0.5.
    const vst3host::AudioData input{48000.0, {std::vector<float>(2000, 0.5f)}};
    // Held at 0.25 up to 5 ms (sample 240), up to 0.75 at 15 ms, where it jumps to 0.5: 0.75 on sample 719.
    const auto expectedNormalized = [](std::size_t n) {
        // At 48 kHz, 0.005 s is sample 240 and 0.015 s is sample 720. The ramp reaches 0.75 on
        // sample 719, so it spans 479 samples. For example, n = 480 gives 0.25 + 0.5·240/479 ≈
        // 0.5005.
        return n <= 240 ? 0.25 : n <= 719 ? 0.25 + 0.5 * double(n - 240) / 479.0 : 0.5;
    };
    // The three sizes put block boundaries in different places, and 4096 is larger than the whole
    // input, so the curve must not depend on how the points fall across blocks.
    for (const int block : {32, 333, 4096})
    {
        vst3host::RenderSettings settings;
        settings.blockFrames = block;
        // The expected curve ignores the +24 dB assignment: the first point's value applies from
        // sample 0.
        settings.assignments = {"Gain=+24"};
        settings.automations = {"Gain=norm:0.25@0.005,norm:0.75@0.015,norm:0.5@0.015"};
        vst3host::RenderReport report;
        const auto output = vst3host::render(module, input, settings, report);
        ASSERT_EQ(output.frames(), 2000);
        for (std::size_t n = 0; n < 2000; ++n)
        {
            // Normalised to dB over ±24: 0.25 gives −12, 0.5 gives 0 and 0.75 gives +12.
            const double gainDb = (expectedNormalized(n) * 2.0 - 1.0) * 24.0;
            ASSERT_NEAR(output.channels[0][n], 0.5 * std::pow(10.0, gainDb / 20.0), 1e-5)
                << "block " << block << ", sample " << n;
        }
    }
}

TEST(Render, RefusesAParameterAutomatedTwice)
{
    vst3host::Module module(FAKE_BUNDLE);
    vst3host::RenderSettings settings;
    // Both entries name parameter 0, once by title and once by id.
    settings.automations = {"Gain=0@0,6@1", "0=-6@0"};
    vst3host::RenderReport report;
    EXPECT_THROW(vst3host::render(module, ramp(1, 100), settings, report), vst3host::HostError);
}

TEST(GuitarPhrase, IsDeterministicWithLoudAndSoftNotes)
{
    // Two calls at the same rate must give identical samples.
    const auto a = vst3host::synthesizeGuitarPhrase(48000.0);
    const auto b = vst3host::synthesizeGuitarPhrase(48000.0);
    ASSERT_EQ(a.channels.size(), 1u);
    EXPECT_EQ(a.channels, b.channels);

    // Peak normalised to -3 dBFS, and 100 ms windows that differ by more than 20 dB while notes sound.
    const auto& s = a.channels[0];
    float peak = 0.0f;
    for (const float x : s)
        peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(20.0 * std::log10(peak), -3.0, 0.01);
    double loudest = -200.0;
    double softest = 200.0;
    // Non-overlapping windows of 4800 frames, 100 ms at 48 kHz. Windows below −60 dB count as
    // silence and are left out of the softest.
    for (std::size_t start = 0; start + 4800 <= std::size_t(a.frames()); start += 4800)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + 4800; ++i)
            sum += double(s[i]) * s[i];
        // Mean square in dB; the 1e-20 keeps log10 finite on silent windows.
        const double db = 10.0 * std::log10(sum / 4800.0 + 1e-20);
        loudest = std::max(loudest, db);
        if (db > -60.0)
            softest = std::min(softest, db);
    }
    EXPECT_GT(loudest - softest, 20.0);
}

TEST(LevelPlot, WritesAPng)
{
    vst3host::RenderReport report;
    report.sampleRateHz = 48000.0;
    report.frames = 48000;
    for (int i = 0; i < 100; ++i)
        report.levels.push_back({i * 0.01, -20.0 - i * 0.1, -26.0, 6.0 - i * 0.1});
    const auto path = tempPath("plot.png");
    vst3host::writeLevelPlot(path, report, "test");
    const auto bytes = vst3host::readFileBytes(path);
    ASSERT_GT(bytes.size(), 8u);
    // The first four bytes of the PNG signature.
    EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG", 4), 0);
    std::filesystem::remove(path);
    // Writing into a directory that does not exist throws HostError.
    EXPECT_THROW(vst3host::writeLevelPlot("/nonexistent-dir/plot.png", report, "x"), vst3host::HostError);
}
