// The controller's life cycle, the settings it reads from the description, and the GUI scale.
#include "shippededitor.h"

#include <cmath>

namespace VSTGUI::Test
{
namespace
{

constexpr int32_t kThreshold = 1;
constexpr int32_t kPageSwitchTag = 39;
constexpr int32_t kMeterTag = 15;

using ControllerLifeCycle = ShippedEditor;

// Covers open, close and a second open. Open gives the 741×700 design size, linear knobs and a 50
// ms timer. Close releases every binding, meter and parameter copy and stops the timer. The reopen
// uses the stored size entry 4, a zoom of 1.25: 741 × 1.25 = 926.25 and 700 × 1.25 = 875.
TEST_F(ControllerLifeCycle, OpenBuildsCloseReleasesAndASecondOpenBuildsAgainAtTheStoredSize)
{
    EXPECT_FALSE(gui.getTimer().isRunning());
    ASSERT_TRUE(open());
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 741, 700));
    EXPECT_EQ(gui.getDesignWidth(), 741.f);
    EXPECT_EQ(gui.getDesignHeight(), 700.f);
    EXPECT_EQ(gui.getKnobMode(), kLinearMode);
    EXPECT_TRUE(gui.getTimer().isRunning());
    EXPECT_EQ(gui.getTimer().getFireTime(), 50u);
    EXPECT_EQ(connector.opened, 1);
    // The compressor's 19 parameters, its presets' list and the preset writer's switch.
    ASSERT_EQ(gui.getGuiParameters().size(), 21u);
    const PluginParameter& preset = *gui.getGuiParameters().back();
    EXPECT_EQ(preset.controlID, WRITE_PRESET_FILE);
    EXPECT_EQ(preset.stringList, (std::vector<std::string>{"SWITCH_OFF", "SWITCH_ON"}));
    EXPECT_TRUE(preset.discreteSwitch);
    EXPECT_EQ(gui.getMeterControls().size(), 1u);
    EXPECT_NE(gui.findBinding(kThreshold), nullptr);
    // Each binding made at open is counted once by the added counter.
    EXPECT_EQ(gui.added, static_cast<int>(gui.getBindings().size()));

    // Scaling and ticking while open. The reopen later sizes itself from the connector's stored
    // value, not from this call.
    gui.applyScale(4);
    tick(2);
    const int ticksWhileOpen = connector.timerTicks;
    EXPECT_EQ(ticksWhileOpen, 2);
    const SharedPointer<CControl> knob = findControl<CAnimKnob>(frame(), kThreshold);
    ASSERT_NE(knob, nullptr);

    gui.closeEditor();
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(gui.getBindings().empty());
    EXPECT_TRUE(gui.getMeterControls().empty());
    EXPECT_TRUE(gui.getGuiParameters().empty());
    EXPECT_FALSE(gui.getTimer().isRunning());
    EXPECT_EQ(connector.closing, 1);
    EXPECT_EQ(gui.released, 1);
    // Nothing else holds the knob: no binding, no frame.
    EXPECT_EQ(knob->getNbReference(), 1);
    EXPECT_FALSE(knob->isAttached());
    // With the timer stopped, ticks no longer reach the connector.
    tick(2);
    EXPECT_EQ(connector.timerTicks, ticksWhileOpen);

    // The size the user picked meanwhile is the one stored.
    connector.normalized[SCALE_GUI_SIZE] = listNormalized(4, 6);
    ASSERT_TRUE(open());
    EXPECT_EQ(gui.getZoomFactor(), 1.25);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 926.25, 875));
    EXPECT_EQ(gui.getGuiParameters().size(), 21u);
    EXPECT_EQ(gui.getMeterControls().size(), 1u);
    EXPECT_NE(gui.findBinding(kThreshold), nullptr);
    EXPECT_TRUE(gui.getTimer().isRunning());
    EXPECT_EQ(connector.opened, 2);
}

TEST_F(ControllerLifeCycle, OnlyTheTimersMessageRunsATickAndEveryMessageIsAnswered)
{
    ASSERT_TRUE(open());
    // Every message is answered kMessageNotified. Only the timer's message raises timerTicks.
    EXPECT_EQ(gui.notify(nullptr, "something else"), kMessageNotified);
    EXPECT_EQ(connector.timerTicks, 0);
    EXPECT_EQ(gui.notify(nullptr, CVSTGUITimer::kMsgTimer), kMessageNotified);
    EXPECT_EQ(connector.timerTicks, 1);
}

TEST_F(ControllerLifeCycle, OpeningAgainClosesFirstAndDestroyingAnOpenControllerReleasesItsViews)
{
    SharedPointer<CControl> knob;
    {
        CountingGUI other("PluginGUI.uidesc");
        ASSERT_TRUE(other.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector));
        // Opening an open controller closes the first editor, so closing and released each reach
        // 1.
        ASSERT_TRUE(other.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector));
        EXPECT_EQ(connector.closing, 1);
        EXPECT_EQ(other.released, 1);
        knob = findControl<CAnimKnob>(other.getFrame(), kThreshold);
        ASSERT_NE(knob, nullptr);
    }
    // The closing brace destroyed the open controller. Its views were released, and the knob is
    // now held only here.
    EXPECT_EQ(knob->getNbReference(), 1);
    EXPECT_FALSE(knob->isAttached());
}

TEST_F(ControllerLifeCycle, FailedOpensLeaveNoFrameAndNoTimer)
{
    // A truncated description fails to parse, so the controller has none to open.
    registerDescriptionText("broken.uidesc", "<vstgui-ui-description version=\"1\"><template name=");
    CountingGUI broken("broken.uidesc");
    EXPECT_FALSE(broken.hasDescription());
    EXPECT_FALSE(broken.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector));
    EXPECT_EQ(broken.getFrame(), nullptr);
    EXPECT_FALSE(broken.getTimer().isRunning());
    // The copies are made before the description is needed.
    EXPECT_EQ(broken.getGuiParameters().size(), 21u);

    // A null parameter list refuses the open and keeps no parameter copies.
    EXPECT_FALSE(gui.openEditor("Editor", nullptr, nullptr, PlatformType::kOffscreen, &connector));
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(gui.getGuiParameters().empty());

    // An unknown template fails before the connector is told, so opened stays 0.
    EXPECT_FALSE(
        gui.openEditor("NoSuchTemplate", nullptr, &parameters, PlatformType::kOffscreen, &connector));
    EXPECT_EQ(frame(), nullptr);
    EXPECT_FALSE(gui.getTimer().isRunning());
    EXPECT_EQ(connector.opened, 0);
}

TEST(ControllerSettings, KnobModeAndDesignSizeComeFromTheDescription)
{
    struct Case
    {
        const char* settings;
        const char* editorSize;
        int32_t knobMode;
        float designWidth;
        float designHeight;
    };
    // Without Settings, or with KnobAction 0, knobs turn circular. 1 gives relative circular, and
    // 2 or an unknown 7 gives linear. Without a size on the template, the design size is 400×200.
    const Case cases[] = {
        {"", R"(size="300, 150")", kCircularMode, 300.f, 150.f},
        {R"(<attributes name="Settings"/>)", "", kCircularMode, 400.f, 200.f},
        {R"(<attributes name="Settings" KnobAction="0"/>)", "", kCircularMode, 400.f, 200.f},
        {R"(<attributes name="Settings" KnobAction="1"/>)", "", kRelativCircularMode, 400.f, 200.f},
        {R"(<attributes name="Settings" KnobAction="2"/>)", "", kLinearMode, 400.f, 200.f},
        {R"(<attributes name="Settings" KnobAction="7"/>)", "", kLinearMode, 400.f, 200.f},
    };
    const ParameterList parameters = compressorParameters();
    int index = 0;
    for (const auto& c : cases)
    {
        // Each case registers under its own name, so no description replaces another.
        const std::string name = "settings" + std::to_string(index++) + ".uidesc";
        registerDescriptionText(name, std::string(R"(<vstgui-ui-description version="1"><custom>)") +
                                          c.settings +
                                          R"(</custom><template name="Editor" class="CViewContainer" )" +
                                          c.editorSize + "/></vstgui-ui-description>");
        PluginGUI gui(name);
        ASSERT_TRUE(gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, nullptr))
            << name;
        EXPECT_EQ(gui.getKnobMode(), c.knobMode) << name;
        EXPECT_EQ(gui.getDesignWidth(), c.designWidth) << name;
        EXPECT_EQ(gui.getDesignHeight(), c.designHeight) << name;
        gui.closeEditor();
    }
}

using GuiScale = ShippedEditor;

TEST_F(GuiScale, EachSizeSetsItsZoomFactorFrameAndWindow)
{
    struct Case
    {
        int32_t sizeIndex;
        double zoom;
        int windowWidth;
        int windowHeight;
    };
    // Indices 0 to 5 select their zooms. The out-of-range 6 and −1 fall back to 1.0. The zooms of
    // 0.65 and 0.85 come out as floats just under their nominal values.
    const Case cases[] = {
        {0, 0.6499999761581421, 481, 454},
        {1, 0.75, 555, 525},
        {2, 0.8499999642372131, 629, 594},
        {3, 1.0, 741, 700},
        {4, 1.25, 926, 875},
        {5, 1.5, 1111, 1050},
        {6, 1.0, 741, 700},
        {-1, 1.0, 741, 700},
    };
    ASSERT_TRUE(open());
    gui.setWindowFrame(&windowFrame);
    for (const auto& c : cases)
    {
        gui.applyScale(c.sizeIndex);
        EXPECT_EQ(gui.getZoomFactor(), c.zoom) << c.sizeIndex;
        EXPECT_EQ(frame()->getWidth(), 741. * c.zoom) << c.sizeIndex;
        EXPECT_EQ(frame()->getHeight(), 700. * c.zoom) << c.sizeIndex;
        EXPECT_EQ(frame()->getTransform(), CGraphicsTransform().scale(c.zoom, c.zoom)) << c.sizeIndex;
        ASSERT_FALSE(windowFrame.sizes.empty());
        // The cast truncates. Zoom 1.25 asks for 926.25 and the check sees 926. At the smallest
        // zoom, 741 × 0.6499999761581421 is just under 481.65, so 481.
        EXPECT_EQ(static_cast<int>(windowFrame.sizes.back().x), c.windowWidth) << c.sizeIndex;
        EXPECT_EQ(static_cast<int>(windowFrame.sizes.back().y), c.windowHeight) << c.sizeIndex;
    }
    gui.applyScale(0);
    // Tiny and Medium come out just under their nominal sizes, so the window is a pixel short.
    EXPECT_LT(frame()->getWidth(), 481.65);
    EXPECT_LT(frame()->getHeight(), 455.);
}

// The stored size is the user's choice: the editor opens at it on any page, and showing the page of its
// menu later changes nothing.
TEST_F(GuiScale, TheStoredScaleAppliesAtOpenOnEveryPage)
{
    connector.normalized[SCALE_GUI_SIZE] = listNormalized(4, 6);
    ASSERT_TRUE(open());
    EXPECT_EQ(gui.getZoomFactor(), 1.25);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 926.25, 875));
    EXPECT_EQ(frame()->getTransform(), CGraphicsTransform().scale(1.25, 1.25));
    // The editor hands itself over as window frame once open.
    gui.setWindowFrame(&windowFrame);

    showPage(frame(), kOptionsPage);
    EXPECT_EQ(gui.getZoomFactor(), 1.25);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 926.25, 875));
    // Showing the options page sends no resize to the window frame.
    EXPECT_TRUE(windowFrame.sizes.empty());
}

TEST_F(GuiScale, WithTheOptionsPageShownAtOpenTheEditorOpensScaled)
{
    // The stored page and size together open at 1.5: 741 × 1.5 = 1111.5 and 700 × 1.5 = 1050.
    connector.normalized[kPageSwitchTag] = listNormalized(kOptionsPage, kPageCount);
    connector.normalized[SCALE_GUI_SIZE] = listNormalized(5, 6);
    ASSERT_TRUE(open());
    EXPECT_EQ(gui.getZoomFactor(), 1.5);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 1111.5, 1050));
    EXPECT_NE(findControl<COptionMenu>(frame(), SCALE_GUI_SIZE), nullptr);
}

// A size change waits for the window: the frame keeps its size and zoom while the window frame works, takes
// the size the window got when the window frame hands it over, and stays as it was when it refuses.
TEST_F(GuiScale, TheFrameTakesANewSizeOnlyOnceTheWindowHasIt)
{
    // Plays a host that calls takeWindowSize back from inside resizeFrame. It records the frame's
    // size at that moment to show the frame has not moved yet.
    class HostOrderFrame : public IGUIWindowFrame
    {
    public:
        explicit HostOrderFrame(PluginGUI& controller) : gui(controller) {}
        bool resizeFrame(double, double, double right, double bottom) override
        {
            sizeWhileAsked = gui.getFrame()->getViewSize();
            // Truncated, so 926.25 × 875 arrives as 926 × 875, the frame's final size.
            gui.takeWindowSize(std::trunc(right), std::trunc(bottom));
            return true;
        }
        bool getFrameSize(double&, double&, double&, double&) override { return false; }
        void setDesignerMode(bool) override {}

        PluginGUI& gui;
        CRect sizeWhileAsked;
    };
    ASSERT_TRUE(open());
    HostOrderFrame host(gui);
    gui.setWindowFrame(&host);
    gui.applyScale(4);
    EXPECT_EQ(host.sizeWhileAsked, CRect(0, 0, 741, 700));
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 926, 875));
    EXPECT_EQ(frame()->getTransform(), CGraphicsTransform().scale(1.25, 1.25));

    gui.setWindowFrame(&windowFrame);
    // While the window frame refuses, both requests are sent, giving two sizes. Zoom, content
    // scale, size and transform all keep their earlier values.
    windowFrame.accepts = false;
    gui.applyScale(0);
    gui.setContentScale(2.0);
    EXPECT_EQ(windowFrame.sizes.size(), 2u);
    EXPECT_EQ(gui.getZoomFactor(), 1.25);
    EXPECT_EQ(gui.getContentScale(), 1.0);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 926, 875));
    EXPECT_EQ(frame()->getTransform(), CGraphicsTransform().scale(1.25, 1.25));
}

TEST_F(GuiScale, AUserPickScalesAtOnceAndIsReportedButAHostChangeOnlyMovesTheMenu)
{
    ASSERT_TRUE(open());
    gui.setWindowFrame(&windowFrame);
    showPage(frame(), kOptionsPage);
    auto* menu = findControl<COptionMenu>(frame(), SCALE_GUI_SIZE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Normal");

    // Entry 1 gives zoom 0.75, so 741 × 0.75 = 555.75 and 700 × 0.75 = 525. Its normalised value
    // among six entries is 1 / 5 = 0.2.
    menu->selectEntry(1);
    EXPECT_EQ(gui.getZoomFactor(), 0.75);
    EXPECT_EQ(windowFrame.sizes.back(), CPoint(555.75, 525));
    ASSERT_FALSE(connector.reports.empty());
    EXPECT_EQ(connector.reports.back().id, static_cast<uint32_t>(SCALE_GUI_SIZE));
    EXPECT_EQ(connector.reports.back().actual, 1.0);
    // The entry's own normalised value, in the host's double precision.
    EXPECT_EQ(connector.reports.back().normalized, 0.2);

    // A host-side change (state load, automation) reaches the menu through its binding only.
    gui.findBinding(SCALE_GUI_SIZE)->refreshControls(5.0, nullptr);
    // The binding moves the menu to entry 5 but leaves the zoom at 0.75.
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Giant");
    EXPECT_EQ(gui.getZoomFactor(), 0.75);
}

// A host's content scale multiplies the size setting's zoom, before opening and while open, survives a close,
// and one that is not a positive number counts as 1.
TEST_F(GuiScale, TheContentScaleMultipliesTheSizeSettingsZoom)
{
    // Set before opening. 741 × 2 = 1482 and 700 × 2 = 1400.
    gui.setContentScale(2.0);
    ASSERT_TRUE(open());
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 1482, 1400));
    EXPECT_EQ(frame()->getTransform(), CGraphicsTransform().scale(2.0, 2.0));
    gui.setWindowFrame(&windowFrame);

    // The zooms multiply: 1.25 × 2 = 2.5, giving 1852.5 × 1750.
    gui.applyScale(4);
    EXPECT_EQ(gui.getZoomFactor(), 1.25);
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 1852.5, 1750));
    EXPECT_EQ(windowFrame.sizes.back(), CPoint(1852.5, 1750));
    // 1.25 × 1.5 = 1.875, giving 741 × 1.875 = 1389.375 and 700 × 1.875 = 1312.5.
    gui.setContentScale(1.5);
    EXPECT_EQ(frame()->getTransform(), CGraphicsTransform().scale(1.875, 1.875));
    EXPECT_EQ(windowFrame.sizes.back(), CPoint(1389.375, 1312.5));

    // The content scale survives a close; the size setting opens at the stored Normal.
    gui.closeEditor();
    // The content scale of 1.5 is kept, and the size entry is back at Normal 1.0, so 1111.5 ×
    // 1050.
    ASSERT_TRUE(open());
    EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 1111.5, 1050));
    // Zero, a negative value and NaN each reset the content scale to 1, and the frame goes back to
    // 741 × 700.
    for (const double ignored : {0.0, -2.0, std::nan("")})
    {
        gui.setContentScale(ignored);
        EXPECT_EQ(gui.getContentScale(), 1.0) << ignored;
        EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 741, 700)) << ignored;
    }
}

TEST_F(ControllerLifeCycle, TheMeterOfTheShownPageIsTheOnlyOnePolled)
{
    ASSERT_TRUE(open());
    ASSERT_EQ(gui.getMeterControls().size(), 1u);
    const SharedPointer<CControl> mainMeter = gui.getMeterControls().front();
    EXPECT_EQ(mainMeter->getTag(), kMeterTag);
    showPage(frame(), kFilterPage);
    ASSERT_EQ(gui.getMeterControls().size(), 1u);
    // Showing the Filter page swaps the polled meter for the page's own. The main page's meter is
    // detached.
    EXPECT_NE(gui.getMeterControls().front(), mainMeter);
    EXPECT_FALSE(mainMeter->isAttached());
    EXPECT_TRUE(gui.getMeterControls().front()->isAttached());
}

} // namespace
} // namespace VSTGUI::Test
