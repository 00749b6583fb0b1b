// Who owns what when a host tears an instance down around an open editor, in the orders hosts do it: the view
// holds its plug-in, the plug-in's terminate closes every GUI it has open before the kernel goes, and a view
// attached once refuses a second parent. The sanitizer build watches every read of freed memory.
#include "editorwindowfixture.h"

using namespace Steinberg;
using namespace editortest;
using vst3host::EditorWindow;

namespace
{

constexpr char kPlatform[] = "X11EmbedWindowID";
// Long enough for the editor's 50 ms timer to tick several times.
constexpr auto kTimerTicks = std::chrono::milliseconds(500);

class EditorOwnershipTest : public EditorWindowTest
{
protected:
    // Whether the window's lamp follows the host's CompOFFON on and off again.
    bool followsTheHost(EditorWindow& window)
    {
        setParameter(kCompOnOff, 1.0);
        const bool lit = lampLit(window);
        setParameter(kCompOnOff, 0.0);
        return lit && !lampLit(window);
    }

    static void* parentOf(const EditorWindow& window) { return reinterpret_cast<void*>(window.windowId()); }

    // An editor window in the `slot`-th place from the left of the screen, so that none hides another.
    std::unique_ptr<EditorWindow> openWindow(int slot)
    {
        auto window = std::make_unique<EditorWindow>(*plugin, "slot " + std::to_string(slot));
        EXPECT_TRUE(
            xdotool({"windowmove", std::to_string(window->windowId()), std::to_string(slot * 800), "0"}));
        return window;
    }

    // A view of a terminated plug-in has left the host's timers, and still answers the host: its size, no
    // parameter, its removal (kResultOk) and no second window.
    static void expectLeftToTheHost(EditorWindow& window)
    {
        EXPECT_EQ(window.runLoop().timerCount(), 0u);
        EXPECT_TRUE(window.run(kTimerTicks));
        ViewRect size;
        EXPECT_EQ(window.view().getSize(&size), kResultTrue);
        EXPECT_EQ(window.parameterAt(kThresholdKnobX, kThresholdKnobY), std::nullopt);
        EXPECT_EQ(window.view().removed(), kResultOk);
        EXPECT_EQ(window.view().attached(parentOf(window), kPlatform), kResultFalse);
    }
};

} // namespace

// A host deactivates and terminates the instance with its editors still attached (one or two views of it),
// then serves the windows a while and removes and releases the views: the GUIs close at terminate, ending
// the knob drag under way as a gesture the host sees end, and leave the host's run loop; nothing afterwards
// reaches the freed kernel or connectors, and the drag's release reaches nobody.
TEST_F(EditorOwnershipTest, TerminateClosesEveryOpenEditorAndLeavesItsViewsToTheHost)
{
    for (const int views : {1, 2})
    {
        SCOPED_TRACE(std::to_string(views) + " views");
        plugin = std::make_unique<vst3host::Plugin>(*module);
        plugin->prepare(48000.0, 512);
        setParameter(kView, 0.0);
        std::vector<std::unique_ptr<EditorWindow>> windows;
        for (int slot = 0; slot < views; ++slot)
        {
            windows.push_back(openWindow(slot));
            ASSERT_TRUE(followsTheHost(*windows.back()));
            ASSERT_GT(windows.back()->runLoop().timerCount(), 0u);
        }
        EditorWindow& dragged = *windows.back();
        plugin->handler().clear();
        auto press = moveTo(dragged, kThresholdKnobX, kThresholdKnobY);
        const auto step = moveTo(dragged, kThresholdKnobX, kThresholdKnobY + 20);
        press.push_back("mousedown");
        press.push_back("1");
        press.insert(press.end(), step.begin(), step.end());
        ASSERT_TRUE(xdotool(press));
        const std::vector<std::string> dragging = {"begin 1", "perform 1"};
        ASSERT_TRUE(runUntil(dragged, [&] { return gestures() == dragging; }))
            << ::testing::PrintToString(gestures());

        plugin->unprepare();
        EXPECT_EQ(plugin->component().terminate(), kResultOk);
        const std::vector<std::string> ended = {"begin 1", "perform 1", "end 1"};
        EXPECT_EQ(gestures(), ended);
        ASSERT_TRUE(xdotool({"mouseup", "1"}));
        for (const auto& window : windows)
            expectLeftToTheHost(*window);
        EXPECT_EQ(gestures(), ended);
        windows.clear();
    }
}

// A host that terminates and releases the instance before it removes the view: the view holds the plug-in
// object until the host releases the view.
TEST_F(EditorOwnershipTest, TheViewOutlivesAnInstanceTheHostReleasesFirst)
{
    setParameter(kView, 0.0);
    auto window = std::make_unique<EditorWindow>(*plugin);
    ASSERT_TRUE(followsTheHost(*window));
    plugin.reset();
    expectLeftToTheHost(*window);
    window.reset();
}

// Two views of one instance, each attached to a window of its own: whichever is removed and released first,
// the other still follows the host and reaches it with its edits, and a terminate then closes the one left
// (the plug-in no longer knows the view released).
TEST_F(EditorOwnershipTest, TwoViewsOfOneInstanceCloseEachOnItsOwn)
{
    for (const std::size_t closedFirst : {0u, 1u})
    {
        SCOPED_TRACE("view " + std::to_string(closedFirst) + " closed first");
        plugin = std::make_unique<vst3host::Plugin>(*module);
        setParameter(kView, 0.0);
        std::unique_ptr<EditorWindow> windows[] = {openWindow(0), openWindow(1)};
        for (const auto& window : windows)
            ASSERT_TRUE(followsTheHost(*window));
        windows[closedFirst].reset();

        EditorWindow& left = *windows[1 - closedFirst];
        EXPECT_TRUE(followsTheHost(left));
        plugin->handler().clear();
        ASSERT_TRUE(clickAt(left, kFootSwitchX, kFootSwitchY));
        EXPECT_TRUE(runUntil(left, [&] { return performed(kCompOnOff, 1.0); }));
        EXPECT_TRUE(lampLit(left));

        EXPECT_EQ(plugin->component().terminate(), kResultOk);
        expectLeftToTheHost(left);
    }
}

// A second attached() before removed() is refused and leaves the first attachment as it was; once removed,
// the view takes a window again.
TEST_F(EditorOwnershipTest, ASecondAttachIsRefusedUntilTheViewIsRemoved)
{
    setParameter(kView, 0.0);
    EditorWindow window(*plugin);
    window.run(kSettle);
    const std::size_t timers = window.runLoop().timerCount();
    const std::size_t handlers = window.runLoop().eventHandlerCount();
    ASSERT_GT(timers, 0u);

    EXPECT_EQ(window.view().attached(parentOf(window), kPlatform), kResultFalse);
    EXPECT_EQ(window.runLoop().timerCount(), timers);
    EXPECT_EQ(window.runLoop().eventHandlerCount(), handlers);
    EXPECT_TRUE(followsTheHost(window));

    EXPECT_EQ(window.view().removed(), kResultOk);
    EXPECT_EQ(window.runLoop().timerCount(), 0u);
    EXPECT_EQ(window.view().attached(parentOf(window), kPlatform), kResultOk);
    EXPECT_TRUE(followsTheHost(window));
}
