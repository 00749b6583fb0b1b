// The demonstration description opened through the controller as the editor opens it: every extended
// control and custom view is built and bound, the pad drives two parameters and the linked knobs move
// together.
#include "canimknobex.h"
#include "cbuttonsex.h"
#include "csliderex.h"
#include "customknobview.h"
#include "cvumeterex.h"
#include "cxypadex.h"
#include "guitest_support.h"
#include "knoblinkcontroller.h"
#include "offscreenframe.h"
#include "offscreentimers.h"
#include "waveview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace VSTGUI::Test
{
namespace
{

constexpr int32_t kAttack = 2;
constexpr int32_t kRelease = 3;
constexpr int32_t kKnee = 6;
constexpr int32_t kCriticalFreq = 10;
constexpr int32_t kQ = 11;
constexpr int32_t kLinkSwitchTag = 200;

// The controller, recording which controls reach its valueChanged.
class RecordingGUI : public PluginGUI
{
public:
    using PluginGUI::PluginGUI;
    void valueChanged(CControl* control) override
    {
        changed.push_back(control);
        PluginGUI::valueChanged(control);
    }
    std::vector<CControl*> changed;
};

class Demo : public ::testing::Test
{
protected:
    // The controller reads its description when it is made, before SetUp.
    static void SetUpTestSuite() { registerDemoDescription(); }
    void SetUp() override
    {
        ASSERT_TRUE(registerDemoDescription());
        ASSERT_TRUE(gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector));
    }
    void TearDown() override { gui.closeEditor(); }

    CFrame* frame() const { return gui.getFrame(); }
    template <class T>
    std::vector<T*> viewsOf() const
    {
        std::vector<T*> found;
        frame()->forEachDescendant(
            [&](CView* view)
            {
                if (auto* typed = dynamic_cast<T*>(view))
                    found.push_back(typed);
            });
        return found;
    }
    // A user turning `control` to `normalized`, as a drag ends up reporting it.
    static void turn(CControl* control, float normalized)
    {
        control->beginEdit();
        control->setValueNormalized(normalized);
        control->valueChanged();
        control->endEdit();
    }
    double actualOf(int32_t tag, double normalized) const
    {
        return static_cast<float>(gui.findGuiParameter(tag)->normalizedToActual(normalized, true));
    }

    ParameterList parameters = compressorParameters();
    FakeConnector connector{parameters};
    RecordingGUI gui{"Demo.uidesc"};
};

TEST_F(Demo, EveryExtendedControlAndCustomViewIsBuiltFromItsName)
{
    struct Kind
    {
        const char* what;
        std::size_t count;
        std::function<std::size_t()> found;
    };
    const Kind kinds[] = {
        {"CAnimKnobEx", 3, [&] { return viewsOf<CAnimKnobEx>().size(); }},
        {"stepped CAnimKnobEx", 1,
         [&] { return std::ranges::count_if(viewsOf<CAnimKnobEx>(), &CAnimKnobEx::isSwitch); }},
        {"CustomKnobView", 1, [&] { return viewsOf<CustomKnobView>().size(); }},
        {"CXYPadEx", 1, [&] { return viewsOf<CXYPadEx>().size(); }},
        {"CKickButtonEx", 1, [&] { return viewsOf<CKickButtonEx>().size(); }},
        {"TextButtonEx", 2, [&] { return viewsOf<TextButtonEx>().size(); }},
        {"CHorizontalSliderEx", 1, [&] { return viewsOf<CHorizontalSliderEx>().size(); }},
        {"CVerticalSliderEx", 1, [&] { return viewsOf<CVerticalSliderEx>().size(); }},
        {"needle CVuMeterEx", 2,
         [&] { return std::ranges::count_if(viewsOf<CVuMeterEx>(), &CVuMeterEx::isAnalog); }},
        {"inverted CVuMeterEx", 2,
         [&] { return std::ranges::count_if(viewsOf<CVuMeterEx>(), &CVuMeterEx::isInverted); }},
        {"CVuMeterEx", 4, [&] { return viewsOf<CVuMeterEx>().size(); }},
        {"WaveView", 2, [&] { return viewsOf<WaveView>().size(); }},
    };
    for (const auto& kind : kinds)
        EXPECT_EQ(kind.found(), kind.count) << kind.what;

    // The stepped knob rests on the Processor's four entries.
    EXPECT_EQ(viewsOf<CAnimKnobEx>()[1]->getStepMaximum(), 3.f);
    // The views the kernel can feed are announced under their names, in the order they were built.
    ASSERT_EQ(connector.attachedViews.size(), 3u);
    EXPECT_EQ(connector.attachedViews[0].first, "CustomKnobView");
    EXPECT_EQ(connector.attachedViews[0].second, viewsOf<CustomKnobView>()[0]);
    EXPECT_EQ(connector.attachedViews[1].first, "CustomWaveView");
    EXPECT_EQ(connector.attachedViews[2].first, "CustomSpectrumView");
    // Every meter is polled by the timer.
    EXPECT_EQ(gui.getMeterControls().size(), 4u);
    connector.normalized[15] = 0.5;
    Offscreen::advanceTimers(50);
    for (auto* meter : viewsOf<CVuMeterEx>())
        EXPECT_EQ(meter->getValue(), 0.5f);
}

TEST_F(Demo, ThePadIsBoundUnderItsTwoAxisTagsAndReportsEachAxisToItsParameter)
{
    auto* pad = viewsOf<CXYPadEx>().at(0);
    EXPECT_EQ(gui.findBinding(XY_TRACKPAD), nullptr);
    ASSERT_NE(gui.findBinding(kCriticalFreq), nullptr);
    ASSERT_NE(gui.findBinding(kQ), nullptr);
    EXPECT_TRUE(gui.findBinding(kCriticalFreq)->holds(pad));
    EXPECT_TRUE(gui.findBinding(kQ)->holds(pad));
    // Opened on the defaults: CriticalFreq 500 Hz of 20 to 1000 across, Q 0.5 (its minimum) at the bottom.
    float x = 0.f;
    float y = 0.f;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 480. / 980., 1e-3);
    EXPECT_NEAR(y, 1.f, 1e-3);

    // A click three quarters across and a quarter down: 0.75 for both parameters.
    const CCoord handle = pad->getHandleSize();
    const CCoord travel = pad->getWidth() - handle;
    CPoint where(pad->getViewSize().left + handle / 2 + 0.75 * travel,
                 pad->getViewSize().top + handle / 2 + 0.25 * travel);
    pad->localToFrame(where);
    clickAt(frame(), where);
    ASSERT_EQ(connector.reports.size(), 2u);
    EXPECT_EQ(connector.reports[0].id, static_cast<uint32_t>(kCriticalFreq));
    EXPECT_NEAR(connector.reports[0].normalized, 0.75, 1e-4);
    EXPECT_NEAR(connector.reports[0].actual, 755., 0.1);
    EXPECT_EQ(connector.reports[1].id, static_cast<uint32_t>(kQ));
    EXPECT_NEAR(connector.reports[1].normalized, 0.75, 1e-4);
    EXPECT_NEAR(connector.reports[1].actual, 7.625, 1e-3);
    // The press and its release are one gesture of both parameters.
    EXPECT_EQ(connector.calls, (std::vector<std::string>{"b10", "b11", "p10", "p11", "e10", "e11"}));
    // The parameters' other controls follow.
    EXPECT_EQ(findControl<CTextLabel>(frame(), kCriticalFreq)->getText(), "755.00 Hz");

    // A host change of one parameter moves its axis only.
    gui.findBinding(kQ)->refreshControls(10.0, nullptr);
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 0.75f, 1e-3f);
    EXPECT_NEAR(y, 0.f, 1e-3f);

    // Leaving the frame, it leaves both bindings.
    pad->getParentViewContainer()->removeView(pad);
    EXPECT_FALSE(gui.findBinding(kCriticalFreq)->holds(pad));
    EXPECT_FALSE(gui.findBinding(kQ)->holds(pad));
}

TEST_F(Demo, LinkedKnobsReportTheFollowersFirstAndOnlyWhileTheLinkIsOn)
{
    auto* attack = findControl<CAnimKnob>(frame(), kAttack);
    auto* release = findControl<CAnimKnob>(frame(), kRelease);
    auto* knee = findControl<CAnimKnob>(frame(), kKnee);
    auto* link = findControl<CTextButton>(frame(), kLinkSwitchTag);
    ASSERT_TRUE(attack && release && knee && link);
    auto* linker = dynamic_cast<KnobLinkController*>(attack->getListener());
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->getLinkedKnobs(), (std::vector<CAnimKnob*>{attack, release, knee}));
    EXPECT_EQ(linker->getLinkSwitch(), link);
    // Reporting to the sub-controller, the knobs are still bound to their parameters.
    for (auto* knob : {attack, release, knee})
        EXPECT_TRUE(gui.findBinding(knob->getTag())->holds(knob));
    gui.findBinding(kAttack)->refreshControls(150.5, nullptr);
    EXPECT_FLOAT_EQ(attack->getValueNormalized(), 0.5f);

    // Unlinked: only the moved knob.
    turn(release, 0.5f);
    EXPECT_EQ(gui.changed, std::vector<CControl*>{release});
    ASSERT_EQ(connector.reports.size(), 1u);

    CPoint centre = link->getViewSize().getCenter();
    link->localToFrame(centre);
    clickAt(frame(), centre);
    EXPECT_TRUE(linker->isLinkEnabled());
    EXPECT_EQ(gui.changed.back(), link);

    gui.changed.clear();
    connector.reports.clear();
    turn(release, 0.25f);
    EXPECT_EQ(gui.changed, (std::vector<CControl*>{attack, knee, release}));
    ASSERT_EQ(connector.reports.size(), 3u);
    const int32_t order[] = {kAttack, kKnee, kRelease};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(connector.reports[i].id, static_cast<uint32_t>(order[i]));
        EXPECT_EQ(connector.reports[i].normalized, 0.25);
        EXPECT_EQ(connector.reports[i].actual, actualOf(order[i], 0.25));
    }
    for (auto* knob : {attack, knee})
        EXPECT_EQ(knob->getValueNormalized(), 0.25f);
    EXPECT_EQ(findControl<CTextLabel>(frame(), kKnee)->getText(),
              gui.findBinding(kKnee)->referenceParameter.getDisplayText());

    // Off again: the knobs part.
    clickAt(frame(), centre);
    EXPECT_FALSE(linker->isLinkEnabled());
    gui.changed.clear();
    turn(knee, 1.f);
    EXPECT_EQ(gui.changed, std::vector<CControl*>{knee});
    EXPECT_EQ(attack->getValueNormalized(), 0.25f);
}

TEST_F(Demo, DrawingLeavesEveryControlsValueAsItWas)
{
    // Just under a third: between the first two positions of the stepped knob.
    const auto controls = viewsOf<CControl>();
    std::vector<float> set;
    for (CControl* control : controls)
    {
        control->setValueNormalized(1.f / 3.f - 0.01f);
        set.push_back(control->getValue());
    }
    Offscreen::renderFrame(frame());
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->getValue(), set[i]) << "tag " << controls[i]->getTag();
}

TEST_F(Demo, ButtonsReportByTheirModeAndEachPresetButtonWritesOnePresetPerClick)
{
    constexpr int32_t kCompOnOff = 9;
    auto* hold = findControl<TextButtonEx>(frame(), kCompOnOff);
    ASSERT_NE(hold, nullptr);
    // Press and release: on, then off again.
    CPoint centre = hold->getViewSize().getCenter();
    hold->localToFrame(centre);
    clickAt(frame(), centre);
    ASSERT_EQ(connector.reports.size(), 2u);
    EXPECT_EQ(connector.reports[0].id, static_cast<uint32_t>(kCompOnOff));
    EXPECT_EQ(connector.reports[0].normalized, 1.);
    EXPECT_EQ(connector.reports[1].normalized, 0.);

    // The kick button hears its release, the text button its press: each click writes one file. The host
    // knows no parameter of theirs and hears nothing.
    connector.calls.clear();
    const auto writers = controlsWithTag(frame(), WRITE_PRESET_FILE);
    ASSERT_EQ(writers.size(), 2u);
    const std::string path = ::testing::TempDir() + "vornik-demo-preset.txt";
    for (CControl* writer : writers)
    {
        const DialogAnswer dialog(path);
        CPoint where = writer->getViewSize().getCenter();
        writer->localToFrame(where);
        clickAt(frame(), where);
        EXPECT_EQ(dialog.requests().size(), 1u);
        EXPECT_EQ(writer->getValue(), 0.f);
    }
    EXPECT_EQ(connector.reports.size(), 2u);
    EXPECT_TRUE(connector.calls.empty());
    std::remove(path.c_str());
}

TEST(KnobLinking, OnlyASubControllerNameContainingKnobLinkControllerCreatesOne)
{
    PluginGUI gui("Demo.uidesc");
    for (const auto& [name, created] :
         {std::pair{"KnobLinkController", true}, std::pair{"Left KnobLinkController 2", true},
          std::pair{"KnobLink", false}, std::pair{"knoblinkcontroller", false}})
    {
        const std::unique_ptr<IController> controller(gui.createSubController(name, nullptr));
        EXPECT_EQ(dynamic_cast<KnobLinkController*>(controller.get()) != nullptr, created) << name;
    }
}

} // namespace
} // namespace VSTGUI::Test
