// Opens frames as Win32 children of a test window and drives them with window messages, served by the
// thread's message loop the way a Windows host serves the editor. Runs under Wine with an X display.
#include "../toolkit_test_doubles.h"
#include "cframe.h"
#include "controls/cbuttons.h"
#include "controls/coptionmenu.h"
#include "controls/ctextedit.h"
#include "win32frame.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace VSTGUI::Win32::Test
{
namespace
{

// RGB puts red in the low byte, which matches the COLORREF that GetPixel returns for this colour.
constexpr CColor kBackground{200, 0, 0, 255};
constexpr COLORREF kBackgroundPixel = RGB(200, 0, 0);

using VSTGUI::Test::ClosingView;
using VSTGUI::Test::RecordingKeyboardHook;
using VSTGUI::Test::RecordingListener;
using VSTGUI::Test::RecordingView;

// Mouse messages carry client coordinates with x in the low word and y in the high word.
LPARAM at(int x, int y) noexcept
{
    return MAKELPARAM(x, y);
}

class Win32Window : public testing::Test
{
protected:
    // One host window serves every test: Wine takes a while to make and destroy a top-level window.
    static void SetUpTestSuite()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // The host does nothing of its own, and its black background differs from the frame's red.
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = kHostClass;
        RegisterClassExW(&windowClass);
        // WS_CLIPCHILDREN keeps the host from painting over the frame's child window.
        host = CreateWindowExW(0, kHostClass, L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                               0, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        UpdateWindow(host);
    }

    // Runs once after every test, so each test must close its own frame.
    static void TearDownTestSuite() { DestroyWindow(host); }

    void SetUp() override { ASSERT_NE(host, nullptr); }

    void TearDown() override
    {
        // Null when the test never created a frame.
        if (frame)
        {
            frame->close();
            frame->forget();
        }
    }

    // Opens a 200 x 100 frame with a red background at `origin` in the host window.
    bool openFrame(CPoint origin = CPoint(0, 0))
    {
        frame = new CFrame(CRect(origin, CPoint(200, 100)), nullptr);
        frame->setBackgroundColor(kBackground);
        // Returns false when the parent is refused.
        return frame->open(host, kPlatformTypeNameHWND);
    }

    HWND frameWindow() const
    {
        // The frame's own child window, which receives every posted message.
        return static_cast<HWND>(frame->getPlatformFrame()->getPlatformRepresentation());
    }

    // Serves the thread's messages until `done` or five seconds have passed.
    static bool runUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Drains every queued message, then waits up to 5 ms for new input instead of spinning.
        // TranslateMessage must run so that posted WM_KEYDOWN messages produce their WM_CHAR.
        // Returns the final check, so false means the five seconds ran out.
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            if (!done())
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return done();
    }

    static COLORREF pixelAt(HWND window, int x, int y)
    {
        // Reads the screen pixel through a DC of the window, in its client coordinates.
        const HDC dc = GetDC(window);
        const COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return pixel;
    }
    bool showsBackgroundAt(int x, int y) const { return pixelAt(frameWindow(), x, y) == kBackgroundPixel; }

    void post(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        // Only queues the message. Nothing reaches the frame until runUntil serves the queue.
        PostMessageW(frameWindow(), message, wParam, lParam);
    }
    void click(int x, int y) const
    {
        // The press carries MK_LBUTTON; the release carries no button.
        post(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        post(WM_LBUTTONUP, 0, at(x, y));
    }
    // A key as the keyboard sends it: TranslateMessage adds its WM_CHAR from the layout.
    void press(WPARAM virtualKey) const
    {
        const auto scanCode =
            static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
        // lParam holds a repeat count of 1 and the scan code in bits 16 to 23. On key-up, bits 30
        // and 31 (3 << 30) mark the key as previously down and now released.
        post(WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
        post(WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (LPARAM{3} << 30));
    }
    void type(const wchar_t* text) const
    {
        for (; *text; ++text)
            post(WM_CHAR, *text, 1);
    }

    static constexpr const wchar_t* kHostClass = L"win32frame_test host";
    static inline HWND host = nullptr;
    // Owned by the test and released in TearDown.
    CFrame* frame = nullptr;
};

TEST_F(Win32Window, OpensAsAVisibleChildAndRepaintsWhatIsInvalidated)
{
    ASSERT_TRUE(openFrame(CPoint(10, 20)));
    const HWND child = frameWindow();
    EXPECT_EQ(GetParent(child), host);
    EXPECT_TRUE(IsWindowVisible(child));
    RECT placed{};
    GetWindowRect(child, &placed);
    // Turns the screen rectangle's two corners into host client coordinates, so the 10, 20 origin
    // can be compared.
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right - placed.left, 200);
    EXPECT_EQ(placed.bottom - placed.top, 100);
    EXPECT_TRUE(runUntil([&] { return showsBackgroundAt(150, 80); })) << "the first paint draws";

    // Paint over the frame from outside, then invalidate part of it: only the frame's redraw restores it.
    const HDC dc = GetDC(child);
    const RECT whole{0, 0, 200, 100};
    // Painting straight onto the window's DC changes the screen without invalidating anything, so
    // only a repaint by the frame can restore red.
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, dc);
    ASSERT_FALSE(showsBackgroundAt(150, 80));
    const RECT part{100, 50, 200, 100};
    // 150, 80 lies inside this part and 20, 20 lies outside it. The first must turn red again
    // while the second stays black.
    InvalidateRect(child, &part, FALSE);
    EXPECT_TRUE(runUntil([&] { return showsBackgroundAt(150, 80); }));
    EXPECT_FALSE(showsBackgroundAt(20, 20)) << "only the invalid area is redrawn";

    frame->close();
    EXPECT_FALSE(IsWindow(child));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Class lookup fails once the class is unregistered.
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"VSTGUI Win32 frame", &windowClass))
        << "the last frame to close unregisters the window class";
}

TEST_F(Win32Window, ClickingAButtonAndTypingIntoATextEditChangeTheirValues)
{
    RecordingListener listener;
    auto* button = new COnOffButton(CRect(10, 10, 50, 50), &listener, 1);
    auto* edit = new CTextEdit(CRect(60, 10, 190, 40), &listener, 2, "1");
    ASSERT_TRUE(openFrame());
    frame->addView(button);
    frame->addView(edit);

    click(30, 30);
    // RecordingListener records each reported value change.
    ASSERT_TRUE(runUntil([&] { return listener.changed.size() == 1; }));
    EXPECT_EQ(listener.changed[0], button);
    EXPECT_EQ(button->getValue(), 1.f);

    click(100, 20);
    ASSERT_TRUE(runUntil([&] { return edit->isEditingText(); }));
    EXPECT_EQ(GetFocus(), frameWindow()) << "the edit takes the keyboard focus";
    // Backspace clears the initial "1" before typing "42".
    press(VK_BACK);
    type(L"42");
    ASSERT_TRUE(runUntil([&] { return edit->getEditText() == "42"; }));
    // Return commits the text, which is reported as the second change, and gives focus back to the
    // host.
    press(VK_RETURN);
    ASSERT_TRUE(runUntil([&] { return listener.changed.size() == 2; }));
    EXPECT_EQ(listener.changed[1], edit);
    EXPECT_EQ(edit->getText(), "42");
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(GetFocus(), host) << "the focus goes back to the host when the edit is done";

    click(30, 30);
    ASSERT_TRUE(runUntil([&] { return listener.changed.size() == 3; }));
    EXPECT_EQ(button->getValue(), 0.f);
}

TEST_F(Win32Window, LosingTheKeyboardFocusCommitsATextEdit)
{
    RecordingListener listener;
    auto* edit = new CTextEdit(CRect(10, 10, 190, 40), &listener, 2, "4");
    ASSERT_TRUE(openFrame());
    frame->addView(edit);

    click(100, 20);
    // End puts the caret after "4", so the typed "2" appends and gives "42".
    press(VK_END);
    type(L"2");
    ASSERT_TRUE(runUntil([&] { return edit->isEditingText() && edit->getEditText() == "42"; }));
    // Taking the focus away commits the edit with a single change report.
    SetFocus(host);
    EXPECT_TRUE(runUntil([&] { return !edit->isEditingText(); }));
    EXPECT_EQ(listener.changed.size(), 1u);
    EXPECT_EQ(edit->getText(), "42");
}

TEST_F(Win32Window, TextEditsTakeTheKeysAndClicksOfATextFieldFromWindowMessages)
{
    RecordingListener listener;
    auto* first = new CTextEdit(CRect(10, 10, 190, 40), &listener, 1, "-16.80 dB");
    auto* second = new CTextEdit(CRect(10, 55, 190, 85), &listener, 2, "3");
    ASSERT_TRUE(openFrame());
    frame->addView(first);
    frame->addView(second);
    const auto selected = [](const CTextEdit* edit, std::size_t start, std::size_t end)
    { return edit->getSelectionStart() == start && edit->getSelectionEnd() == end; };
    // Keys pressed with modifiers held as the keyboard would hold them, served before they are released.
    const auto pressHolding = [&](std::initializer_list<int> held, std::initializer_list<WPARAM> keys,
                                  const std::function<bool()>& done)
    {
        // Sets the high bit of each modifier in the thread's key state, so the posted keys see it
        // held while they are served. The state is cleared only after serving, because a key read
        // after clearing would see no modifier.
        BYTE state[256]{};
        GetKeyboardState(state);
        for (const int modifier : held)
            state[modifier] = 0x80;
        SetKeyboardState(state);
        for (const WPARAM virtualKey : keys)
            press(virtualKey);
        const bool served = runUntil(done);
        for (const int modifier : held)
            state[modifier] = 0;
        SetKeyboardState(state);
        return served;
    };

    click(100, 25);
    // Editing starts with all text selected, so typing replaces "-16.80 dB".
    type(L"-18");
    ASSERT_TRUE(runUntil([&] { return first->getEditText() == "-18"; })) << "typing replaced all";
    press(VK_END);
    // From the end of "-18", two Shift+Left presses select 1 to 3, that is "18", and typing "5"
    // then gives "-5".
    ASSERT_TRUE(pressHolding({VK_SHIFT}, {VK_LEFT, VK_LEFT}, [&] { return selected(first, 1, 3); }));
    type(L"5");
    ASSERT_TRUE(runUntil([&] { return first->getEditText() == "-5"; }));
    // Shift+Home from caret 2 selects 0 to 2. Right then collapses the selection at 2.
    ASSERT_TRUE(pressHolding({VK_SHIFT}, {VK_HOME}, [&] { return selected(first, 0, 2); }));
    press(VK_RIGHT);
    ASSERT_TRUE(runUntil([&] { return selected(first, 2, 2); }));
    ASSERT_TRUE(pressHolding({VK_CONTROL}, {'A'}, [&] { return selected(first, 0, 2); }));

    // Clicks while editing: one places the caret where the text was last drawn, a double click selects all.
    UpdateWindow(frameWindow());
    click(12, 25);
    ASSERT_TRUE(runUntil([&] { return selected(first, 0, 0); }));
    post(WM_LBUTTONDBLCLK, MK_LBUTTON, at(100, 25));
    post(WM_LBUTTONUP, 0, at(100, 25));
    ASSERT_TRUE(runUntil([&] { return selected(first, 0, 2); }));

    // Tab commits "-5" and opens the second field with its "3" selected.
    press(VK_TAB);
    ASSERT_TRUE(runUntil([&] { return second->isEditingText(); }));
    EXPECT_EQ(first->getText(), "-5");
    EXPECT_TRUE(selected(second, 0, 1));
    ASSERT_TRUE(pressHolding({VK_SHIFT}, {VK_TAB}, [&] { return first->isEditingText(); }));
    EXPECT_FALSE(second->isEditingText());
    // The second field, left as it was, reports nothing as Shift+Tab leaves it.
    EXPECT_EQ(listener.changed, std::vector<CControl*>{first});
    EXPECT_EQ(GetFocus(), frameWindow());
    // The typed "7" is discarded by Escape, so the first field keeps "-5".
    type(L"7");
    press(VK_ESCAPE);
    ASSERT_TRUE(runUntil([&] { return !first->isEditingText(); }));
    EXPECT_EQ(first->getText(), "-5");
}

TEST_F(Win32Window, PointerWheelAndKeyboardMessagesReachTheViewsWithTheirFlags)
{
    auto* view = new RecordingView(CRect(50, 20, 150, 80));
    RecordingKeyboardHook keys;
    ASSERT_TRUE(openFrame());
    frame->addView(view);
    frame->registerKeyboardHook(&keys);

    // MK_SHIFT in wParam must come through as kShift.
    post(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(60, 30));
    ASSERT_TRUE(runUntil([&] { return view->downs.size() == 1; }));
    EXPECT_EQ(GetCapture(), frameWindow()) << "a pressed button captures the mouse";
    post(WM_LBUTTONUP, MK_SHIFT, at(60, 30));
    ASSERT_TRUE(runUntil([&] { return view->ups.size() == 1; }));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(view->downs[0].first, CPoint(60, 30));
    EXPECT_EQ(view->downs[0].second(), kLButton | kShift);
    EXPECT_EQ(view->ups[0](), kLButton | kShift);

    // What Windows sends for a double click, then a right click.
    post(WM_LBUTTONDOWN, MK_LBUTTON, at(70, 40));
    post(WM_LBUTTONUP, 0, at(70, 40));
    // Windows sends down, up, double-click, up for a double click. Only the third press is flagged
    // kDoubleClick.
    post(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_CONTROL, at(70, 40));
    post(WM_LBUTTONUP, MK_CONTROL, at(70, 40));
    post(WM_RBUTTONDOWN, MK_RBUTTON, at(70, 40));
    post(WM_RBUTTONUP, 0, at(70, 40));
    // One earlier release plus three here.
    ASSERT_TRUE(runUntil([&] { return view->ups.size() == 4; }));
    EXPECT_FALSE(view->downs[1].second.isDoubleClick());
    EXPECT_EQ(view->downs[2].second(), kLButton | kControl | kDoubleClick);
    EXPECT_EQ(view->downs[3].second(), kRButton);

    // A drag: the moves carry the held button, and the view that took the press gets them all, outside too.
    view->moves.clear();
    post(WM_LBUTTONDOWN, MK_LBUTTON, at(70, 40));
    post(WM_MOUSEMOVE, MK_LBUTTON, at(75, 42));
    // 180, 95 lies outside the view (right 150, bottom 80). The view that took the press still
    // gets the move and the release.
    post(WM_MOUSEMOVE, MK_LBUTTON, at(180, 95));
    post(WM_LBUTTONUP, 0, at(180, 95));
    ASSERT_TRUE(runUntil([&] { return view->ups.size() == 5; }));
    ASSERT_EQ(view->moves.size(), 2u);
    EXPECT_EQ(view->moves[0].second(), kLButton);
    EXPECT_EQ(view->moves[1].first, CPoint(180, 95));

    // Wheel messages come in screen coordinates, in 120ths of a notch.
    POINT screen{70, 40};
    ClientToScreen(frameWindow(), &screen);
    // WHEEL_DELTA is 120 per notch, so the messages give 1, -2 and 0.5. The WORD cast keeps -240
    // as a signed high word.
    post(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at(screen.x, screen.y));
    post(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-2 * WHEEL_DELTA)), at(screen.x, screen.y));
    post(WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), at(screen.x, screen.y));
    ASSERT_TRUE(runUntil([&] { return view->wheel.size() == 3; }));
    EXPECT_EQ(view->wheel[0], std::make_pair(kMouseWheelAxisY, 1.f));
    EXPECT_EQ(view->wheel[1], std::make_pair(kMouseWheelAxisY, -2.f));
    EXPECT_EQ(view->wheel[2], std::make_pair(kMouseWheelAxisX, 0.5f));
    // The screen point comes back as frame coordinates.
    EXPECT_EQ(view->wheelAt[0], CPoint(70, 40));

    // The clicks gave the frame the keyboard focus. Ctrl+C is held as the keyboard would hold it.
    EXPECT_EQ(GetFocus(), frameWindow());
    type(L"4");
    BYTE state[256]{};
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    // With Ctrl held, the hook reports 'c' with MODIFIER_COMMAND.
    press('C');
    ASSERT_TRUE(runUntil([&] { return keys.keys.size() == 2; }));
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    press(VK_RETURN);
    ASSERT_TRUE(runUntil([&] { return keys.keys.size() == 3; }));
    EXPECT_EQ(keys.keys[0].character, '4');
    EXPECT_EQ(keys.keys[1].character, 'c');
    EXPECT_EQ(keys.keys[1].modifier, MODIFIER_COMMAND);
    EXPECT_EQ(keys.keys[2].virt, VKEY_RETURN);
    EXPECT_EQ(keys.keys[2].modifier, 0);
    // The hook is a local, and the frame outlives this test body until TearDown, so it must be
    // unregistered here.
    frame->unregisterKeyboardHook(&keys);
}

TEST_F(Win32Window, AnOptionMenuPopsUpInTheFrameAndTakesAPickAndKeys)
{
    RecordingListener listener;
    auto* menu = new COptionMenu(CRect(10, 10, 70, 30), &listener, 7);
    for (const char* entry : {"COMP", "LIMIT", "EXPAND", "GATE"})
        menu->addEntry(entry);
    menu->setValue(0.f);
    ASSERT_TRUE(openFrame());
    frame->addView(menu);

    click(20, 20);
    ASSERT_TRUE(runUntil([&] { return menu->isPopupOpen(); }));
    const CRect list = menu->getPopupView()->getViewSize();
    // Assumes a 1-pixel border above and below the rows. For example, a list 82 high gives rows of
    // 20, so top + 1 + 50 hits the middle of the third row and picks index 2, "EXPAND".
    const CCoord rowHeight = (list.getHeight() - 2) / menu->getNbEntries();
    click(static_cast<int>(list.getCenter().x), static_cast<int>(list.top + 1 + rowHeight * 2.5));
    ASSERT_TRUE(runUntil([&] { return !menu->isPopupOpen(); }));
    EXPECT_EQ(menu->getCurrentIndex(), 2);
    EXPECT_EQ(listener.changed.size(), 1u);

    click(20, 20);
    ASSERT_TRUE(runUntil([&] { return menu->isPopupOpen(); }));
    // Down moves from the current entry, 2, to 3, and Return picks it.
    press(VK_DOWN);
    press(VK_RETURN);
    ASSERT_TRUE(runUntil([&] { return !menu->isPopupOpen(); }));
    EXPECT_EQ(menu->getCurrentIndex(), 3);
}

TEST_F(Win32Window, ResizingRedrawsTheNewAreaAndIdleRedrawsAtOnce)
{
    ASSERT_TRUE(openFrame());
    ASSERT_TRUE(runUntil([&] { return showsBackgroundAt(150, 80); }));

    // The child's client area follows the new size, and the newly exposed corner at 290, 140 must
    // be painted red.
    frame->setSize(300, 150);
    RECT client{};
    GetClientRect(frameWindow(), &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 150);
    EXPECT_TRUE(runUntil([&] { return showsBackgroundAt(290, 140); }));

    // idle() paints by itself: no message is served before the pixel is read.
    frame->setBackgroundColor(CColor(0, 0, 255, 255));
    frame->invalid();
    // The pixel is read without serving any message, so idle itself must paint blue.
    frame->idle();
    EXPECT_EQ(pixelAt(frameWindow(), 290, 140), RGB(0, 0, 255));

    const auto* win32Frame = dynamic_cast<const IWin32Frame*>(frame->getPlatformFrame());
    ASSERT_NE(win32Frame, nullptr);
    EXPECT_EQ(win32Frame->getDpiScale(), dpiScaleOf(host));
}

TEST_F(Win32Window, AClickThatClosesTheFrameEndsTheMessageCleanly)
{
    ASSERT_TRUE(openFrame());
    frame->addView(new ClosingView(CRect(0, 0, 200, 100)));
    const HWND child = frameWindow();
    // The first click closes the frame through ClosingView. The second is posted to the same
    // window, and the test expects no leftover capture and the window gone.
    click(50, 50);
    click(50, 50);
    EXPECT_TRUE(runUntil([&] { return !frame->isOpen(); }));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Win32Window, RefusesAParentThatIsNoWindow)
{
    frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    // Both null and a value that names no window must be refused, leaving the frame closed.
    EXPECT_FALSE(frame->open(nullptr, kPlatformTypeNameHWND));
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(std::uintptr_t{0x3fffff}), kPlatformTypeNameHWND));
    EXPECT_FALSE(frame->isOpen());
}

} // namespace
} // namespace VSTGUI::Win32::Test
