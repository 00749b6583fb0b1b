// The custom view factory: how it reads custom-view names and points, and the meters it creates from
// a description's nodes.
#include "customviewfactory.h"
#include "cvumeterex.h"
#include "guitest_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VSTGUI::Test
{
namespace
{

TEST(CustomViewNames, NamesAreTestedInOrderWithTheirNumbersAndModes)
{
    using K = CustomViewKind;
    struct Case
    {
        const char* name;
        K kind;
        int32_t xTag;
        int32_t yTag;
        int32_t mode;
        bool inverted;
        double frameHeight;
        double zeroFrame;
    };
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

// An "Editor" template of CVuMeter nodes, one per column of 10 pixels, each with its own custom-view
// name, tag and attributes; "meter" names the compressor's meter parameter and "plain" no parameter.
std::string meterDescription(const std::vector<std::string>& nodes)
{
    std::string xml = R"(<?xml version="1.0"?>
<vstgui-ui-description version="1">
	<control-tags>
		<control-tag name="meter" tag="15"/>
		<control-tag name="plain" tag="4242"/>
	</control-tags>
	<template name="Editor" class="CViewContainer" size="400, 20">)";
    for (std::size_t i = 0; i < nodes.size(); ++i)
        xml += "\n\t\t<view class=\"CVuMeter\" origin=\"" + std::to_string(i * 10) +
               ", 0\" size=\"10, 20\" " + nodes[i] + "/>";
    return xml + "\n\t</template>\n</vstgui-ui-description>\n";
}

TEST(CustomViewFactory, MeterNamesCreateTheNeedleOrLedMeterOnlyForAParameterAndAllAttributes)
{
    struct Case
    {
        bool created;
        bool analog;
        bool inverted;
        double frameHeight;
        double zeroFrame;
    };
    constexpr const char* kAll = R"(bitmap="strip" off-bitmap="off" num-led="80" control-tag="meter")";
    const std::string all = kAll;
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
        ASSERT_EQ(meter != nullptr, expected.created) << cases[i].first;
        // Whatever the factory answers, the node still becomes a meter of its class.
        EXPECT_NE(dynamic_cast<CVuMeter*>(view), nullptr) << cases[i].first;
        if (!meter)
            continue;
        EXPECT_EQ(meter->isAnalog(), expected.analog) << cases[i].first;
        EXPECT_EQ(meter->isInverted(), expected.inverted) << cases[i].first;
        EXPECT_EQ(meter->getFrameHeight(), expected.frameHeight) << cases[i].first;
        EXPECT_EQ(meter->getZeroFrame(), expected.zeroFrame) << cases[i].first;
        EXPECT_EQ(meter->getFrameCount(), 80.) << cases[i].first;
        EXPECT_EQ(meter->getTag(), 15) << cases[i].first;
        // The compressor's meter: 10 ms attack and 200 ms release at 20 steps a second, analog definition.
        EXPECT_NEAR(meter->getDetector().getAttackCoefficient(), std::exp(1000. * std::log(0.367) / 200.),
                    1e-6);
        EXPECT_NEAR(meter->getDetector().getReleaseCoefficient(), std::exp(1000. * std::log(0.367) / 4000.),
                    1e-6);
    }
    gui.closeEditor();
}

} // namespace
} // namespace VSTGUI::Test
