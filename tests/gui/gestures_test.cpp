// Edits as the host records them: every kind of user edit on the shipped editor reaches the connector as one
// begin, its reports and one end of the parameter it moves; gestures are never nested or left open. A right
// click on a bound control asks the editor for the host's menu of its parameter, and the parameter under a
// point of the window is found at every zoom.
#include "offscreentimers.h"
#include "shippededitor.h"

#include <functional>
#include <initializer_list>

namespace VSTGUI::Test
{
namespace
{

constexpr int32_t kThreshold = 1;
constexpr int32_t kProcessor = 7;
constexpr int32_t kCompOnOff = 9;
constexpr int32_t kMeterTag = 15;
constexpr int32_t kPageSwitchTag = 39;

// The calls with each run of reports of one id folded into one: the shape of the gestures.
std::vector<std::string> shapeOf(const std::vector<std::string>& calls)
{
    std::vector<std::string> shape;
    for (const auto& call : calls)
        if (shape.empty() || call != shape.back() || call[0] != 'p')
            shape.push_back(call);
    return shape;
}

// The controller, recording what it asks the editor to pop up and answering as a host with or without
// context menus would.
class MenuGUI : public PluginGUI
{
public:
    using PluginGUI::PluginGUI;

    struct Popup
    {
        int32_t tag;
        CPoint where;
    };
    std::vector<Popup> popups;
    bool hostOffersMenus{true};

protected:
    bool popupParameterMenu(int32_t tag, const CPoint& windowPoint) override
    {
        popups.push_back({tag, windowPoint});
        return hostOffersMenus;
    }
};

class Gestures : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(open()); }
    void TearDown() override { gui.closeEditor(); }

    bool open()
    {
        return gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector);
    }
    CFrame* frame() const { return gui.getFrame(); }
    CControl* knob() const { return findControl<CAnimKnob>(frame(), kThreshold); }

    // A point of a control (its centre moved by `offset`), in window pixels as the platform sends it.
    CPoint windowPoint(const CControl* control, CPoint offset = {}) const
    {
        CPoint where = control->getViewSize().getCenter() + offset;
        control->localToFrame(where);
        return frame()->getTransform().transform(where);
    }
    // A press on a control, a move down by each of `drops` pixels in turn (Threshold starts at the top), and
    // the release.
    void drag(const CControl* control, int32_t modifiers, std::initializer_list<CCoord> drops)
    {
        frame()->platformOnMouseDown(windowPoint(control), kLButton | modifiers);
        for (const CCoord drop : drops)
            frame()->platformOnMouseMoved(windowPoint(control, CPoint(0, drop)), kLButton | modifiers);
        frame()->platformOnMouseUp(windowPoint(control, CPoint(0, *std::rbegin(drops))),
                                   kLButton | modifiers);
    }
    void click(const CControl* control, int32_t buttons = kLButton)
    {
        frame()->platformOnMouseDown(windowPoint(control), buttons);
        frame()->platformOnMouseUp(windowPoint(control), buttons);
    }
    void wheel(const CControl* control, float distance = 1.f)
    {
        frame()->platformOnMouseWheel(windowPoint(control), kMouseWheelAxisY, distance, 0);
    }
    void key(int32_t character, unsigned char virt = 0) { frame()->platformOnKeyDown({character, virt, 0}); }
    int reportsOf(int32_t tag) const
    {
        std::string report(1, 'p');
        report += std::to_string(tag);
        return static_cast<int>(std::ranges::count(connector.calls, report));
    }

    ParameterList parameters = compressorParameters();
    FakeConnector connector{parameters};
    MenuGUI gui{"PluginGUI.uidesc"};
};

TEST_F(Gestures, EachKindOfEditIsOneBeginItsReportsAndOneEnd)
{
    using Calls = std::vector<std::string>;
    struct Case
    {
        const char* edit;
        std::function<void()> perform;
        Calls shape;
    };
    const Case cases[] = {
        {"a knob drag",
         [this] {
             drag(knob(), 0, {10, 20, 30});
         },
         {"b1", "p1", "e1"}},
        {"a fine drag with Shift",
         [this] {
             drag(knob(), kShift, {10, 20});
         },
         {"b1", "p1", "e1"}},
        // A click that does not move the knob still touches it: the host holds the value meanwhile.
        {"a click without moving", [this] { drag(knob(), 0, {0}); }, {"b1", "e1"}},
        {"Ctrl+click to the default",
         [this]
         {
             gui.findBinding(kThreshold)->refreshControls(-12.0, nullptr);
             click(knob(), kLButton | kControl);
         },
         {"b1", "p1", "e1"}},
        {"a burst of wheel notches",
         [this]
         {
             for (int notch = 0; notch < 3; ++notch)
                 wheel(knob(), -1.f);
             Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
         },
         {"b1", "p1", "e1"}},
        {"the lamp switch", [this] { click(controlsWithTag(frame(), kCompOnOff)[0]); }, {"b9", "p9", "e9"}},
        {"the foot switch", [this] { click(controlsWithTag(frame(), kCompOnOff)[1]); }, {"b9", "p9", "e9"}},
        {"a page of the page switch", [this] { showPage(frame(), kFilterPage); }, {"b39", "p39", "e39"}},
        {"a menu choice",
         [this]
         {
             showPage(frame(), kOptionsPage);
             connector.calls.clear();
             findControl<COptionMenu>(frame(), kProcessor)->selectEntry(1);
         },
         {"b7", "p7", "e7"}},
        {"a burst of wheel notches over a menu",
         [this]
         {
             showPage(frame(), kOptionsPage);
             connector.calls.clear();
             for (int notch = 0; notch < 2; ++notch)
                 wheel(findControl<COptionMenu>(frame(), kProcessor), -1.f);
             Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
         },
         {"b7", "p7", "e7"}},
        {"a typed value",
         [this]
         {
             click(findControl<CTextEdit>(frame(), kThreshold));
             key('5');
             key(0, VKEY_RETURN);
         },
         {"b1", "p1", "e1"}},
        // A field the user leaves as it was is no edit, whatever float its value became (a drag to
        // -30.60 dB holds -30.599998): no automation point, no undo step.
        {"Return on a field left as it was",
         [this]
         {
             gui.findBinding(kThreshold)->refreshControls(-30.599998, nullptr);
             click(findControl<CTextEdit>(frame(), kThreshold));
             key(0, VKEY_RETURN);
         },
         {}},
        {"Tab through fields left as they were",
         [this]
         {
             click(findControl<CTextEdit>(frame(), kThreshold));
             for (int field = 0; field < 7; ++field)
                 key(0, VKEY_TAB);
             key(0, VKEY_RETURN);
         },
         {}},
        {"a burst of wheel notches over the page buttons",
         [this]
         {
             for (int notch = 0; notch < 2; ++notch)
                 wheel(findControl<CSegmentButton>(frame(), kPageSwitchTag), -1.f);
             Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
         },
         {"b39", "p39", "e39"}},
    };
    for (const auto& test : cases)
    {
        gui.closeEditor();
        connector = FakeConnector(parameters);
        ASSERT_TRUE(open());
        connector.calls.clear();
        test.perform();
        EXPECT_EQ(shapeOf(connector.calls), test.shape) << test.edit;
    }
    // The drag's three moves are three reports inside its one gesture.
    gui.closeEditor();
    connector = FakeConnector(parameters);
    ASSERT_TRUE(open());
    connector.calls.clear();
    drag(knob(), 0, {10, 20, 30});
    EXPECT_EQ(reportsOf(kThreshold), 3);
}

// The wheel's gesture stays open while notches follow each other and ends after a pause, when the mouse
// leaves the knob or when the editor closes, whichever comes first.
TEST_F(Gestures, AWheelBurstIsOneGestureEndedByAPauseTheMouseLeavingOrTheEditorClosing)
{
    const std::vector<std::string> open = {"b1", "p1"};
    const std::vector<std::string> ended = {"b1", "p1", "e1"};
    constexpr uint32_t kPause = CControl::kWheelEditPauseMs;

    wheel(knob(), -1.f);
    Offscreen::advanceTimers(kPause - 100);
    wheel(knob(), -1.f);
    Offscreen::advanceTimers(kPause - 100);
    EXPECT_EQ(shapeOf(connector.calls), open) << "each notch starts the pause again";
    EXPECT_EQ(reportsOf(kThreshold), 2);
    Offscreen::advanceTimers(100);
    EXPECT_EQ(shapeOf(connector.calls), ended);

    connector.calls.clear();
    frame()->platformOnMouseMoved(windowPoint(knob()), 0);
    wheel(knob(), 1.f);
    frame()->platformOnMouseMoved(CPoint(1, 1), 0);
    EXPECT_EQ(shapeOf(connector.calls), ended) << "the mouse left the knob";

    connector.calls.clear();
    wheel(knob(), -1.f);
    gui.closeEditor();
    EXPECT_EQ(shapeOf(connector.calls), ended) << "the editor closed";
    Offscreen::advanceTimers(kPause);
    EXPECT_EQ(shapeOf(connector.calls), ended);
}

// Two controls of one parameter edited at once make one gesture; a drag cut short by its control leaving
// (the host switched the page) or by the editor closing is ended once, and its late release ends nothing.
TEST_F(Gestures, GesturesAreNeverNestedAndNeverLeftOpen)
{
    frame()->platformOnMouseDown(windowPoint(knob()), kLButton);
    frame()->platformOnMouseMoved(windowPoint(knob(), CPoint(0, 10)), kLButton);
    auto* edit = findControl<CTextEdit>(frame(), kThreshold);
    edit->beginEdit();
    edit->valueChanged();
    edit->endEdit();
    frame()->platformOnMouseUp(windowPoint(knob(), CPoint(0, 10)), kLButton);
    EXPECT_EQ(shapeOf(connector.calls), (std::vector<std::string>{"b1", "p1", "e1"}));

    connector.calls.clear();
    const CPoint grip = windowPoint(knob());
    frame()->platformOnMouseDown(grip, kLButton);
    gui.findBinding(kPageSwitchTag)->refreshControls(kFilterPage, nullptr);
    ASSERT_EQ(knob(), nullptr) << "the Main page is gone";
    frame()->platformOnMouseUp(grip, kLButton);
    EXPECT_EQ(connector.calls, (std::vector<std::string>{"b1", "e1"}));

    connector.calls.clear();
    showPage(frame(), kMainPage);
    connector.calls.clear();
    frame()->platformOnMouseDown(windowPoint(knob()), kLButton);
    gui.closeEditor();
    EXPECT_EQ(connector.calls, (std::vector<std::string>{"b1", "e1"}));
}

// A right click on a bound control asks for the host's menu of its parameter at the click, in window pixels;
// elsewhere, with another button or while a menu of the editor is open, nothing is asked. Where the host
// offers no menu the click goes on to the control as before.
TEST_F(Gestures, ARightClickOnABoundControlAsksForTheHostsMenuOfItsParameter)
{
    gui.applyScale(5);
    const CPoint onKnob = windowPoint(knob(), CPoint(10, 5));
    EXPECT_EQ(frame()->platformOnMouseDown(onKnob, kRButton),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    ASSERT_EQ(gui.popups.size(), 1u);
    EXPECT_EQ(gui.popups[0].tag, kThreshold);
    EXPECT_EQ(gui.popups[0].where, onKnob);

    frame()->platformOnMouseDown(windowPoint(findControl<CTextEdit>(frame(), kThreshold)), kRButton);
    frame()->platformOnMouseDown(windowPoint(controlsWithTag(frame(), kPageSwitchTag)[0]), kRButton);
    frame()->platformOnMouseDown(CPoint(4, 4), kRButton);
    frame()->platformOnMouseDown(onKnob, kLButton);
    frame()->platformOnMouseUp(onKnob, kLButton);
    frame()->platformOnMouseDown(onKnob, kRButton | kLButton);
    ASSERT_EQ(gui.popups.size(), 3u);
    EXPECT_EQ(gui.popups[1].tag, kThreshold);
    EXPECT_EQ(gui.popups[2].tag, kPageSwitchTag);

    frame()->setModalView(new CView(CRect(0, 0, 10, 10)));
    frame()->platformOnMouseDown(onKnob, kRButton);
    frame()->setModalView(nullptr);
    EXPECT_EQ(gui.popups.size(), 3u) << "a menu of the editor is open";

    gui.hostOffersMenus = false;
    EXPECT_EQ(frame()->platformOnMouseDown(onKnob, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(connector.calls, (std::vector<std::string>{"b1", "e1"})) << "only the left click edits";
}

// The parameter under a point of the window: the topmost bound control of the page shown, at every size.
TEST_F(Gestures, TheParameterUnderAPointIsThatOfTheTopmostBoundControlOfThePageShown)
{
    for (int32_t size = 0; size < 6; ++size)
    {
        gui.applyScale(size);
        EXPECT_EQ(gui.findParameterTag(windowPoint(knob())), kThreshold) << size;
        EXPECT_EQ(gui.findParameterTag(windowPoint(findControl<CTextEdit>(frame(), kThreshold))), kThreshold);
        EXPECT_EQ(gui.findParameterTag(windowPoint(findControl<CVuMeter>(frame(), kMeterTag))), kCompOnOff)
            << "the foot switch lies over the meter";
        EXPECT_EQ(gui.findParameterTag(CPoint(4, 4)), -1) << "the backdrop";
        EXPECT_EQ(gui.findParameterTag(CPoint(-10, 10)), -1) << "outside the window";
    }
    gui.applyScale(3);
    const CPoint thresholdKnob = windowPoint(knob());
    showPage(frame(), kOptionsPage);
    EXPECT_EQ(gui.findParameterTag(windowPoint(findControl<COptionMenu>(frame(), kProcessor))), kProcessor);
    EXPECT_NE(gui.findParameterTag(thresholdKnob), kThreshold) << "the Main page is hidden";
    gui.closeEditor();
    EXPECT_EQ(gui.findParameterTag(thresholdKnob), -1);
}

} // namespace
} // namespace VSTGUI::Test
