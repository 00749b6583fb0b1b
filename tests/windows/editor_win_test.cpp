// The editor of the bundle's Windows module as a Windows host shows it: opened through the host library in a
// top-level Win32 window ("HWND"), driven with window messages posted to the editor's own window and read
// back from the screen. Its pages are compared with the Linux module's editor on the same pages (captured by
// the test's fixture): the same art and layout, drawn by Direct2D and DirectWrite instead of cairo.
#include "vst3host/editorwindow.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using vst3host::EditorWindow;

namespace
{

constexpr Vst::ParamID kCompOnOff = 9;
constexpr Vst::ParamID kView = 39;
constexpr Vst::ParamID kScale = 131077;
constexpr auto kSettle = std::chrono::milliseconds(300);
constexpr const char* kPages[] = {"Main", "Filter", "Options", "About"};

// Where things are in the editor window at 100 %.
constexpr int kLampX = 354;
constexpr int kLampY = 76;
constexpr int kFootSwitchX = 365;
constexpr int kFootSwitchY = 565;
constexpr Vst::ParamID kThreshold = 1;
constexpr int kThresholdKnobX = 363;
constexpr int kThresholdKnobY = 158;

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;

    const std::uint8_t* at(int x, int y) const { return &bgra[(std::size_t(y) * width + x) * 4]; }
};

template <class Interface>
struct ComRelease
{
    void operator()(Interface* object) const noexcept { object->Release(); }
};
template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease<Interface>>;

// A PNG file as 8-bit BGRA rows, decoded by the Windows Imaging Component; empty when it cannot be read.
Image readPng(const std::filesystem::path& path)
{
    IWICImagingFactory* rawFactory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(&rawFactory))))
        return {};
    const ComPtr<IWICImagingFactory> factory(rawFactory);
    IWICBitmapDecoder* rawDecoder = nullptr;
    if (FAILED(factory->CreateDecoderFromFilename(path.wstring().c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &rawDecoder)))
        return {};
    const ComPtr<IWICBitmapDecoder> decoder(rawDecoder);
    IWICBitmapFrameDecode* rawFrame = nullptr;
    if (FAILED(decoder->GetFrame(0, &rawFrame)))
        return {};
    const ComPtr<IWICBitmapFrameDecode> frame(rawFrame);
    IWICBitmapSource* rawConverted = nullptr;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), &rawConverted)))
        return {};
    const ComPtr<IWICBitmapSource> converted(rawConverted);
    UINT width = 0;
    UINT height = 0;
    if (FAILED(converted->GetSize(&width, &height)))
        return {};
    Image image{int(width), int(height), std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    if (FAILED(converted->CopyPixels(nullptr, width * 4, UINT(image.bgra.size()), image.bgra.data())))
        return {};
    return image;
}

class WindowsEditor : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        module = new vst3host::Module(VORNIK_BUNDLE);
    }
    static void TearDownTestSuite()
    {
        delete module;
        CoUninitialize();
    }
    void SetUp() override { plugin = std::make_unique<vst3host::Plugin>(*module); }

    // What the window shows now.
    static Image capture(const EditorWindow& window)
    {
        const auto path = std::filesystem::temp_directory_path() /
                          ("vornik-editor-" + std::to_string(GetCurrentProcessId()) + ".png");
        window.screenshot(path);
        Image image = readPng(path);
        std::filesystem::remove(path);
        return image;
    }

    // Serves the window until `condition` holds, for five seconds at most; answers whether it held.
    static bool runUntil(EditorWindow& window, const std::function<bool()>& condition)
    {
        window.run(std::chrono::seconds(5), condition);
        return condition();
    }

    static bool lampLit(EditorWindow& window)
    {
        window.run(kSettle);
        const Image image = capture(window);
        return image.width > kLampX && image.at(kLampX, kLampY)[2] > 200;
    }

    bool performed(Vst::ParamID id, double value) const
    {
        for (const auto& edit : plugin->handler().performedEdits())
            if (edit.id == id && std::abs(edit.value - value) < 1e-6)
                return true;
        return false;
    }

    static vst3host::Module* module;
    std::unique_ptr<vst3host::Plugin> plugin;
};

vst3host::Module* WindowsEditor::module = nullptr;

// A click at (x, y) of the editor's own window (the host window's child), as the window's messages: the left
// button's, or the right one's.
void clickAt(const EditorWindow& window, int x, int y, bool right = false)
{
    const HWND host = reinterpret_cast<HWND>(window.windowId());
    const HWND editor = GetWindow(host, GW_CHILD);
    ASSERT_NE(editor, nullptr) << "the editor made no window inside the host's";
    const LPARAM where = MAKELPARAM(x, y);
    PostMessageW(editor, WM_MOUSEMOVE, 0, where);
    PostMessageW(editor, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, where);
    PostMessageW(editor, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, where);
}

} // namespace

TEST_F(WindowsEditor, OpensInAHostWindowAsAChildWindowOfItsSize)
{
    IPtr<IPlugView> fresh = owned(plugin->controller().createView(Vst::ViewType::kEditor));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->isPlatformTypeSupported("HWND"), kResultTrue);
    for (const char* other : {"X11EmbedWindowID", "hwnd", "NSView"})
        EXPECT_EQ(fresh->isPlatformTypeSupported(other), kInvalidArgument) << other;

    for (const auto order : {EditorWindow::FrameOrder::kAttachFirst, EditorWindow::FrameOrder::kFrameFirst})
    {
        EditorWindow window(*plugin, "order", order, 1.0);
        window.run(kSettle);
        EXPECT_EQ(window.viewSize().right, 741);
        EXPECT_EQ(window.viewSize().bottom, 700);
        EXPECT_EQ(window.windowSize().right, 741);
        const HWND editor = GetWindow(reinterpret_cast<HWND>(window.windowId()), GW_CHILD);
        ASSERT_NE(editor, nullptr);
        RECT client{};
        GetClientRect(editor, &client);
        EXPECT_EQ(client.right, 741);
        EXPECT_EQ(client.bottom, 700);
    }
}

// The window is made at the size the view answers before it is attached: the stored GUI size times the
// content scale, on whatever page shows, and the editor's own window fills it.
TEST_F(WindowsEditor, OpensAtTheStoredSizeTimesTheContentScale)
{
    struct Case
    {
        int scale;
        int page;
        double contentScale;
        int width;
        int height;
    };
    const Case cases[] = {
        {4, 0, 1.0, 926, 875}, {0, 1, 1.0, 481, 454}, {1, 3, 1.5, 833, 787}, {0, 0, 2.0, 963, 909}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", content scale " +
                     std::to_string(c.contentScale));
        plugin->controller().setParamNormalized(kScale, c.scale / 5.0);
        plugin->controller().setParamNormalized(kView, c.page / 3.0);
        EditorWindow window(*plugin, "stored", EditorWindow::FrameOrder::kFrameFirst, c.contentScale);
        window.run(kSettle);
        EXPECT_EQ(window.viewSize().right, c.width);
        EXPECT_EQ(window.viewSize().bottom, c.height);
        EXPECT_EQ(window.windowSize().right, c.width);
        EXPECT_EQ(window.windowSize().bottom, c.height);
        const HWND editor = GetWindow(reinterpret_cast<HWND>(window.windowId()), GW_CHILD);
        ASSERT_NE(editor, nullptr);
        RECT client{};
        GetClientRect(editor, &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);
    }
}

// run() answers whether the window is still open: when the time is up before `done` comes true, when `done`
// ends it early, and once the user has closed the window, whatever `done` says.
TEST_F(WindowsEditor, RunAnswersWhetherTheWindowIsStillOpen)
{
    plugin->controller().setParamNormalized(kView, 0.0);
    EditorWindow window(*plugin, "run", EditorWindow::FrameOrder::kFrameFirst, 1.0);
    EXPECT_TRUE(window.run(std::chrono::milliseconds(50)));
    EXPECT_TRUE(window.run(std::chrono::milliseconds(50), [] { return false; }));
    EXPECT_TRUE(window.run(std::chrono::seconds(5), [] { return true; }));
    EXPECT_FALSE(window.isClosed());

    PostMessageW(reinterpret_cast<HWND>(window.windowId()), WM_CLOSE, 0, 0);
    EXPECT_FALSE(window.run(std::chrono::seconds(5), [] { return false; }));
    EXPECT_TRUE(window.isClosed());
    EXPECT_FALSE(window.run(std::chrono::seconds(5), [] { return true; }));
    EXPECT_FALSE(window.run(std::chrono::milliseconds(50)));
}

namespace
{

// How far a capture is from a reference of the same size: the mean difference per colour channel and the
// share of pixels that differ by more than a quarter in some channel.
struct Distance
{
    double meanPerChannel = 0.0;
    double distantShare = 0.0;

    bool close() const { return meanPerChannel < 1.0 && distantShare < 0.005; }
};

Distance distanceBetween(const Image& shown, const Image& reference)
{
    double sum = 0.0;
    long distant = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
        {
            int largest = 0;
            for (int c = 0; c < 3; ++c)
            {
                const int difference = std::abs(int(shown.at(x, y)[c]) - int(reference.at(x, y)[c]));
                sum += difference;
                largest = std::max(largest, difference);
            }
            distant += largest > 64 ? 1 : 0;
        }
    const double pixels = double(shown.width) * shown.height;
    return {sum / (3.0 * pixels), distant / pixels};
}

} // namespace

// Every page looks like the Linux editor's: the same size, and nearly every pixel the same colour within a
// little; text edges, drawn by another rasteriser from the same font, make up most of the difference. A
// window that Wine has not finished showing on a busy machine is read again, a few times.
TEST_F(WindowsEditor, EveryPageLooksLikeTheLinuxEditors)
{
    constexpr int kAttempts = 10;
    const std::filesystem::path references(VORNIK_LINUX_SCREENSHOTS);
    for (int page = 0; page < 4; ++page)
    {
        SCOPED_TRACE(kPages[page]);
        plugin->controller().setParamNormalized(kView, page / 3.0);
        EditorWindow window(*plugin, kPages[page], EditorWindow::FrameOrder::kFrameFirst, 1.0);
        const Image reference = readPng(references / (std::string(kPages[page]) + ".png"));
        ASSERT_GT(reference.width, 0) << "no Linux screenshot";
        Distance distance;
        for (int attempt = 0; attempt < kAttempts && !distance.close(); ++attempt)
        {
            window.run(kSettle);
            const Image shown = capture(window);
            ASSERT_EQ(shown.width, reference.width);
            ASSERT_EQ(shown.height, reference.height);
            distance = distanceBetween(shown, reference);
        }
        EXPECT_LT(distance.meanPerChannel, 1.0) << "mean difference per channel";
        EXPECT_LT(distance.distantShare, 0.005) << "share of pixels that differ by more than a quarter";
    }
}

// A click on the foot switch, as the messages Windows sends the editor's window, reaches the host as one
// gesture and lights the lamp; the host's change of the parameter puts it out again.
TEST_F(WindowsEditor, AClickOnTheFootSwitchReachesTheHost)
{
    plugin->controller().setParamNormalized(kView, 0.0);
    EditorWindow window(*plugin, "click", EditorWindow::FrameOrder::kFrameFirst, 1.0);
    ASSERT_FALSE(lampLit(window));
    plugin->handler().clear();
    clickAt(window, kFootSwitchX, kFootSwitchY);
    EXPECT_TRUE(runUntil(window, [&] { return plugin->handler().edits().size() == 3; }));
    using Kind = vst3host::RecordedEdit::Kind;
    std::vector<std::pair<Kind, Vst::ParamID>> calls;
    for (const auto& edit : plugin->handler().edits())
        calls.emplace_back(edit.kind, edit.id);
    EXPECT_EQ(calls, (std::vector<std::pair<Kind, Vst::ParamID>>{
                         {Kind::Begin, kCompOnOff}, {Kind::Perform, kCompOnOff}, {Kind::End, kCompOnOff}}));
    EXPECT_TRUE(performed(kCompOnOff, 1.0));
    EXPECT_DOUBLE_EQ(plugin->controller().getParamNormalized(kCompOnOff), 1.0);
    EXPECT_TRUE(lampLit(window));
    plugin->controller().setParamNormalized(kCompOnOff, 0.0);
    EXPECT_FALSE(lampLit(window));
}

// The host's content scale multiplies the GUI's own size: the window grows, and the foot switch is where the
// scale puts it.
TEST_F(WindowsEditor, TheHostsContentScaleResizesTheEditor)
{
    plugin->controller().setParamNormalized(kView, 0.0);
    EditorWindow window(*plugin, "scaled", EditorWindow::FrameOrder::kFrameFirst, 1.0);
    window.run(kSettle);
    EXPECT_TRUE(window.setContentScale(1.25));
    EXPECT_TRUE(runUntil(window, [&] { return window.windowSize().right == 926; }));
    EXPECT_EQ(window.viewSize().bottom, 875);
    const HWND editor = GetWindow(reinterpret_cast<HWND>(window.windowId()), GW_CHILD);
    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_EQ(client.right, 926);
    clickAt(window, kFootSwitchX * 5 / 4, kFootSwitchY * 5 / 4);
    EXPECT_TRUE(runUntil(window, [&] { return performed(kCompOnOff, 1.0); }));
}

// A right click, as the messages Windows sends, pops up the host's menu of the parameter under it at the
// click; the host finds that parameter through the view as well.
TEST_F(WindowsEditor, ARightClickPopsUpTheHostsMenuOfTheParameter)
{
    plugin->controller().setParamNormalized(kView, 0.0);
    EditorWindow window(*plugin, "menu", EditorWindow::FrameOrder::kFrameFirst, 1.0);
    window.run(kSettle);
    clickAt(window, kThresholdKnobX, kThresholdKnobY, true);
    EXPECT_TRUE(runUntil(window, [&] { return !plugin->handler().contextMenus().empty(); }));
    const auto menus = plugin->handler().contextMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].parameter, std::optional<Vst::ParamID>(kThreshold));
    EXPECT_TRUE(menus[0].poppedUp);
    EXPECT_EQ(menus[0].x, kThresholdKnobX);
    EXPECT_EQ(menus[0].y, kThresholdKnobY);
    EXPECT_EQ(window.parameterAt(kThresholdKnobX, kThresholdKnobY), std::optional<Vst::ParamID>(kThreshold));
}
