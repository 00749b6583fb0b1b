// End-to-end renders through the product's bundle, checked against the compressor's static curve.
#include "vst3host/audiofile.h"
#include "vst3host/render.h"

#include "tempfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace
{

constexpr double kSampleRateHz = 48000.0;

// A square wave has a constant square, so an RMS detector reads its level exactly, without ripple: the gain
// computer's output can be compared with the static curve to a fraction of a dB.
std::vector<float> squareWave(double rmsDb, double seconds, double startSeconds = 0.0)
{
    const auto frames = std::size_t(seconds * kSampleRateHz);
    const auto start = std::size_t(startSeconds * kSampleRateHz);
    const float amplitude = float(std::pow(10.0, rmsDb / 20.0));
    constexpr std::size_t kHalfPeriod = 120; // 200 Hz
    std::vector<float> samples(frames, 0.0f);
    for (std::size_t i = start; i < frames; ++i)
        samples[i] = (i / kHalfPeriod) % 2 == 0 ? amplitude : -amplitude;
    return samples;
}

std::vector<float> sineWave(double rmsDb, double seconds)
{
    const float amplitude = float(std::sqrt(2.0) * std::pow(10.0, rmsDb / 20.0));
    std::vector<float> samples(std::size_t(seconds * kSampleRateHz));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * 220.0 * double(i) / kSampleRateHz));
    return samples;
}

double rmsDb(const std::vector<float>& samples, double fromSeconds, double toSeconds)
{
    const auto from = std::size_t(fromSeconds * kSampleRateHz);
    const auto to = std::size_t(toSeconds * kSampleRateHz);
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / double(to - from) + 1e-30);
}

vst3host::AudioData mono(std::vector<float> samples)
{
    return vst3host::AudioData{kSampleRateHz, {std::move(samples)}};
}

class CompressorRender : public testing::Test
{
protected:
    vst3host::AudioData render(const vst3host::AudioData& input, vst3host::RenderSettings settings)
    {
        vst3host::RenderReport report;
        return vst3host::render(module_, input, settings, report);
    }

    vst3host::Module module_{VORNIK_BUNDLE};
};

} // namespace

TEST_F(CompressorRender, SteadyToneAboveThresholdFollowsTheStaticCurveAfterTheAttack)
{
    struct Case
    {
        const char* ratio;
        const char* compressor;
        std::size_t channels;
        double expectedChangeDb; // a tone 12 dB over a -24 dB threshold, hard knee
    };
    for (const auto& c :
         {Case{"4", "SWITCH ON", 1, -9.0}, Case{"2", "SWITCH ON", 1, -6.0}, Case{"1", "SWITCH ON", 1, 0.0},
          Case{"4", "SWITCH OFF", 1, 0.0}, Case{"4", "SWITCH ON", 2, -9.0}})
    {
        // In stereo the right channel is much quieter: the effect processes the left ("Input Channel") and
        // writes it to both outputs.
        vst3host::AudioData input{kSampleRateHz, {squareWave(-12.0, 1.0)}};
        if (c.channels == 2)
            input.channels.push_back(squareWave(-40.0, 1.0));
        vst3host::RenderSettings settings;
        settings.assignments = {"Threshold=-24",
                                "Ratio=" + std::string(c.ratio),
                                "Knee Width=0",
                                "Attack Time=10",
                                "Release Time=200",
                                "Output Gain=0",
                                "CompOFFON=" + std::string(c.compressor)};
        const auto output = render(input, settings);
        ASSERT_EQ(output.channels.size(), c.channels);
        // After the attack (and the parameter sync of the first blocks) the gain is steady.
        for (const auto& channel : output.channels)
            EXPECT_NEAR(rmsDb(channel, 0.5, 1.0) - rmsDb(input.channels[0], 0.5, 1.0), c.expectedChangeDb,
                        0.25)
                << "ratio " << c.ratio << ", " << c.compressor << ", " << c.channels << " channels";
    }
}

TEST_F(CompressorRender, SideChainDrivesTheGainOnlyWhenSelected)
{
    // A quiet main signal, far below the threshold, and a side chain that is silent for a second and then 18
    // dB over the threshold.
    const auto input = mono(squareWave(-40.0, 2.0));
    const auto sidechainPath = tempPath("sidechain.wav");
    vst3host::writeAudioFile(sidechainPath, mono(squareWave(-6.0, 2.0, 1.0)));

    struct Case
    {
        const char* source;
        double expectedLateChangeDb;
    };
    for (const auto& c : {Case{"SideChain", -13.5}, Case{"Internal", 0.0}})
    {
        vst3host::RenderSettings settings;
        settings.sidechainPath = sidechainPath;
        settings.assignments = {"Threshold=-24",
                                "Ratio=4",
                                "Knee Width=0",
                                "Attack Time=5",
                                "Release Time=100",
                                "CompOFFON=SWITCH ON",
                                "Signal Source=" + std::string(c.source)};
        const auto output = render(input, settings);
        ASSERT_EQ(output.channels.size(), 1u);
        const auto& in = input.channels[0];
        const auto& out = output.channels[0];
        EXPECT_NEAR(rmsDb(out, 0.5, 1.0) - rmsDb(in, 0.5, 1.0), 0.0, 0.1)
            << c.source << ": silent side chain";
        EXPECT_NEAR(rmsDb(out, 1.5, 2.0) - rmsDb(in, 1.5, 2.0), c.expectedLateChangeDb, 0.25) << c.source;
    }
    std::filesystem::remove(sidechainPath);
}

TEST_F(CompressorRender, AnAutomatedRenderDoesNotDependOnTheBlockSize)
{
    // Ramps, a jump inside a block and switches, as a host sends them: per block, points at their offsets.
    auto input = vst3host::synthesizeGuitarPhrase(kSampleRateHz);
    input.channels[0].resize(std::size_t(1.5 * kSampleRateHz));
    vst3host::RenderSettings settings;
    settings.assignments = {"CompOFFON=SWITCH ON", "Ratio=4", "Attack Time=5", "Release Time=150",
                            "Knee Width=6"};
    settings.automations = {"Threshold=-40@0,-10@0.6,-10@0.61237,-35@0.61237,-20@1.5",
                            "Output Gain=0@0,12@0.3,12@0.9,2@1.2", "Ratio=4@0,4@0.7,12@0.7",
                            "Processor=COMP@0,COMP@1.1,LIMIT@1.1"};
    std::vector<vst3host::AudioData> outputs;
    for (const int block : {32, 256, 4096})
    {
        settings.blockFrames = block;
        outputs.push_back(render(input, settings));
    }
    for (std::size_t k = 1; k < outputs.size(); ++k)
    {
        float largest = 0.0f;
        for (std::size_t i = 0; i < outputs[0].channels[0].size(); ++i)
            largest = std::max(largest, std::abs(outputs[k].channels[0][i] - outputs[0].channels[0][i]));
        EXPECT_LT(20.0 * std::log10(double(largest) + 1e-30), -80.0)
            << "render " << k << " against blocks of 32";
    }
}

// The reduction the summary reports is the one the engine applies, against the gain the effect has without
// its dynamics (the output gain included), in every kind, however the settings move.
TEST_F(CompressorRender, ReportsTheGainReductionTheDynamicsApply)
{
    struct Case
    {
        const char* name;
        bool sine;
        double toneDb;
        std::vector<std::string> settings;
        std::vector<std::string> automations;
        double outputGainDb;
        double expectedDb; // the steady reduction; for the sine, below its measured levels
    };
    const std::vector<Case> cases{
        {"compressor, 12 dB over at ratio 4", false, -12.0, {"Threshold=-24", "Ratio=4"}, {}, 6.0, 9.0},
        {"limiter", false, -12.0, {"Threshold=-24", "Processor=LIMIT"}, {}, 0.0, 12.0},
        {"expander, 13 dB under at ratio 4",
         false,
         -33.0,
         {"Threshold=-20", "Ratio=4", "Processor=EXPAND"},
         {},
         6.0,
         9.75},
        {"gate", false, -33.0, {"Threshold=-20", "Processor=GATE"}, {}, 0.0, 13.0},
        // An RMS detector with a slow release reads a sine above its RMS, so the engine takes away more
        // than the static curve gives for the tone's level.
        {"sine", true, -12.0, {"Threshold=-24", "Ratio=4"}, {}, 6.0, 0.0},
        // Automation of the kind or the ratio belongs to the dynamics; that of the output gain does not.
        {"gate from 0.3 s",
         false,
         -33.0,
         {"Threshold=-20", "Ratio=1"},
         {"Processor=COMP@0,GATE@0.3"},
         0.0,
         13.0},
        {"rising output gain", false, -12.0, {"Threshold=0"}, {"Output Gain=0@0,12@1"}, 0.0, 0.0},
    };
    for (const auto& c : cases)
    {
        const auto input = mono(c.sine ? sineWave(c.toneDb, 1.0) : squareWave(c.toneDb, 1.0));
        vst3host::RenderSettings settings;
        settings.assignments = {"CompOFFON=SWITCH ON", "Knee Width=0", "Attack Time=10", "Release Time=200",
                                "Output Gain=" + std::to_string(c.outputGainDb)};
        settings.assignments.insert(settings.assignments.end(), c.settings.begin(), c.settings.end());
        settings.automations = c.automations;
        double lastFraction = 0.0;
        settings.progress = [&](double fraction)
        {
            EXPECT_GT(fraction, lastFraction) << c.name;
            lastFraction = fraction;
        };
        vst3host::RenderReport report;
        const auto output = vst3host::render(module_, input, settings, report);
        EXPECT_DOUBLE_EQ(lastFraction, 1.0) << c.name << ": both renders make one progress";

        const double expected =
            c.sine ? rmsDb(input.channels[0], 0.6, 1.0) + c.outputGainDb - rmsDb(output.channels[0], 0.6, 1.0)
                   : c.expectedDb;
        EXPECT_EQ(report.reference, vst3host::ReductionReference::NeutralRender) << c.name;
        double steadySum = 0.0;
        int steadyWindows = 0;
        for (const auto& window : report.levels)
        {
            if (window.timeSeconds >= 0.6 && window.timeSeconds < 0.99)
            {
                steadySum += window.gainReductionDb;
                ++steadyWindows;
            }
        }
        EXPECT_NEAR(steadySum / steadyWindows, expected, 0.25) << c.name;
        EXPECT_GE(report.maxGainReductionDb, expected - 0.25) << c.name;
        if (c.automations.empty())
        {
            EXPECT_NEAR(report.restingGainDb, c.outputGainDb, 0.05) << c.name;
        }
    }
}

TEST_F(CompressorRender, BlendMixesTheDryInputWithTheProcessedSignal)
{
    // Output = dry · (1 − b) + processed · b, the dry signal the channel the effect processes.
    auto input = vst3host::synthesizeGuitarPhrase(kSampleRateHz);
    input.channels[0].resize(std::size_t(0.75 * kSampleRateHz));
    vst3host::RenderSettings settings;
    settings.assignments = {"CompOFFON=SWITCH ON", "Threshold=-30", "Ratio=8", "Attack Time=5",
                            "Output Gain=6"};
    const auto processed = render(input, settings);
    settings.assignments.push_back("Blend=100");
    EXPECT_EQ(render(input, settings).channels, processed.channels); // 100 % is the effect as it always was
    settings.assignments.back() = "Blend=0";
    EXPECT_EQ(render(input, settings).channels, input.channels);
    settings.assignments.back() = "Blend=50";
    const auto half = render(input, settings);
    const auto& dry = input.channels[0];
    float largest = 0.0f;
    for (std::size_t i = 0; i < dry.size(); ++i)
        largest = std::max(largest,
                           std::abs(half.channels[0][i] - (0.5f * dry[i] + 0.5f * processed.channels[0][i])));
    EXPECT_LT(largest, 1e-6f);
}

namespace
{

// A plucked 220 Hz note: `rmsDb` at its start, falling `decayDbPerSecond`, from `start` for `length` seconds.
void addNote(std::vector<float>& samples, double rmsDb, double start, double length, double decayDbPerSecond)
{
    const auto first = std::size_t(start * kSampleRateHz);
    const auto last = std::min(samples.size(), std::size_t((start + length) * kSampleRateHz));
    for (std::size_t i = first; i < last; ++i)
    {
        const double t = double(i - first) / kSampleRateHz;
        const double amplitude = std::sqrt(2.0) * std::pow(10.0, (rmsDb - decayDbPerSecond * t) / 20.0);
        samples[i] += float(amplitude * std::sin(2.0 * std::numbers::pi * 220.0 * t));
    }
}

// 60 Hz mains hum at `rmsDb` throughout.
void addHum(std::vector<float>& samples, double rmsDb)
{
    const double amplitude = std::sqrt(2.0) * std::pow(10.0, rmsDb / 20.0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] += float(amplitude * std::sin(2.0 * std::numbers::pi * 60.0 * double(i) / kSampleRateHz));
}

double peakDb(const std::vector<float>& samples, double fromSeconds, double toSeconds)
{
    float peak = 0.0f;
    for (auto i = std::size_t(fromSeconds * kSampleRateHz); i < std::size_t(toSeconds * kSampleRateHz); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return 20.0 * std::log10(double(peak) + 1e-30);
}

// Output level minus input level over a stretch, in dB.
double changeDb(const std::vector<float>& in, const std::vector<float>& out, double from, double to)
{
    return rmsDb(out, from, to) - rmsDb(in, from, to);
}

// Loud (-8 dB) and soft (-28 dB) notes in turn, 0.4 s each: 20 dB apart.
std::vector<float> loudAndSoftNotes()
{
    std::vector<float> samples(std::size_t(1.6 * kSampleRateHz), 0.0f);
    for (int k = 0; k < 4; ++k)
        addNote(samples, k % 2 == 0 ? -8.0 : -28.0, 0.4 * k, 0.4, 10.0);
    return samples;
}

// How much narrower the spread between the loud and the soft notes' RMS (the later pair, the detector
// settled) is at the output than at the input.
double spreadNarrowingDb(const std::vector<float>& in, const std::vector<float>& out)
{
    const auto spread = [](const std::vector<float>& s)
    { return rmsDb(s, 0.85, 1.15) - rmsDb(s, 1.25, 1.55); };
    return spread(in) - spread(out);
}

} // namespace

// Each factory program, chosen through the program-change parameter, does what its name says on a signal
// that shows it.
TEST_F(CompressorRender, EachFactoryPresetDoesWhatItsNameSays)
{
    struct Case
    {
        int program;
        const char* name;
        const char* criterion;
        std::vector<float> input;
        std::vector<float> sidechain; // empty: none
        std::function<double(const std::vector<float>& in, const std::vector<float>& out)> measure;
        double atLeast; // the figure's bounds
        double atMost;
    };
    std::vector<Case> cases;
    cases.push_back({1,
                     "Funk Squash",
                     "narrows loud/soft notes 20 dB apart, a quarter dry, by (dB)",
                     loudAndSoftNotes(),
                     {},
                     spreadNarrowingDb,
                     10.0,
                     15.0});
    cases.push_back({2,
                     "Country Chicken Pickin'",
                     "narrows loud/soft notes 20 dB apart, half dry, by (dB)",
                     loudAndSoftNotes(),
                     {},
                     spreadNarrowingDb,
                     4.0,
                     9.0});
    cases.push_back({3,
                     "Always-On Leveller",
                     "narrows loud/soft notes 20 dB apart, a few dB only, by (dB)",
                     loudAndSoftNotes(),
                     {},
                     spreadNarrowingDb,
                     2.0,
                     7.0});
    cases.push_back({5,
                     "Acoustic Strumming",
                     "narrows loud/soft notes 20 dB apart, evenly but short of a squash, by (dB)",
                     loudAndSoftNotes(),
                     {},
                     spreadNarrowingDb,
                     5.0,
                     8.0});
    {
        std::vector<float> note(std::size_t(1.5 * kSampleRateHz), 0.0f);
        addNote(note, -10.0, 0.0, 1.5, 30.0);
        cases.push_back({4,
                         "Lead & Slide Sustain",
                         "raises a note's tail (1.1-1.4 s, 35 dB down) against its attack by (dB)",
                         note,
                         {},
                         [](const std::vector<float>& in, const std::vector<float>& out)
                         { return changeDb(in, out, 1.1, 1.4) - changeDb(in, out, 0.02, 0.1); },
                         20.0,
                         40.0});
    }
    cases.push_back(
        {6,
         "Recording Limiter",
         "holds a tone peaking at 0 dBFS, once attacked (50 ms), to its -6 dB ceiling: peak (dBFS)",
         sineWave(-3.0, 0.6),
         {},
         [](const std::vector<float>&, const std::vector<float>& out) { return peakDb(out, 0.05, 0.6); },
         -7.5,
         -5.0});
    {
        std::vector<float> ringing(std::size_t(1.0 * kSampleRateHz), 0.0f);
        addNote(ringing, -12.0, 0.0, 0.3, 0.0);
        addNote(ringing, -70.0, 0.3, 0.7, 0.0);
        cases.push_back({7,
                         "High-Gain Gate",
                         "pulls a -70 dB tail after a -12 dB note down, against the note, by (dB)",
                         ringing,
                         {},
                         [](const std::vector<float>& in, const std::vector<float>& out)
                         { return changeDb(in, out, 0.05, 0.3) - changeDb(in, out, 0.6, 1.0); },
                         18.0,
                         40.0});
    }
    {
        std::vector<float> hum(std::size_t(1.0 * kSampleRateHz), 0.0f);
        addNote(hum, -12.0, 0.0, 0.3, 0.0);
        addHum(hum, -50.0);
        cases.push_back({8,
                         "Hum Quietener",
                         "lowers -50 dB hum after a -12 dB note, against the note, by (dB)",
                         hum,
                         {},
                         [](const std::vector<float>& in, const std::vector<float>& out)
                         { return changeDb(in, out, 0.05, 0.3) - changeDb(in, out, 0.6, 1.0); },
                         8.0,
                         20.0});
    }
    cases.push_back({9, "Side-Chain Duck",
                     "lowers a -20 dB tone while a -10 dB side chain plays, against before it, by (dB)",
                     sineWave(-20.0, 1.2), squareWave(-10.0, 1.2, 0.6),
                     [](const std::vector<float>& in, const std::vector<float>& out)
                     { return changeDb(in, out, 0.2, 0.5) - changeDb(in, out, 0.8, 1.2); },
                     12.0, 25.0});

    const auto sidechainPath = tempPath("preset-sidechain.wav");
    for (const auto& c : cases)
    {
        vst3host::RenderSettings settings;
        settings.program = c.program;
        if (!c.sidechain.empty())
        {
            vst3host::writeAudioFile(sidechainPath, mono(c.sidechain));
            settings.sidechainPath = sidechainPath;
        }
        const auto output = render(mono(c.input), settings);
        const double figure = c.measure(c.input, output.channels[0]);
        EXPECT_GE(figure, c.atLeast) << c.name << ": " << c.criterion << " " << figure;
        EXPECT_LE(figure, c.atMost) << c.name << ": " << c.criterion << " " << figure;
    }
    std::filesystem::remove(sidechainPath);
}
