// One instance driven from two threads at once, as every host does: the audio thread processes blocks with
// automation of every parameter while the main thread changes parameters, saves and loads states, changes
// the program and toggles Bypass, or opens, uses and closes the editor. The ThreadSanitizer build runs this
// program and fails on any report.
#include "bundlefixture.h"
#include "vst3host/editorwindow.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "cairoexit.h"
#include "subprocess.h"
#include "xvfbserver.h"
#endif

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kRateHz = 48000.0;
constexpr int32 kMaxBlock = 256;

class TwoThreads : public BundleTest
{
protected:
    void SetUp() override
    {
        plugin = std::make_unique<vst3host::Plugin>(*module);
        for (const auto& p : plugin->parameters())
            if ((p.flags & ParameterInfo::kCanAutomate) != 0 &&
                (p.flags & ParameterInfo::kIsProgramChange) == 0)
                automatable.push_back(p.id);
        plugin->prepare(kRateHz, kMaxBlock);
        harness = std::make_unique<vst3host::ProcessHarness>(
            vst3host::ProcessHarness::layoutOf(*plugin, kMaxBlock, kRateHz));
    }

    // Blocks of random size on their own thread, each automating every parameter, until `done`; counts the
    // blocks and the output samples that were not finite.
    std::thread startAudio(std::atomic<bool>& done, std::atomic<long>& blocks, std::atomic<long>& nonFinite)
    {
        return std::thread(
            [this, &done, &blocks, &nonFinite]
            {
                std::mt19937 random(3);
                std::uniform_int_distribution<int32> size(1, kMaxBlock);
                std::uniform_real_distribution<ParamValue> unit(0.0, 1.0);
                std::int64_t phase = 0;
                while (!done.load())
                {
                    const int32 frames = size(random);
                    for (const ParamID id : automatable)
                        harness->inputChanges().addChange(id, frames - 1, id == kBypass ? 0.0 : unit(random));
                    for (int32 channel = 0; channel < 2; ++channel)
                        fillSine(harness->input(0, channel).first(std::size_t(frames)), 0.5, 0.01, phase);
                    if (harness->process(plugin->processor(), frames) != kResultOk)
                        nonFinite.fetch_add(1);
                    for (const float s : harness->output(0, 0).first(std::size_t(frames)))
                        if (!std::isfinite(s))
                            nonFinite.fetch_add(1);
                    blocks.fetch_add(1);
                }
            });
    }

    std::unique_ptr<vst3host::Plugin> plugin;
    std::unique_ptr<vst3host::ProcessHarness> harness;
    std::vector<ParamID> automatable;
};

TEST_F(TwoThreads, MainThreadWorkWhileTheAudioThreadProcesses)
{
    IEditController& controller = plugin->controller();
    const auto saved = plugin->getState();
    std::mt19937 random(5);
    std::uniform_real_distribution<ParamValue> unit(0.0, 1.0);
    // What the main thread does, in turn; each is one thing a host or the editor does there.
    const std::vector<std::function<void()>> mainThreadWork = {
        [&]
        {
            for (const ParamID id : automatable)
                controller.setParamNormalized(id, unit(random));
        },
        [&] { EXPECT_EQ(plugin->setState(plugin->getState()), kResultOk); },
        [&] { EXPECT_EQ(plugin->setState(saved), kResultOk); },
        [&] { controller.setParamNormalized(kPresetList, 0.0); },
        [&] { controller.setParamNormalized(kBypass, 1.0); },
        [&] { controller.setParamNormalized(kBypass, 0.0); },
        [&]
        {
            for (const auto& p : plugin->parameters())
                EXPECT_TRUE(std::isfinite(controller.getParamNormalized(p.id)));
        },
    };

    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::atomic<long> nonFinite{0};
    std::thread audio = startAudio(done, blocks, nonFinite);
    // Rounds go on until the audio thread has run long enough beside them, however the two are scheduled.
    for (int round = 0; round < 200 || blocks.load() < 2000; ++round)
        for (const auto& work : mainThreadWork)
            work();
    done = true;
    audio.join();
    EXPECT_EQ(nonFinite.load(), 0);
}

#if defined(_WIN32)
// Under Wine every window takes seconds to open: a few rounds, each beside the audio thread.
constexpr int kEditorRounds = 3;

// The editor in a Win32 window, clicked with messages posted to its own window (the host window's child).
class EditorDisplay
{
public:
    static std::optional<EditorDisplay> open() { return EditorDisplay(); }

    bool click(const vst3host::EditorWindow& window, int x, int y) const
    {
        const HWND editor = GetWindow(reinterpret_cast<HWND>(window.windowId()), GW_CHILD);
        const LPARAM where = MAKELPARAM(x, y);
        return editor && PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, where) &&
               PostMessageW(editor, WM_LBUTTONUP, 0, where);
    }
};
#else
constexpr int kEditorRounds = 20;

// The editor fills the font caches that cairo and fontconfig keep for the life of the process; they are
// released after the last test, so that the leak checker sees a clean heap.
class FontCacheRelease : public ::testing::Environment
{
public:
    void TearDown() override { VSTGUI::releaseFontCachesAtExit(); }
};
const auto* const fontCacheRelease = ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

// The editor on an X server of its own, clicked through the server.
class EditorDisplay
{
public:
    static std::optional<EditorDisplay> open()
    {
        auto server = VSTGUI::X11::Test::XvfbServer::start();
        auto xdotool = VSTGUI::X11::findOnPath("xdotool");
        if (!server || !xdotool)
            return std::nullopt;
        setenv("DISPLAY", server->displayName().c_str(), 1);
        return EditorDisplay(std::move(*server), std::move(*xdotool));
    }

    bool click(const vst3host::EditorWindow& window, int x, int y) const
    {
        return VSTGUI::X11::runCapturingOutput({xdotool, "mousemove", "--window",
                                                std::to_string(window.windowId()), std::to_string(x),
                                                std::to_string(y), "click", "1"})
            .has_value();
    }

private:
    EditorDisplay(VSTGUI::X11::Test::XvfbServer&& xServer, std::string&& clicker)
        : server(std::move(xServer)), xdotool(std::move(clicker))
    {
    }

    VSTGUI::X11::Test::XvfbServer server;
    std::string xdotool;
};
#endif

// The editor opened in a window, its foot switch clicked, its page and its controls moved by the host, its
// meter fed, and closed again, round after round beside the audio thread.
TEST_F(TwoThreads, TheEditorOpensIsUsedAndClosesWhileTheAudioThreadProcesses)
{
    const auto display = EditorDisplay::open();
    if (!display)
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    IEditController& controller = plugin->controller();
    constexpr ParamID kView = 39;
    constexpr int kFootSwitchX = 365;
    constexpr int kFootSwitchY = 565;

    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::atomic<long> nonFinite{0};
    std::thread audio = startAudio(done, blocks, nonFinite);
    for (int round = 0; round < kEditorRounds || blocks.load() < 2000; ++round)
    {
        controller.setParamNormalized(kView, 0.0);
        vst3host::EditorWindow window(*plugin);
        window.run(std::chrono::milliseconds(30));
        EXPECT_TRUE(display->click(window, kFootSwitchX, kFootSwitchY));
        window.run(std::chrono::milliseconds(30));
        controller.setParamNormalized(kCompOnOff, round % 2);
        controller.setParamNormalized(kMeter, 0.5 + 0.01 * (round % 40));
        controller.setParamNormalized(kView, (round % 4) / 3.0);
        window.run(std::chrono::milliseconds(30));
    }
    done = true;
    audio.join();
    EXPECT_EQ(nonFinite.load(), 0);
}

} // namespace
} // namespace vst3test
