// Opens frames as X11 children of a test window on a private Xvfb server and drives them with real X events
// (XTest through xdotool), served by a test run loop the way a VST 3 host serves the editor.
// GoogleTest comes before the X11 headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "../toolkit_test_doubles.h"
#include "cairoexit.h"
#include "cframe.h"
#include "controls/cbuttons.h"
#include "controls/ctextedit.h"
#include "subprocess.h"
#include "testrunloop.h"
#include "x11frame.h"
#include "x11handles.h"
#include "x11platform.h"
#include "xembed.h"
#include "xvfbserver.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VSTGUI::X11::Test
{
namespace
{

// The frame's background; showsBackgroundAt looks for it as pixel 0xc80000, which is red 200
// (0xc8) in the red byte of the 24-bit screen Xvfb is started with.
constexpr CColor kBackground{200, 0, 0, 255};

using VSTGUI::Test::ClosingView;
using VSTGUI::Test::RecordingKeyboardHook;
using VSTGUI::Test::RecordingListener;
using VSTGUI::Test::RecordingView;

// Deleter for the one-pixel images from XGetImage, so pixelAt frees them with XDestroyImage on
// every return path.
struct ImageDestroyer
{
    void operator()(XImage* image) const noexcept { XDestroyImage(image); }
};

// One Xvfb server is shared by all tests of the program, while each test gets its own display
// connection, host window and run loop, so nothing drawn or queued leaks from one test into the
// next.
class X11Window : public ::testing::Test
{
protected:
    // A server that fails to start leaves `server` empty, so SetUp fails each test instead of
    // skipping it; only a missing binary skips.
    static void SetUpTestSuite()
    {
        if (!findOnPath("Xvfb"))
            return;
        if (auto started = XvfbServer::start())
            server.emplace(std::move(*started));
        // DISPLAY is overwritten only when the server is up, so code that opens the default
        // display reaches the private server.
        if (server)
            setenv("DISPLAY", server->displayName().c_str(), 1);
        X11::install();
    }

    static void TearDownTestSuite()
    {
        // Resetting the optional runs the server's destructor, which sends SIGTERM and reaps the
        // process.
        server.reset();
        releaseFontCachesAtExit();
    }

    // The check on PATH is repeated here because GTEST_SKIP only skips a test when it is called
    // from SetUp or the test body.
    void SetUp() override
    {
        if (!findOnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server.has_value()) << "Xvfb did not start";
        // The test's own connection is a second client beside the frame's, so it can query, paint
        // and send events as a host or another program would.
        display.reset(XOpenDisplay(server->displayName().c_str()));
        ASSERT_TRUE(display);
        const auto root = DefaultRootWindow(display.get());
        // A 320 x 240 window on the root plays the host's parent window; it is mapped and synced
        // before any frame opens, so the frame's child is viewable once mapped.
        hostWindow = WindowHandle(display.get(), XCreateSimpleWindow(display.get(), root, 0, 0, 320, 240, 0,
                                                                     0, BlackPixel(display.get(), 0)));
        XMapWindow(display.get(), hostWindow.get());
        XSync(display.get(), False);
        // A fresh run loop per test lets the tests check that their frame's handlers are added and
        // removed.
        runLoop = makeOwned<TestRunLoop>();
    }

    void TearDown() override
    {
        // `frame` stays null when a test fails before openFrame; close comes before forget so the
        // frame's X window is gone before its parent is released below.
        if (frame)
        {
            frame->close();
            frame->forget();
        }
        hostWindow.reset();
    }

    // Opens a 200 x 100 frame with a red background at `origin` in the host window.
    bool openFrame(CPoint origin = CPoint(0, 0))
    {
        frame = new CFrame(CRect(origin, CPoint(200, 100)), nullptr);
        frame->setBackgroundColor(kBackground);
        FrameConfig config;
        // The frame serves its X connection through this run loop;
        // RefusesAParentThatIsNoWindowOrAMissingRunLoop shows that open fails without it.
        config.runLoop = runLoop.get();
        // The parent is the X window id carried in a pointer, as a host passes it.
        return frame->open(reinterpret_cast<void*>(static_cast<std::uintptr_t>(hostWindow.get())),
                           kPlatformTypeNameX11, &config);
    }

    Window frameWindow() const
    {
        // The platform representation is the frame's X window id in a pointer, turned back into a
        // Window here.
        return static_cast<Window>(
            reinterpret_cast<std::uintptr_t>(frame->getPlatformFrame()->getPlatformRepresentation()));
    }

    // Reads one pixel through the test's connection; a failed read gives ~0ul, which matches none
    // of the colours the tests compare with, so it counts as not yet drawn.
    unsigned long pixelAt(int x, int y) const
    {
        std::unique_ptr<XImage, ImageDestroyer> image(
            XGetImage(display.get(), frameWindow(), x, y, 1, 1, AllPlanes, ZPixmap));
        return image ? XGetPixel(image.get(), 0, 0) : ~0ul;
    }

    bool showsBackgroundAt(int x, int y) const { return pixelAt(x, y) == 0xc80000; }

    // Runs xdotool with the pointer first moved to (x, y) of the frame window.
    ::testing::AssertionResult xdotoolAt(int x, int y, std::vector<std::string> actions) const
    {
        // A missing xdotool fails the calling assertion rather than skipping the test.
        const auto xdotool = findOnPath("xdotool");
        if (!xdotool)
            return ::testing::AssertionFailure() << "xdotool is not installed";
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        // xdotool moves in root coordinates: with a frame at (10, 20) in the host at the root's
        // origin, frame point (30, 30) becomes root point (40, 50).
        XTranslateCoordinates(display.get(), frameWindow(), DefaultRootWindow(display.get()), x, y, &rootX,
                              &rootY, &child);
        std::vector<std::string> argv{*xdotool, "mousemove", std::to_string(rootX), std::to_string(rootY)};
        // The move and the actions go into one xdotool command, so they reach the server in that
        // order.
        argv.insert(argv.end(), actions.begin(), actions.end());
        if (!runCapturingOutput(argv))
            return ::testing::AssertionFailure() << "xdotool failed";
        return ::testing::AssertionSuccess();
    }

    // Waits for another client's view of the server to change, without serving the frame's events.
    static bool waitWithoutServing(const std::function<bool()>& done)
    {
        // Up to 2000 tries 5 ms apart, about ten seconds; done() is called once more after the
        // loop so a change on the last try still counts.
        for (int attempt = 0; attempt < 2000 && !done(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }

    // Static so the suite set-up and tear-down can own it; the other members are per test.
    static inline std::optional<XvfbServer> server;
    DisplayHandle display;
    WindowHandle hostWindow;
    SharedPointer<TestRunLoop> runLoop;
    // Raw pointer released by TearDown with forget after close.
    CFrame* frame = nullptr;
};

TEST_F(X11Window, OpensAsMappedXEmbedChildAndRedrawsOnExpose)
{
    ASSERT_TRUE(openFrame(CPoint(10, 20)));
    const auto child = frameWindow();

    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The parent returned by XQueryTree shows the frame window was created as a child of the host
    // window.
    ASSERT_NE(XQueryTree(display.get(), child, &root, &parent, &children, &count), 0);
    // XQueryTree allocates the child list; the handle frees it.
    const XFreeHandle<Window> childList(children);
    EXPECT_EQ(parent, hostWindow.get());
    const auto info = readXEmbedInfo(display.get(), child);
    ASSERT_TRUE(info.has_value());
    // The frame must advertise itself as mapped in its _XEMBED_INFO property.
    EXPECT_EQ(info->flags & kXEmbedMapped, kXEmbedMapped);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display.get(), child, &attributes);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(attributes.x, 10);
    EXPECT_EQ(attributes.y, 20);
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 100);
    EXPECT_GT(runLoop->eventHandlerCount(), 0u) << "the X connection is served by the run loop";

    // The first draw only happens once the run loop serves the Expose event the map caused.
    EXPECT_TRUE(runLoop->runUntil([&] { return showsBackgroundAt(150, 80); })) << "first expose draws";

    // Paint over the frame from another client, then expose it: only the frame's redraw restores it.
    XGCValues values{};
    values.foreground = BlackPixel(display.get(), 0);
    // Black is painted through the test's connection, so nothing in the frame knows its pixels
    // changed.
    const auto gc = XCreateGC(display.get(), child, GCForeground, &values);
    XFillRectangle(display.get(), child, gc, 0, 0, 200, 100);
    XFreeGC(display.get(), gc);
    XSync(display.get(), False);
    ASSERT_FALSE(showsBackgroundAt(150, 80));
    // With exposures on, clearing the lower right quarter (100, 50, 100 x 100 at 200 x 100 size)
    // sends an Expose for it; (150, 80) lies inside it, (20, 20) does not.
    XClearArea(display.get(), child, 100, 50, 100, 50, True);
    XSync(display.get(), False);
    EXPECT_TRUE(runLoop->runUntil([&] { return showsBackgroundAt(150, 80); }));
    EXPECT_FALSE(showsBackgroundAt(20, 20)) << "only the exposed area is redrawn";

    frame->close();
    // close must remove the connection from the run loop, leaving no handler count.
    EXPECT_EQ(runLoop->eventHandlerCount(), 0u) << "closing stops serving the connection";
}

TEST_F(X11Window, ClickingAButtonAndTypingIntoATextEditChangeTheirValues)
{
    RecordingListener listener;
    // The button covers 10..50, so (30, 30) is its centre; the text edit starts with "1".
    auto* button = new COnOffButton(CRect(10, 10, 50, 50), &listener, 1);
    auto* edit = new CTextEdit(CRect(60, 10, 190, 40), &listener, 2, "1");
    ASSERT_TRUE(openFrame());
    frame->addView(button);
    frame->addView(edit);

    ASSERT_TRUE(xdotoolAt(30, 30, {"click", "1"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return listener.changed.size() == 1; }));
    EXPECT_EQ(listener.changed[0], button);
    EXPECT_EQ(button->getValue(), 1.f);

    // The click starts editing; BackSpace removes the old text before "42" is typed.
    ASSERT_TRUE(xdotoolAt(100, 20, {"click", "1", "key", "BackSpace", "type", "42"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return edit->getEditText() == "42"; }));
    EXPECT_TRUE(edit->isEditingText());
    // Return commits: the listener hears from the edit and editing ends.
    ASSERT_TRUE(xdotoolAt(100, 20, {"key", "Return"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return listener.changed.size() == 2; }));
    EXPECT_EQ(listener.changed[1], edit);
    EXPECT_EQ(edit->getText(), "42");
    EXPECT_FALSE(edit->isEditingText());

    // A second click toggles the button back to 0, the third change the listener records.
    ASSERT_TRUE(xdotoolAt(30, 30, {"click", "1"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return listener.changed.size() == 3; }));
    EXPECT_EQ(button->getValue(), 0.f);
}

TEST_F(X11Window, LosingTheKeyboardFocusCommitsATextEdit)
{
    RecordingListener listener;
    auto* edit = new CTextEdit(CRect(10, 10, 190, 40), &listener, 2, "4");
    ASSERT_TRUE(openFrame());
    frame->addView(edit);
    // Interned on the test's connection, which is what the sending side of an XEmbed message
    // needs.
    const auto xembed = XInternAtom(display.get(), "_XEMBED", False);

    // The host takes the focus away either with the XEmbed message or by focusing another window.
    const std::vector<std::pair<std::string, std::function<void()>>> ways{
        {"XEmbed focus out",
         [&]
         {
             XEvent message{};
             message.xclient.type = ClientMessage;
             message.xclient.window = frameWindow();
             message.xclient.message_type = xembed;
             message.xclient.format = 32;
             message.xclient.data.l[0] = CurrentTime;
             message.xclient.data.l[1] = kXEmbedFocusOut;
             // With no event mask the event goes to the client that created the frame's window, as
             // an embedder's message would.
             XSendEvent(display.get(), frameWindow(), False, NoEventMask, &message);
         }},
        {"X focus moved",
         [&] { XSetInputFocus(display.get(), hostWindow.get(), RevertToParent, CurrentTime); }},
    };
    // Both ways run on the same edit in turn: "4" becomes "42" and then "422", one committed
    // change each.
    for (const auto& [name, takeFocusAway] : ways)
    {
        const auto before = listener.changed.size();
        ASSERT_TRUE(xdotoolAt(100, 20, {"click", "1", "key", "End", "type", "2"})) << name;
        // Waiting for the typed '2' proves the edit holds the keyboard before the focus is taken
        // away.
        ASSERT_TRUE(
            runLoop->runUntil([&] { return edit->isEditingText() && edit->getEditText().back() == '2'; }))
            << name;
        takeFocusAway();
        XSync(display.get(), False);
        EXPECT_TRUE(runLoop->runUntil([&] { return !edit->isEditingText(); })) << name;
        EXPECT_EQ(listener.changed.size(), before + 1) << name;
    }
    EXPECT_EQ(edit->getText(), "422");
}

TEST_F(X11Window, TextEditsTakeTheKeysAndClicksOfATextFieldFromRealEvents)
{
    RecordingListener listener;
    // The first field's text is longer than anything typed, so "-18" can only come from replacing
    // all of it.
    auto* first = new CTextEdit(CRect(10, 10, 190, 40), &listener, 1, "-16.80 dB");
    auto* second = new CTextEdit(CRect(10, 55, 190, 85), &listener, 2, "3");
    ASSERT_TRUE(openFrame());
    frame->addView(first);
    frame->addView(second);
    const auto selected = [](const CTextEdit* edit, std::size_t start, std::size_t end)
    { return edit->getSelectionStart() == start && edit->getSelectionEnd() == end; };

    // "--" ends xdotool's options, so "-18" is typed rather than read as an option.
    ASSERT_TRUE(xdotoolAt(100, 25, {"click", "1", "type", "--", "-18"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return first->getEditText() == "-18"; })) << "typing replaced all";
    // In "-18" End puts the caret at 3 and two Shift+Left select 1..3.
    ASSERT_TRUE(xdotoolAt(100, 25, {"key", "End", "shift+Left", "shift+Left"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return selected(first, 1, 3); }));
    // Typing 5 replaces the selected "18", giving "-5" with the caret at 2; Shift+Home then
    // selects 0..2.
    ASSERT_TRUE(xdotoolAt(100, 25, {"key", "5", "shift+Home"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return first->getEditText() == "-5" && selected(first, 0, 2); }));
    ASSERT_TRUE(xdotoolAt(100, 25, {"key", "Right", "ctrl+a"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return selected(first, 0, 2); }));

    // Clicks while editing: one places the caret, a double click selects all again.
    ASSERT_TRUE(xdotoolAt(188, 25, {"click", "1"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return selected(first, 2, 2); }));
    // Two clicks 50 ms apart count as a double click.
    ASSERT_TRUE(xdotoolAt(100, 25, {"click", "--repeat", "2", "--delay", "50", "1"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return selected(first, 0, 2); }));

    // Tab commits the first field and starts editing the second with its whole text "3" selected.
    ASSERT_TRUE(xdotoolAt(100, 25, {"key", "Tab"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return second->isEditingText(); }));
    EXPECT_EQ(first->getText(), "-5");
    EXPECT_TRUE(selected(second, 0, 1));
    ASSERT_TRUE(xdotoolAt(100, 25, {"key", "shift+Tab"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return first->isEditingText(); }));
    EXPECT_FALSE(second->isEditingText());
    // The second field, left as it was, reports nothing as Shift+Tab leaves it.
    EXPECT_EQ(listener.changed, std::vector<CControl*>{first});
    // Escape drops the typed 7, so the text stays "-5" and editing ends.
    ASSERT_TRUE(xdotoolAt(100, 25, {"key", "7", "Escape"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return !first->isEditingText(); }));
    EXPECT_EQ(first->getText(), "-5");
}

TEST_F(X11Window, PointerAndKeyboardEventsReachTheViewsWithTheirFlags)
{
    auto* view = new RecordingView(CRect(50, 20, 150, 80));
    RecordingKeyboardHook keys;
    ASSERT_TRUE(openFrame());
    frame->addView(view);
    frame->registerKeyboardHook(&keys);

    // Shift is held through the press and the release, so both carry kShift; the recorded point is
    // in frame coordinates.
    ASSERT_TRUE(xdotoolAt(60, 30, {"keydown", "shift", "click", "1", "keyup", "shift"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return view->ups.size() == 1; }));
    EXPECT_EQ(view->downs[0].first, CPoint(60, 30));
    EXPECT_EQ(view->downs[0].second(), kLButton | kShift);
    EXPECT_EQ(view->ups[0](), kLButton | kShift);

    // Of two clicks 50 ms apart only the second press is flagged a double click; button 3 then
    // gives a right press, four presses in all.
    ASSERT_TRUE(xdotoolAt(70, 40, {"click", "--repeat", "2", "--delay", "50", "1", "click", "3"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return view->downs.size() == 4; }));
    EXPECT_FALSE(view->downs[1].second.isDoubleClick());
    EXPECT_EQ(view->downs[2].second(), kLButton | kDoubleClick);
    EXPECT_EQ(view->downs[3].second(), kRButton);

    // A drag: every move from the press to the release carries the held button, the last one the end point.
    view->moves.clear();
    ASSERT_TRUE(xdotoolAt(70, 40,
                          {"mousedown", "1", "mousemove_relative", "--", "5", "2", "mousemove_relative", "--",
                           "5", "3", "mouseup", "1"}));
    // Five releases: one from the Shift click, three from the double and right clicks, one from
    // this drag.
    ASSERT_TRUE(runLoop->runUntil([&] { return view->ups.size() == 5; }));
    // Moves before the press carry no button, so the check starts at the first move that has it.
    const auto pressed = std::find_if(view->moves.begin(), view->moves.end(),
                                      [](const auto& move) { return move.second.isLeftButton(); });
    ASSERT_NE(pressed, view->moves.end());
    EXPECT_TRUE(
        std::all_of(pressed, view->moves.end(), [](const auto& move) { return move.second.isLeftButton(); }));
    // Two relative moves from (70, 40), by (5, 2) and (5, 3), end at (80, 45).
    EXPECT_EQ(view->moves.back().first, CPoint(80, 45));

    // X reports wheel steps as buttons: 4 and 5 scroll vertically up and down, 7 horizontally.
    ASSERT_TRUE(xdotoolAt(70, 40, {"click", "4", "click", "5", "click", "7"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return view->wheel.size() == 3; }));
    EXPECT_EQ(view->wheel[0], std::make_pair(kMouseWheelAxisY, 1.f));
    EXPECT_EQ(view->wheel[1], std::make_pair(kMouseWheelAxisY, -1.f));
    EXPECT_EQ(view->wheel[2], std::make_pair(kMouseWheelAxisX, 1.f));

    // The clicks gave the frame the keyboard focus, so typed keys arrive without a window manager.
    ASSERT_TRUE(xdotoolAt(70, 40, {"key", "4", "ctrl+c", "Return"}));
    ASSERT_TRUE(runLoop->runUntil([&] { return keys.keys.size() == 3; }));
    EXPECT_EQ(keys.keys[0].character, '4');
    EXPECT_EQ(keys.keys[1].character, 'c');
    // Control is reported as the command modifier, and the character stays the plain 'c'.
    EXPECT_EQ(keys.keys[1].modifier, MODIFIER_COMMAND);
    EXPECT_EQ(keys.keys[2].virt, VKEY_RETURN);
    // `keys` lives on the test's stack and is gone before TearDown closes the frame, so the frame
    // must drop it here.
    frame->unregisterKeyboardHook(&keys);
}

TEST_F(X11Window, ResizingRedrawsTheNewAreaAndIdleRedrawsAtOnce)
{
    ASSERT_TRUE(openFrame());
    ASSERT_TRUE(runLoop->runUntil([&] { return showsBackgroundAt(150, 80); }));

    // The resize reaches the X window asynchronously, so the test waits for the server's size to
    // match.
    frame->setSize(300, 150);
    EXPECT_TRUE(runLoop->runUntil(
        [&]
        {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display.get(), frameWindow(), &attributes);
            return attributes.width == 300 && attributes.height == 150;
        }));
    // (290, 140) lies outside the old 200 x 100 area, so it is only painted once the new area is
    // drawn.
    EXPECT_TRUE(runLoop->runUntil([&] { return showsBackgroundAt(290, 140); }));

    // idle() draws by itself: nothing serves the run loop while the test waits for the server to show it.
    frame->setBackgroundColor(CColor(0, 0, 255, 255));
    frame->invalid();
    frame->idle();
    // Blue reads as 0x0000ff on the 24-bit screen.
    EXPECT_TRUE(waitWithoutServing([&] { return pixelAt(290, 140) == 0x0000fful; }));
}

TEST_F(X11Window, AClickThatClosesTheFrameEndsTheDispatchCleanly)
{
    ASSERT_TRUE(openFrame());
    // The closing view covers the whole frame, so any click lands on it.
    frame->addView(new ClosingView(CRect(0, 0, 200, 100)));
    // The second click queues events behind the one that closes the frame.
    ASSERT_TRUE(xdotoolAt(50, 50, {"click", "1", "click", "1"}));
    EXPECT_TRUE(runLoop->runUntil([&] { return !frame->isOpen(); }));
    EXPECT_EQ(runLoop->eventHandlerCount(), 0u);
}

TEST_F(X11Window, RefusesAParentThatIsNoWindowOrAMissingRunLoop)
{
    frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    FrameConfig config;
    config.runLoop = runLoop.get();
    // An X error on this id must be caught, not end the process.
    EXPECT_FALSE(
        frame->open(reinterpret_cast<void*>(std::uintptr_t{0x3fffff}), kPlatformTypeNameX11, &config));
    // A null config means no run loop, so open is refused even for a real parent window.
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(static_cast<std::uintptr_t>(hostWindow.get())),
                             kPlatformTypeNameX11, nullptr));
    // Neither failed open may leave the frame open or a handler on the run loop.
    EXPECT_FALSE(frame->isOpen());
    EXPECT_EQ(runLoop->eventHandlerCount(), 0u);
}

} // namespace
} // namespace VSTGUI::X11::Test
