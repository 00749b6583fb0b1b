// The editor opened, taken through every GUI size and every page, and closed a hundred times in a row while
// a host's audio thread processes blocks with automation of the effect's parameters: nothing crashes or
// leaks (the sanitizer builds watch), and the audio is the same as without the editor.
#include "vst3host/editorwindow.h"
#include "vst3host/liveaudio.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include "xvfbserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <numbers>
#include <thread>

using namespace Steinberg;
using vst3host::EditorWindow;
using vst3host::LiveAudio;

namespace
{

// One cycle opens the editor, steps through all six GUI sizes and the three pages 1 to 3, and then
// closes the editor.
constexpr int kCycles = 100;
constexpr Vst::ParamID kCompOnOff = 9;
constexpr Vst::ParamID kView = 39;
// Page and scale are normalized: the page index is divided by 3 (four pages), and the size index
// by 5 (six sizes).
constexpr Vst::ParamID kScale = 131077;
// Index of the page that holds the scale menu, sent as 2/3.
constexpr int kPageOptions = 2;
constexpr int kBlockFrames = 512;
constexpr double kSampleRateHz = 48000.0;
constexpr std::size_t kDigestBlocks = 40000;

// One second of stereo: 196 Hz left and 293.7 Hz right, swelling between 0.05 and 0.95 at 1.5 Hz.
vst3host::AudioData chord()
{
    vst3host::AudioData audio;
    audio.sampleRateHz = kSampleRateHz;
    audio.channels.assign(2, std::vector<float>(std::size_t(kSampleRateHz)));
    for (std::size_t i = 0; i < audio.channels[0].size(); ++i)
    {
        const double t = double(i) / kSampleRateHz;
        const double swell = 0.5 + 0.45 * std::sin(2.0 * std::numbers::pi * 1.5 * t);
        audio.channels[0][i] = float(swell * std::sin(2.0 * std::numbers::pi * 196.0 * t));
        audio.channels[1][i] = float(swell * std::sin(2.0 * std::numbers::pi * 293.7 * t));
    }
    return audio;
}

// The host's automation, the same for a given block in every run: the dynamics parameters move every block.
void automate(vst3host::ProcessHarness& harness, std::int64_t block)
{
    constexpr Vst::ParamID kAutomated[] = {0, 1, 2, 3, 4, 5, 6, 10, 11};
    for (std::size_t i = 0; i < std::size(kAutomated); ++i)
    {
        // The phase is a pure function of block and parameter. For block 10, parameter 0 gives 70
        // % 101 / 100 = 0.70, and parameter 2 gives 130 % 101 / 100 = 0.29. Both runs therefore
        // see the same automation.
        const double phase = double((block * (7 + std::int64_t(i) * 3)) % 101) / 100.0;
        harness.inputChanges().addChange(kAutomated[i], 0, phase);
    }
}

void prepare(vst3host::Plugin& plugin)
{
    // The effect is switched on before prepare, so both runs process with the compressor active.
    plugin.controller().setParamNormalized(kCompOnOff, 1.0);
    plugin.prepare(kSampleRateHz, kBlockFrames);
}

bool sizeIs(const EditorWindow& window, int width, int height)
{
    const auto size = window.windowSize();
    return size.right == width && size.bottom == height;
}

} // namespace

TEST(EditorStress, OpenSizeSwitchAndCloseAHundredTimesBesideTheAudio)
{
    const auto server = VSTGUI::X11::Test::XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "Xvfb is not installed";
    setenv("DISPLAY", server->displayName().c_str(), 1);
    vst3host::Module module(VORNIK_BUNDLE_PATH);

    struct Size
    {
        int width;
        int height;
    };
    // The window sizes expected for each scale index 0 to 5, in order.
    constexpr Size kSizes[] = {{481, 454}, {555, 525}, {629, 594}, {741, 700}, {926, 875}, {1111, 1050}};

    std::vector<std::uint64_t> withEditor;
    const auto started = std::chrono::steady_clock::now();
    {
        vst3host::Plugin plugin(module);
        prepare(plugin);
        LiveAudio audio(plugin, chord(), kBlockFrames, true, automate, kDigestBlocks);
        const auto set = [&](Vst::ParamID id, double value)
        { plugin.controller().setParamNormalized(id, value); };
        for (int cycle = 0; cycle < kCycles; ++cycle)
        {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            set(kView, 0.0);
            EditorWindow window(plugin);
            for (int scale = 0; scale < int(std::size(kSizes)); ++scale)
            {
                // The scale takes effect when the page with the scale menu is built.
                set(kScale, scale / 5.0);
                set(kView, kPageOptions / 3.0);
                const auto scaled = [&] { return sizeIs(window, kSizes[scale].width, kSizes[scale].height); };
                // Waits up to five seconds for the window to reach the size, then fails hard if it
                // never did.
                window.run(std::chrono::seconds(5), scaled);
                ASSERT_TRUE(scaled());
                set(kView, 0.0);
            }
            for (int page = 1; page <= 3; ++page)
            {
                set(kView, page / 3.0);
                window.run(std::chrono::milliseconds(10));
                audio.forwardOutputChanges();
            }
        }
        audio.stop();
        EXPECT_EQ(audio.nonFiniteSamples(), 0);
        withEditor = audio.outputDigests();
    }
    // The comparison needs more than a hundred processed blocks to mean anything.
    ASSERT_GT(withEditor.size(), 100u);

    // The same blocks without an editor.
    vst3host::Plugin reference(module);
    prepare(reference);
    LiveAudio audio(reference, chord(), kBlockFrames, false, automate, kDigestBlocks);
    // The reference run keeps processing until it has at least as many blocks as the run with the
    // editor.
    while (audio.blocksProcessed() < std::int64_t(withEditor.size()))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio.stop();
    auto without = audio.outputDigests();
    // The reference may have processed extra blocks before stop; these are dropped so the two
    // digest lists compare block by block.
    without.resize(withEditor.size());
    EXPECT_EQ(withEditor, without);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    std::cout << kCycles << " editor cycles and " << withEditor.size() << " audio blocks of " << kBlockFrames
              << " frames compared with a run without the editor, in " << elapsed.count() << " s\n";
}
