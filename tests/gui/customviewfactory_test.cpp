// The custom view factory: how it reads custom-view names and points, what each name creates from a
// description's node (or leaves to the node's class), and the meters it creates.
#include "canimknobex.h"
#include "cbuttonsex.h"
#include "csliderex.h"
#include "customknobview.h"
#include "customviewfactory.h"
#include "cvumeterex.h"
#include "cxypadex.h"
#include "guitest_support.h"
#include "waveview.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VSTGUI::Test
{
namespace
{

// Each name goes through parseCustomViewName and all seven fields are checked. A name that sets
// nothing leaves the axis tags at -1, the mode at 1, inversion off and both meter numbers at 0.
// Every kNone row expects those same values.
TEST(CustomViewNames, NamesAreTestedInOrderWithTheirNumbersAndModes)
{
    using K = CustomViewKind;
    struct Case
    {
        const char* name;
        K kind;
        int32_t xTag;
        int32_t yTag;
        // 1 for a plain button name, 0 for a "DU" suffix and 2 for "D"; a "UD" suffix gives kNone.
        int32_t mode;
        bool inverted;
        double frameHeight;
        double zeroFrame;
    };
    // Matching is case-sensitive ("customknobview" gives kNone), and trailing text can spoil a
    // match ("MeterView2"). A pad name needs "_X" before "_Y": "MyTrackPad_X12_Y-1" reads 12 and
    // -1, while "TrackPad_Y4_X3" and "TrackPad_3" give kNone. "_H" accepts a fraction (32.5), and
    // a missing "_H" or "_Z" leaves that number at 0.
    const Case cases[] = {
        {"CustomWaveView", K::kWaveView, -1, -1, 1, false, 0, 0},
        {"CustomSpectrumView", K::kWaveView, -1, -1, 1, false, 0, 0},
        {"CustomKnobView", K::kCustomKnobView, -1, -1, 1, false, 0, 0},
        {"customknobview", K::kNone, -1, -1, 1, false, 0, 0},
        {"TrackPad_X3_Y4", K::kTrackPad, 3, 4, 1, false, 0, 0},
        {"MyTrackPad_X12_Y-1", K::kTrackPad, 12, -1, 1, false, 0, 0},
        {"TrackPad_Y4_X3", K::kNone, -1, -1, 1, false, 0, 0},
        {"TrackPad_3", K::kNone, -1, -1, 1, false, 0, 0},
        // With "_Y" first the pad's test passes the name on: here to the analog meter's.
        {"TrackPad_Y4_X3_AnalogMeterView_H65_Z52", K::kAnalogMeter, -1, -1, 1, false, 65, 52},
        {"CustomKickButton", K::kKickButton, -1, -1, 1, false, 0, 0},
        {"CustomKickButtonU", K::kKickButton, -1, -1, 1, false, 0, 0},
        {"CustomKickButtonDU", K::kKickButton, -1, -1, 0, false, 0, 0},
        {"CustomKickButtonD", K::kKickButton, -1, -1, 2, false, 0, 0},
        {"CustomKickButtonUD", K::kNone, -1, -1, 1, false, 0, 0},
        {"CustomTextButton", K::kTextButton, -1, -1, 1, false, 0, 0},
        {"CustomTextButtonDU", K::kTextButton, -1, -1, 0, false, 0, 0},
        {"CustomTextButtonD", K::kTextButton, -1, -1, 2, false, 0, 0},
        {"KnobSwitchView", K::kKnobSwitch, -1, -1, 1, false, 0, 0},
        {"UniversalAPIKnob", K::kUniversalKnob, -1, -1, 1, false, 0, 0},
        {"UniversalAPISlider", K::kUniversalSlider, -1, -1, 1, false, 0, 0},
        {"AnalogMeterView_H65_Z52", K::kAnalogMeter, -1, -1, 1, false, 65, 52},
        {"InvertedAnalogMeterView_H65_Z52", K::kAnalogMeter, -1, -1, 1, true, 65, 52},
        {"AnalogMeterView_H32.5_Z7", K::kAnalogMeter, -1, -1, 1, false, 32.5, 7},
        {"AnalogMeterView", K::kAnalogMeter, -1, -1, 1, false, 0, 0},
        {"AnalogMeterView_Z52", K::kAnalogMeter, -1, -1, 1, false, 0, 52},
        {"AnalogMeterView_H65", K::kAnalogMeter, -1, -1, 1, false, 65, 0},
        {"MeterView", K::kLedMeter, -1, -1, 1, false, 0, 0},
        {"InvertedMeterView", K::kLedMeter, -1, -1, 1, true, 0, 0},
        {"MeterView2", K::kNone, -1, -1, 1, false, 0, 0},
        {"UnitsEdit", K::kNone, -1, -1, 1, false, 0, 0},
        {"UnitsLabel", K::kNone, -1, -1, 1, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        const CustomViewName name = parseCustomViewName(c.name);
        EXPECT_EQ(name.kind, c.kind) << c.name;
        EXPECT_EQ(name.xAxisTag, c.xTag) << c.name;
        EXPECT_EQ(name.yAxisTag, c.yTag) << c.name;
        EXPECT_EQ(name.notificationMode, c.mode) << c.name;
        EXPECT_EQ(name.inverted, c.inverted) << c.name;
        EXPECT_EQ(name.meterFrameHeight, c.frameHeight) << c.name;
        EXPECT_EQ(name.meterZeroFrame, c.zeroFrame) << c.name;
    }
}

// Both halves are read as integers, so "12.7, 3.9" truncates to (12, 3) rather than rounding to
// (13, 4). Spaces on either side of the comma are ignored. Text with no comma, or empty text,
// gives (0, 0).
TEST(CustomViewNames, PointsAreReadAsIntegersAroundTheFirstComma)
{
    struct Case
    {
        const char* text;
        CPoint point;
    };
    const Case cases[] = {{"305, 460", {305, 460}}, {"0 ,0", {0, 0}}, {" 12 ,  -3 ", {12, -3}},
                          {"12.7, 3.9", {12, 3}},   {"7", {0, 0}},    {"", {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(readFactoryPoint(c.text), c.point) << c.text;
}

// What the factory made of a node, by the most derived class it created.
std::string createdKind(CView* view)
{
    // The casts are tried in turn and the first match names the view. An empty result means none
    // of the extended classes matched, which the tests read as the factory leaving the node to its
    // own class.
    if (dynamic_cast<WaveView*>(view))
        return "WaveView";
    if (dynamic_cast<CustomKnobView*>(view))
        return "CustomKnobView";
    // A stepped knob is told apart from a plain one only by isSwitch.
    if (auto* knob = dynamic_cast<CAnimKnobEx*>(view))
        return knob->isSwitch() ? "CAnimKnobEx switch" : "CAnimKnobEx";
    if (dynamic_cast<CXYPadEx*>(view))
        return "CXYPadEx";
    if (dynamic_cast<CKickButtonEx*>(view))
        return "CKickButtonEx";
    if (dynamic_cast<TextButtonEx*>(view))
        return "TextButtonEx";
    if (dynamic_cast<CHorizontalSliderEx*>(view))
        return "CHorizontalSliderEx";
    if (dynamic_cast<CVerticalSliderEx*>(view))
        return "CVerticalSliderEx";
    return "";
}

// One description holds a node per case, each declared as plain CView, 20 pixels wide at x = 20 ×
// index. The test checks which class each node became and that its size survived. For created
// controls it also checks the tag and the buttons' notification mode.
TEST(CustomViewFactory, EachNameCreatesItsViewWithItsRequiredAttributesAndWhereAskedOnlyForAParameter)
{
    struct Case
    {
        const char* kind; // empty: the factory leaves the node to its class
        int32_t tag;
        int32_t mode; // buttons: the notification mode
    };
    // Shared by the knob cases; the CustomKnobView case that omits height-of-one-image is left to
    // its class.
    constexpr const char* kKnob = R"(bitmap="strip" height-of-one-image="10" sub-pixmaps="4")";
    const std::string knob = kKnob;
    // "param" is 7 and "plain" 4242. The knob and slider names are built under "param" but left to
    // their class under "plain", while the wave views and buttons accept "plain". Other fallbacks:
    // a kick button without bitmap, a text button without title, a slider without handle-bitmap,
    // and a lowercase wave name. Orientation "Vertical" builds the horizontal slider, so only the
    // lowercase word selects vertical. A wave view with no control-tag keeps tag -1.
    const std::vector<std::pair<std::string, Case>> cases = {
        {R"(custom-view-name="CustomWaveView")", {"WaveView", -1, 0}},
        {R"(custom-view-name="CustomSpectrumView" control-tag="plain")", {"WaveView", 4242, 0}},
        {R"(custom-view-name="CustomKnobView" control-tag="param" )" + knob, {"CustomKnobView", 7, 0}},
        {R"(custom-view-name="CustomKnobView" control-tag="plain" )" + knob, {"", 0, 0}},
        {R"(custom-view-name="CustomKnobView" control-tag="param" bitmap="strip" sub-pixmaps="4")",
         {"", 0, 0}},
        {R"(custom-view-name="TrackPad_X3_Y4" control-tag="XY_TRACKPAD")", {"CXYPadEx", 131073, 0}},
        {R"(custom-view-name="CustomKickButtonD" control-tag="plain" bitmap="strip")",
         {"CKickButtonEx", 4242, 2}},
        {R"(custom-view-name="CustomKickButton" control-tag="plain")", {"", 0, 0}},
        {R"(custom-view-name="CustomTextButtonDU" control-tag="plain" title="Go")",
         {"TextButtonEx", 4242, 0}},
        {R"(custom-view-name="CustomTextButton" control-tag="plain" title="Go")", {"TextButtonEx", 4242, 1}},
        {R"(custom-view-name="CustomTextButton" control-tag="plain")", {"", 0, 0}},
        {R"(custom-view-name="KnobSwitchView" control-tag="param" )" + knob, {"CAnimKnobEx switch", 7, 0}},
        {R"(custom-view-name="UniversalAPIKnob" control-tag="param" )" + knob, {"CAnimKnobEx", 7, 0}},
        {R"(custom-view-name="UniversalAPIKnob" control-tag="plain" )" + knob, {"", 0, 0}},
        {R"(custom-view-name="UniversalAPISlider" control-tag="param" bitmap="strip" handle-bitmap="strip" orientation="vertical")",
         {"CVerticalSliderEx", 7, 0}},
        {R"(custom-view-name="UniversalAPISlider" control-tag="param" bitmap="strip" handle-bitmap="strip" orientation="Vertical")",
         {"CHorizontalSliderEx", 7, 0}},
        {R"(custom-view-name="UniversalAPISlider" control-tag="param" bitmap="strip" orientation="vertical")",
         {"", 0, 0}},
        {R"(custom-view-name="UniversalAPISlider" control-tag="plain" bitmap="strip" handle-bitmap="strip" orientation="vertical")",
         {"", 0, 0}},
        {R"(custom-view-name="customwaveview")", {"", 0, 0}},
    };
    // The control-tags table turns the names used in the nodes into numbers. The 400-pixel
    // template leaves room for the 19 nodes at 20 pixels each (380).
    std::string xml = R"(<?xml version="1.0"?>
<vstgui-ui-description version="1">
	<control-tags>
		<control-tag name="param" tag="7"/>
		<control-tag name="plain" tag="4242"/>
		<control-tag name="XY_TRACKPAD" tag="131073"/>
	</control-tags>
	<template name="Editor" class="CViewContainer" size="400, 20">)";
    for (std::size_t i = 0; i < cases.size(); ++i)
        xml += "\n\t\t<view class=\"CView\" origin=\"" + std::to_string(i * 20) + ", 0\" size=\"20, 20\" " +
               cases[i].first + "/>";
    // Without origin and size the wave view's name asks for nothing.
    xml += "\n\t\t<view class=\"CView\" custom-view-name=\"CustomWaveView\"/>";
    // Registered before the PluginGUI below is constructed with this file name.
    registerDescriptionText("names.uidesc", xml + "\n\t</template>\n</vstgui-ui-description>\n");

    const ParameterList parameters = compressorParameters();
    FakeConnector connector(parameters);
    PluginGUI gui("names.uidesc");
    // The connector records every view announced to it, which the checks at the end compare with
    // the views built.
    ASSERT_TRUE(gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector));
    // The frame's first child is the "Editor" template's container, holding the nodes in
    // description order.
    auto* editor = dynamic_cast<CViewContainer*>(gui.getFrame()->getView(0));
    ASSERT_NE(editor, nullptr);
    // One view per case, plus the trailing wave node without origin or size.
    ASSERT_EQ(editor->getNbViews(), static_cast<int32_t>(cases.size() + 1));
    std::vector<ICustomView*> feedable;
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const Case& expected = cases[i].second;
        CView* view = editor->getView(static_cast<int32_t>(i));
        EXPECT_EQ(createdKind(view), expected.kind) << cases[i].first;
        // Checked even for nodes left to their class, so falling back keeps each node's origin and
        // size: case 3 must still span x 60 to 80.
        EXPECT_EQ(view->getViewSize(), CRect(i * 20., 0, i * 20. + 20, 20)) << cases[i].first;
        if (createdKind(view).empty())
            continue;
        auto* control = dynamic_cast<CControl*>(view);
        ASSERT_NE(control, nullptr);
        // The tag is the control-tags number, e.g. 131073 for the pad, or -1 where the node names
        // none.
        EXPECT_EQ(control->getTag(), expected.tag) << cases[i].first;
        if (auto* kick = dynamic_cast<CKickButtonEx*>(view))
        {
            EXPECT_EQ(kick->getNotificationMode(), expected.mode) << cases[i].first;
        }
        if (auto* text = dynamic_cast<TextButtonEx*>(view))
        {
            EXPECT_EQ(text->getNotificationMode(), expected.mode) << cases[i].first;
        }
        // Collected in view order so the announced views can be matched one by one below.
        if (auto* custom = dynamic_cast<ICustomView*>(view))
            feedable.push_back(custom);
    }
    // Without origin and size the trailing wave node is not built as a WaveView, and it is not
    // among the three announced views.
    EXPECT_EQ(createdKind(editor->getView(static_cast<int32_t>(cases.size()))), "");

    // View 5 is the pad: its axis tags come from the name's "_X3_Y4", while its control tag stays
    // 131073.
    auto* pad = dynamic_cast<CXYPadEx*>(editor->getView(5));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getXAxisTag(), 3);
    EXPECT_EQ(pad->getYAxisTag(), 4);
    // The stepped knob rests on the Processor's four entries.
    EXPECT_EQ(dynamic_cast<CAnimKnobEx*>(editor->getView(11))->getStepMaximum(), 3.f);
    // The views the kernel can feed are announced under their names, in the order they are built.
    ASSERT_EQ(connector.attachedViews.size(), 3u);
    // Each announced view must be the ICustomView found at the same position in view order.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(connector.attachedViews[i].second, feedable[i]);
    // Views are announced under their node's custom-view name, so the spectrum node's WaveView
    // appears as "CustomSpectrumView".
    EXPECT_EQ(connector.attachedViews[0].first, "CustomWaveView");
    EXPECT_EQ(connector.attachedViews[1].first, "CustomSpectrumView");
    EXPECT_EQ(connector.attachedViews[2].first, "CustomKnobView");
    gui.closeEditor();
}

// An "Editor" template of CVuMeter nodes, one per column of 10 pixels, each with its own custom-view
// name, tag and attributes; "meter" names the compressor's meter parameter and "plain" no parameter.
std::string meterDescription(const std::vector<std::string>& nodes)
{
    // Control tag "meter" is 15, which every created meter is expected to carry.
    std::string xml = R"(<?xml version="1.0"?>
<vstgui-ui-description version="1">
	<control-tags>
		<control-tag name="meter" tag="15"/>
		<control-tag name="plain" tag="4242"/>
	</control-tags>
	<template name="Editor" class="CViewContainer" size="400, 20">)";
    // Each node is a CVuMeter 10 pixels wide at x = 10 × index, so the 11 cases span 110 of the
    // 400 pixels.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        xml += "\n\t\t<view class=\"CVuMeter\" origin=\"" + std::to_string(i * 10) +
               ", 0\" size=\"10, 20\" " + nodes[i] + "/>";
    return xml + "\n\t</template>\n</vstgui-ui-description>\n";
}

// Each node is already a CVuMeter. The test checks whether the factory made a CVuMeterEx instead
// and, if so, its needle or LED style, inversion, frame numbers, frame count, tag and level
// detector.
TEST(CustomViewFactory, MeterNamesCreateTheNeedleOrLedMeterOnlyForAParameterAndAllAttributes)
{
    struct Case
    {
        // False when the node keeps the plain CVuMeter class.
        bool created;
        bool analog;
        bool inverted;
        double frameHeight;
        double zeroFrame;
    };
    // The full set a meter name needs; cases that drop off-bitmap, num-led or the parameter tag
    // are left to the class.
    constexpr const char* kAll = R"(bitmap="strip" off-bitmap="off" num-led="80" control-tag="meter")";
    const std::string all = kAll;
    // The analog names take their frame height and zero frame from "_H" and "_Z", so a bare
    // "AnalogMeterView" keeps 0 and 0. The LED names expect 65 and 52 without naming either. Names
    // that do not parse as meters, and a node with no custom-view name, are not replaced.
    const std::vector<std::pair<std::string, Case>> cases = {
        {"custom-view-name=\"AnalogMeterView_H65_Z52\" " + all, {true, true, false, 65, 52}},
        {"custom-view-name=\"InvertedAnalogMeterView_H65_Z52\" " + all, {true, true, true, 65, 52}},
        {"custom-view-name=\"AnalogMeterView\" " + all, {true, true, false, 0, 0}},
        {"custom-view-name=\"MeterView\" " + all, {true, false, false, 65, 52}},
        {"custom-view-name=\"InvertedMeterView\" " + all, {true, false, true, 65, 52}},
        {R"(custom-view-name="AnalogMeterView_H65_Z52" bitmap="strip" off-bitmap="off" num-led="80" control-tag="plain")",
         {false, false, false, 0, 0}},
        {R"(custom-view-name="AnalogMeterView_H65_Z52" bitmap="strip" num-led="80" control-tag="meter")",
         {false, false, false, 0, 0}},
        {R"(custom-view-name="MeterView" bitmap="strip" off-bitmap="off" control-tag="meter")",
         {false, false, false, 0, 0}},
        {"custom-view-name=\"UnitsLabel\" " + all, {false, false, false, 0, 0}},
        {"custom-view-name=\"CustomKickButtonUD\" " + all, {false, false, false, 0, 0}},
        {all, {false, false, false, 0, 0}},
    };
    std::vector<std::string> nodes;
    for (const auto& c : cases)
        nodes.push_back(c.first);
    registerDescriptionText("meters.uidesc", meterDescription(nodes));

    const ParameterList parameters = compressorParameters();
    FakeConnector connector(parameters);
    PluginGUI gui("meters.uidesc");
    ASSERT_TRUE(gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector));
    auto* editor = dynamic_cast<CViewContainer*>(gui.getFrame()->getView(0));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->getNbViews(), static_cast<int32_t>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const Case& expected = cases[i].second;
        auto* view = editor->getView(static_cast<int32_t>(i));
        auto* meter = dynamic_cast<CVuMeterEx*>(view);
        // ASSERT stops the test on a mismatch, since the checks below would otherwise read a meter
        // that is not there.
        ASSERT_EQ(meter != nullptr, expected.created) << cases[i].first;
        // Whatever the factory answers, the node still becomes a meter of its class.
        EXPECT_NE(dynamic_cast<CVuMeter*>(view), nullptr) << cases[i].first;
        if (!meter)
            continue;
        EXPECT_EQ(meter->isAnalog(), expected.analog) << cases[i].first;
        EXPECT_EQ(meter->isInverted(), expected.inverted) << cases[i].first;
        EXPECT_EQ(meter->getFrameHeight(), expected.frameHeight) << cases[i].first;
        EXPECT_EQ(meter->getZeroFrame(), expected.zeroFrame) << cases[i].first;
        // The frame count is the node's num-led value.
        EXPECT_EQ(meter->getFrameCount(), 80.) << cases[i].first;
        EXPECT_EQ(meter->getTag(), 15) << cases[i].first;
        // The compressor's meter: 10 ms attack and 200 ms release at 20 steps a second, analog definition.
        EXPECT_NEAR(meter->getDetector().getAttackCoefficient(), std::exp(1000. * std::log(0.367) / 200.),
                    1e-6);
        // Worked numbers: 0.367 to the power 1000 / 4000 = 0.25 is about 0.778 per step. The
        // attack line above is 0.367 to the 5th, about 0.0067.
        EXPECT_NEAR(meter->getDetector().getReleaseCoefficient(), std::exp(1000. * std::log(0.367) / 4000.),
                    1e-6);
    }
    gui.closeEditor();
}

} // namespace
} // namespace VSTGUI::Test
