// The editor of the built bundle as a Linux host shows it: opened through the host library in a top-level
// window on a private Xvfb server, served by the host's run loop, driven with real X events (xdotool) and
// read back from the screen.
#include "editorwindowfixture.h"

#include "cairoexit.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <limits>

using namespace Steinberg;
using namespace editortest;
using vst3host::EditorWindow;

namespace
{

// The editor fills the font caches that cairo and fontconfig keep for the life of the process; they are
// released after the last test, when every module is unloaded, so that the leak checker sees a clean heap.
class FontCacheRelease : public ::testing::Environment
{
public:
    void TearDown() override { VSTGUI::releaseFontCachesAtExit(); }
};
const auto* const fontCacheRelease = ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

constexpr Vst::ParamID kScale = 131077;
constexpr Vst::ParamID kPresetList = 0x70727374;

constexpr int kSegmentY = 690;
constexpr int kBesidePedalX = 100;
constexpr int kBesidePedalY = 200;
// The GUI size menu on the Options page, and the height of an entry of its list, which opens below it.
constexpr int kSizeMenuX = 410;
constexpr int kSizeMenuY = 315;
constexpr int kMenuItemHeight = 20;
// The preset menu beside the page buttons, and "Funk Squash", the second entry of its list, which opens
// above.
constexpr int kPresetMenuX = 630;
constexpr int kFunkSquashY = 526;
int segmentX(int page)
{
    return 210 + 250 * (2 * page + 1) / 8;
}

} // namespace

// Made from getSize before attached (as the SDK's editorhost makes it) or attached first and sized after,
// the window opens at the stored GUI size times the content scale on whatever page shows.
TEST_F(EditorWindowTest, OpensAtTheStoredSizeOnEveryPageInEitherSizeOrder)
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
        {0, 0, 1.0, 481, 454},   {1, 1, 1.0, 555, 525},   {2, 2, 1.0, 629, 594},
        {3, 3, 1.0, 741, 700},   {4, 0, 1.0, 926, 875},   {5, 1, 1.0, 1111, 1050},
        {3, 0, 1.5, 1111, 1050}, {4, 2, 1.5, 1389, 1312}, {0, 3, 2.0, 963, 909},
    };
    for (const auto order : {EditorWindow::SizeOrder::kSizeFirst, EditorWindow::SizeOrder::kAttachFirst})
        for (const Case& c : cases)
        {
            SCOPED_TRACE("scale " + std::to_string(c.scale) + ", page " + std::to_string(c.page) +
                         ", content scale " + std::to_string(c.contentScale) +
                         (order == EditorWindow::SizeOrder::kSizeFirst ? ", size first" : ", attach first"));
            setParameter(kScale, c.scale / 5.0);
            setParameter(kView, c.page / 3.0);
            EditorWindow window(*plugin, "sized", EditorWindow::FrameOrder::kFrameFirst, c.contentScale,
                                order);
            window.run(kSettle);
            EXPECT_EQ(window.viewSize().right, c.width);
            EXPECT_EQ(window.viewSize().bottom, c.height);
            EXPECT_EQ(window.windowSize().right, c.width);
            EXPECT_EQ(window.windowSize().bottom, c.height);
        }
}

// Before it is attached the view answers the size it will open at: hosts make their window from it.
TEST_F(EditorWindowTest, AnswersItsOpeningSizeBeforeAttached)
{
    IPtr<IPlugView> fresh = owned(plugin->controller().createView(Vst::ViewType::kEditor));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getSize(nullptr), kInvalidArgument);
    const int widths[] = {481, 555, 629, 741, 926, 1111};
    const int heights[] = {454, 525, 594, 700, 875, 1050};
    for (int scale = 0; scale < 6; ++scale)
    {
        setParameter(kScale, scale / 5.0);
        ViewRect size;
        EXPECT_EQ(fresh->getSize(&size), kResultTrue);
        EXPECT_EQ(size.right, widths[scale]) << scale;
        EXPECT_EQ(size.bottom, heights[scale]) << scale;
    }
    const FUnknownPtr<IPlugViewContentScaleSupport> scaling(fresh);
    ASSERT_TRUE(scaling);
    setParameter(kScale, 3 / 5.0);
    EXPECT_EQ(scaling->setContentScaleFactor(2.f), kResultTrue);
    ViewRect scaled;
    EXPECT_EQ(fresh->getSize(&scaled), kResultTrue);
    EXPECT_EQ(scaled.right, 1482);
    EXPECT_EQ(scaled.bottom, 1400);
}

TEST_F(EditorWindowTest, KeepsItsOwnSizeAgainstTheHostAndShowingTheScaleMenuChangesNothing)
{
    IPtr<IPlugView> fresh = owned(plugin->controller().createView(Vst::ViewType::kEditor));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
    for (const char* other : {"HWND", "x11embedwindowid", "X11EmbedWindowID ", "NSView"})
        EXPECT_EQ(fresh->isPlatformTypeSupported(other), kInvalidArgument) << other;
    EXPECT_FALSE(plugin->controller().createView("Editor"));

    setParameter(kScale, 4 / 5.0);
    setParameter(kView, 0.0);
    EditorWindow window(*plugin);
    window.run(kSettle);
    EXPECT_EQ(window.viewSize().right, 926);

    ViewRect proposed(10, 10, 700, 700);
    EXPECT_EQ(window.view().checkSizeConstraint(&proposed), kResultFalse);
    EXPECT_EQ(proposed.left, 10);
    EXPECT_EQ(proposed.right, 926);
    EXPECT_EQ(proposed.bottom, 875);

    const int requestsBefore = window.resizeRequests();
    ASSERT_TRUE(clickAt(window, segmentX(2) * 5 / 4, kSegmentY * 5 / 4));
    EXPECT_TRUE(runUntil(window, [&] { return performed(kView, 2.0 / 3.0); }));
    window.run(kSettle);
    EXPECT_EQ(window.windowSize().right, 926);
    EXPECT_EQ(window.resizeRequests(), requestsBefore);
}

// A size picked on the Options page goes to the host in the documented order (resizeView, getSize still
// the old size, the window resized, onSize): a host that compares getSize with the request, as the SDK's
// editorhost does, resizes its window.
TEST_F(EditorWindowTest, APickedSizeResizesTheWindowOfAHostThatFollowsTheDocumentedOrder)
{
    setParameter(kScale, 3 / 5.0);
    setParameter(kView, 2 / 3.0);
    for (const auto order : {EditorWindow::SizeOrder::kSizeFirst, EditorWindow::SizeOrder::kAttachFirst})
    {
        EditorWindow window(*plugin, "picked", EditorWindow::FrameOrder::kFrameFirst, std::nullopt, order);
        window.run(kSettle);
        ASSERT_EQ(window.windowSize().right, 741);
        ASSERT_TRUE(clickAt(window, kSizeMenuX, kSizeMenuY));
        window.run(kSettle);
        ASSERT_TRUE(clickAt(window, kSizeMenuX, kSizeMenuY + kMenuItemHeight * 5));
        EXPECT_TRUE(runUntil(window, [&] { return window.windowSize().right == 926; }));
        EXPECT_EQ(window.windowSize().bottom, 875);
        EXPECT_EQ(window.viewSize().right, 926);
        EXPECT_EQ(window.viewSize().bottom, 875);

        ASSERT_TRUE(clickAt(window, kSizeMenuX * 5 / 4, kSizeMenuY * 5 / 4));
        window.run(kSettle);
        ASSERT_TRUE(clickAt(window, kSizeMenuX * 5 / 4, (kSizeMenuY + kMenuItemHeight * 4) * 5 / 4));
        EXPECT_TRUE(runUntil(window, [&] { return window.windowSize().right == 741; }));
        EXPECT_EQ(window.windowSize().bottom, 700);
        EXPECT_EQ(window.viewSize().right, 741);
        EXPECT_TRUE(performed(kScale, 3 / 5.0));
    }
}

// A click on the foot switch and on a page button reach the host as edits; host changes reach the controls
// of the page shown at opening and of a page first shown later; a program change shows the program's values
// and leaves the page shown.
TEST_F(EditorWindowTest, ControlsAndHostFollowEachOtherOnEveryPage)
{
    setParameter(kView, 0.0);
    EditorWindow window(*plugin);
    ASSERT_FALSE(lampLit(window));

    ASSERT_TRUE(clickAt(window, kFootSwitchX, kFootSwitchY));
    EXPECT_TRUE(runUntil(window, [&] { return performed(kCompOnOff, 1.0); }));
    EXPECT_DOUBLE_EQ(plugin->controller().getParamNormalized(kCompOnOff), 1.0);
    EXPECT_TRUE(lampLit(window));

    ASSERT_TRUE(clickAt(window, segmentX(1), kSegmentY));
    EXPECT_TRUE(runUntil(window, [&] { return performed(kView, 1.0 / 3.0); }));
    EXPECT_TRUE(lampLit(window));
    setParameter(kCompOnOff, 0.0);
    EXPECT_FALSE(lampLit(window));
    setParameter(kCompOnOff, 1.0);
    EXPECT_TRUE(lampLit(window));

    // A host change of the page shows that page (the About card covers the backdrop beside the pedal), and
    // the factory program switches the effect off and stays there.
    setParameter(kView, 1.0);
    window.run(kSettle);
    EXPECT_GT(redAt(window, kBesidePedalX, kBesidePedalY), 200);
    setParameter(kPresetList, 0.0);
    EXPECT_FALSE(lampLit(window));
    EXPECT_GT(redAt(window, kBesidePedalX, kBesidePedalY), 200);
}

// The preset menu beside the page buttons opens its list above itself; a picked preset reaches the host as
// an edit of the program change, and the host and the pedal take the preset's values.
TEST_F(EditorWindowTest, ThePresetMenuPicksAProgramForTheHost)
{
    setParameter(kView, 0.0);
    EditorWindow window(*plugin);
    ASSERT_FALSE(lampLit(window));
    ASSERT_TRUE(clickAt(window, kPresetMenuX, kSegmentY));
    window.run(kSettle);
    ASSERT_TRUE(clickAt(window, kPresetMenuX, kFunkSquashY));
    EXPECT_TRUE(runUntil(window, [&] { return performed(kPresetList, 1.0 / 9.0); }));
    EXPECT_DOUBLE_EQ(plugin->controller().getParamNormalized(kPresetList), 1.0 / 9.0);
    const double threshold = plugin->controller().getParamNormalized(kThreshold);
    EXPECT_LT(threshold, 0.5); // a squash: below -30 dB
    EXPECT_TRUE(performed(kThreshold, threshold));
    EXPECT_TRUE(performed(kCompOnOff, 1.0));
    EXPECT_TRUE(lampLit(window));
}

// run() answers whether the window is still open: when the time is up before `done` comes true, when `done`
// ends it early, and once the user has closed the window, whatever `done` says.
TEST_F(EditorWindowTest, RunAnswersWhetherTheWindowIsStillOpen)
{
    setParameter(kView, 0.0);
    EditorWindow window(*plugin);
    EXPECT_TRUE(window.run(std::chrono::milliseconds(50)));
    EXPECT_TRUE(window.run(std::chrono::milliseconds(50), [] { return false; }));
    EXPECT_TRUE(window.run(std::chrono::seconds(5), [] { return true; }));
    EXPECT_FALSE(window.isClosed());

    askToClose(window);
    EXPECT_FALSE(window.run(std::chrono::seconds(5), [] { return false; }));
    EXPECT_TRUE(window.isClosed());
    EXPECT_FALSE(window.run(std::chrono::seconds(5), [] { return true; }));
    EXPECT_FALSE(window.run(std::chrono::milliseconds(50)));
}

// Hosts differ in the order of their first calls, and open and close one view many times.
TEST_F(EditorWindowTest, OpensWhateverTheOrderOfFrameAndAttach)
{
    setParameter(kView, 0.0);
    for (const auto order : {EditorWindow::FrameOrder::kAttachFirst, EditorWindow::FrameOrder::kFrameFirst})
    {
        EditorWindow window(*plugin, "order", order);
        window.run(kSettle);
        EXPECT_EQ(window.viewSize().right, 741);
        EXPECT_EQ(window.windowSize().right, 741);
        EXPECT_GE(window.runLoop().eventHandlerCount(), 2u);
        setParameter(kCompOnOff, 1.0);
        EXPECT_TRUE(lampLit(window));
        setParameter(kCompOnOff, 0.0);
    }
}

// A host's content scale given while the editor is open (a window moved to another monitor) multiplies the
// GUI's own size setting, and the view asks for the window that fits; the editor then draws at that scale,
// so the lamp is where the scale puts it.
TEST_F(EditorWindowTest, AContentScaleGivenWhileOpenMultipliesTheGuiScale)
{
    setParameter(kScale, 3 / 5.0);
    setParameter(kView, 0.0);
    setParameter(kCompOnOff, 1.0);
    EditorWindow window(*plugin);
    window.run(kSettle);
    ASSERT_EQ(window.viewSize().right, 741);
    EXPECT_TRUE(window.setContentScale(1.5));
    EXPECT_TRUE(runUntil(window, [&] { return window.windowSize().right == 1111; }));
    EXPECT_EQ(window.viewSize().bottom, 1050);
    window.run(kSettle);
    EXPECT_GT(redAt(window, kLampX * 3 / 2, kLampY * 3 / 2), 200);
    for (const double refused : {0.0, -1.0, std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(window.setContentScale(refused)) << refused;
    EXPECT_TRUE(window.setContentScale(1.0));
    EXPECT_TRUE(runUntil(window, [&] { return window.windowSize().right == 741; }));
}

// A window larger than the screen (content scale 2 on a 1600 x 1200 screen) is pictured as far as the screen
// shows it.
TEST_F(EditorWindowTest, AScreenshotOfAWindowLargerThanTheScreenIsThePartOnIt)
{
    setParameter(kScale, 3 / 5.0);
    setParameter(kView, 0.0);
    setParameter(kCompOnOff, 1.0);
    EditorWindow window(*plugin, "large", EditorWindow::FrameOrder::kFrameFirst, 2.0);
    window.run(kSettle);
    ASSERT_EQ(window.windowSize().bottom, 1400);
    const auto path =
        std::filesystem::temp_directory_path() / ("vornik-large-" + std::to_string(::getpid()) + ".png");
    window.screenshot(path);
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    std::filesystem::remove(path);
    EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 1482);
    EXPECT_EQ(cairo_image_surface_get_height(image), 1200);
    cairo_surface_destroy(image);
    EXPECT_GT(redAt(window, kLampX * 2, kLampY * 2), 200);
}

// What the user does with the mouse reaches the host as gestures it can record (touch automation): a drag of
// the Threshold knob is one begin, its performs and one end; a burst of wheel notches one more, ended by the
// pause after it; a click on the foot switch one of its own.
TEST_F(EditorWindowTest, MouseEditsReachTheHostAsOneGestureEach)
{
    setParameter(kView, 0.0);
    EditorWindow window(*plugin);
    window.run(kSettle);
    plugin->handler().clear();

    auto drag = moveTo(window, kThresholdKnobX, kThresholdKnobY);
    drag.insert(drag.end(), {"mousedown", "1"});
    for (int rise = 10; rise <= 40; rise += 10)
    {
        const auto step = moveTo(window, kThresholdKnobX, kThresholdKnobY + rise);
        drag.insert(drag.end(), step.begin(), step.end());
    }
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_TRUE(xdotool(drag));
    const std::vector<std::string> oneGesture = {"begin 1", "perform 1", "end 1"};
    EXPECT_TRUE(runUntil(window, [&] { return gestures() == oneGesture; }))
        << ::testing::PrintToString(gestures());
    EXPECT_LT(plugin->controller().getParamNormalized(kThreshold), 1.0);

    plugin->handler().clear();
    ASSERT_TRUE(clickAt(window, kThresholdKnobX, kThresholdKnobY, 5));
    ASSERT_TRUE(clickAt(window, kThresholdKnobX, kThresholdKnobY, 5));
    EXPECT_TRUE(runUntil(window, [&] { return gestures() == oneGesture; }))
        << ::testing::PrintToString(gestures());
    EXPECT_EQ(plugin->handler().performedEdits().size(), 2u);

    plugin->handler().clear();
    ASSERT_TRUE(clickAt(window, kFootSwitchX, kFootSwitchY));
    const std::vector<std::string> footSwitch = {"begin 9", "perform 9", "end 9"};
    EXPECT_TRUE(runUntil(window, [&] { return gestures() == footSwitch; }))
        << ::testing::PrintToString(gestures());
}

// A right click on a control asks the host (IComponentHandler3) for its menu of the control's parameter and
// pops it up at the click; a host without context menus gets nothing, and nothing is edited either way. The
// host finds the parameter under the mouse through the view (IParameterFinder), in its own pixels.
TEST_F(EditorWindowTest, ARightClickPopsUpTheHostsMenuOfTheParameterAndTheHostFindsTheParameter)
{
    setParameter(kView, 0.0);
    EditorWindow window(*plugin);
    window.run(kSettle);
    plugin->handler().clear();

    ASSERT_TRUE(clickAt(window, kThresholdKnobX, kThresholdKnobY, 3));
    EXPECT_TRUE(runUntil(window, [&] { return !plugin->handler().contextMenus().empty(); }));
    auto menus = plugin->handler().contextMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].parameter, std::optional<Vst::ParamID>(kThreshold));
    EXPECT_TRUE(menus[0].poppedUp);
    EXPECT_EQ(menus[0].x, kThresholdKnobX);
    EXPECT_EQ(menus[0].y, kThresholdKnobY);

    ASSERT_TRUE(clickAt(window, kBesidePedalX, kBesidePedalY, 3));
    plugin->handler().offerContextMenus(false);
    ASSERT_TRUE(clickAt(window, kThresholdKnobX, kThresholdKnobY, 3));
    window.run(kSettle);
    EXPECT_EQ(plugin->handler().contextMenus().size(), 1u);
    EXPECT_TRUE(plugin->handler().edits().empty());

    EXPECT_EQ(window.parameterAt(kThresholdKnobX, kThresholdKnobY), std::optional<Vst::ParamID>(kThreshold));
    EXPECT_EQ(window.parameterAt(kFootSwitchX, kFootSwitchY), std::optional<Vst::ParamID>(kCompOnOff));
    EXPECT_EQ(window.parameterAt(kBesidePedalX, kBesidePedalY), std::nullopt);
    ASSERT_TRUE(window.setContentScale(2.0));
    window.run(kSettle);
    EXPECT_EQ(window.parameterAt(2 * kThresholdKnobX, 2 * kThresholdKnobY),
              std::optional<Vst::ParamID>(kThreshold));
    EXPECT_EQ(window.parameterAt(kThresholdKnobX, kThresholdKnobY), std::nullopt);
}
