// The controls that pick one of a list of entries (menus, segment buttons and the page switch that follows
// them, on/off switches, stepped knobs): a normalised value picks its entry as a VST 3 host's list parameter
// does, and the wheel steps whole entries, the next one for a notch down.
#include "offscreentimers.h"
#include "toolkit_test_support.h"

#include <cmath>
#include <functional>
#include <memory>

namespace VSTGUI::Test
{
namespace
{

// Normalised values between the entries of a list of four, and the entry a host's list parameter runs:
// floor(n * 4), the last from 0.75 up.
struct OffStep
{
    float normalized;
    int32_t entry;
};
constexpr OffStep kOffSteps[] = {
    {0.f, 0},   {0.2f, 0},  {0.2499f, 0}, {0.25f, 1}, {0.3f, 1},  {0.49f, 1}, {0.5f, 2}, {0.6f, 2},
    {0.74f, 2}, {0.75f, 3}, {0.9f, 3},    {1.f, 3},   {-0.5f, 0}, {1.5f, 3},  {NAN, 0},
};

TEST(ListMapping, NormalisedValuesPickTheEntryAHostsListParameterRuns)
{
    for (const OffStep& c : kOffSteps)
        EXPECT_EQ(entryOfNormalized(c.normalized, 4), c.entry) << c.normalized;
    for (int32_t entry = 0; entry < 4; ++entry)
        EXPECT_EQ(entryOfNormalized(normalizedOfEntry(entry, 4), 4), entry);
    EXPECT_EQ(entryOfNormalized(0.7f, 1), 0);
    EXPECT_EQ(normalizedOfEntry(0, 1), 0.f);
}

class ListControls : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        OffscreenFrameTest::SetUp();
        menu = add(makeProcessorMenu(&listener));
        segments = add(new CSegmentButton(CRect(0, 40, 200, 60), &listener, 38));
        segments->setSegmentNames("Main,Filter,Options,About");
        segments->setMax(3.f);
        onOff = add(new COnOffButton(CRect(10, 70, 40, 100), &listener, 9));
        knob = add(new CAnimKnob(CRect(50, 70, 80, 100), &listener, 8, nullptr));
        knob->setSteps(3.f);
    }

    bool wheel(const CControl* control, float distance)
    {
        return frame->platformOnMouseWheel(control->getViewSize().getCenter(), kMouseWheelAxisY, distance, 0);
    }

    RecordingListener listener;
    COptionMenu* menu{nullptr};
    CSegmentButton* segments{nullptr};
    COnOffButton* onOff{nullptr};
    CAnimKnob* knob{nullptr};
};

TEST_F(ListControls, AMenuSegmentsAndThePageSwitchFollowingThemShowTheEntryAHostRuns)
{
    const char* description = R"(<?xml version="1.0"?>
<vstgui-ui-description version="1">
	<control-tags><control-tag name="Page" tag="39"/></control-tags>
	<template name="Root" class="CViewContainer" size="200, 120">
		<view class="UIViewSwitchContainer" origin="0, 0" size="200, 100" template-names="A,B,C,D" template-switch-control="Page"/>
		<view class="CSegmentButton" origin="0, 100" size="200, 20" control-tag="Page" segment-names="A,B,C,D" min-value="0" max-value="3"/>
	</template>
</vstgui-ui-description>
)";
    auto pages = makeOwned<UIDescription>(CResourceDescription("unused"));
    ASSERT_TRUE(pages->parseText(description));
    auto* root = dynamic_cast<CViewContainer*>(pages->createView("Root", nullptr));
    ASSERT_NE(root, nullptr);
    frame->addView(root);
    auto* pageSwitch = dynamic_cast<UIViewSwitchContainer*>(root->getView(0));
    auto* pageButtons = dynamic_cast<CSegmentButton*>(root->getView(1));
    ASSERT_NE(pageSwitch, nullptr);
    ASSERT_NE(pageButtons, nullptr);

    for (const OffStep& c : kOffSteps)
    {
        menu->setValueNormalized(c.normalized);
        segments->setValueNormalized(c.normalized);
        pageButtons->setValueNormalized(c.normalized);
        pageButtons->notifyFollowers();
        EXPECT_EQ(menu->getCurrentIndex(), c.entry) << c.normalized;
        EXPECT_EQ(segments->getSelectedSegment(), c.entry) << c.normalized;
        EXPECT_EQ(pageSwitch->getCurrentViewIndex(), c.entry) << c.normalized;
    }
    EXPECT_TRUE(listener.values.empty());
}

// Over every list control a notch down goes to the next entry and a notch up to the previous one, a whole
// entry a notch however far the turn (half notches add up), holding at the ends; each change is reported as
// a whole entry. A stepped knob is a knob: up raises it, one step a notch.
TEST_F(ListControls, TheWheelStepsWholeEntriesTheNextOneForANotchDown)
{
    struct Turn
    {
        float distance; // notches, up positive
        float value;
    };
    struct Case
    {
        const char* what;
        CControl* control;
        std::vector<Turn> turns;
        std::vector<float> reported;
    };
    const Case cases[] = {
        {"menu",
         menu,
         {{-1.f, 1.f}, {-2.f, 3.f}, {-1.f, 3.f}, {1.f, 2.f}, {0.5f, 2.f}, {0.5f, 1.f}, {5.f, 0.f}},
         {1.f, 3.f, 2.f, 1.f, 0.f}},
        {"page buttons",
         segments,
         {{-1.f, 1.f}, {-2.f, 3.f}, {-1.f, 3.f}, {1.f, 2.f}, {0.5f, 2.f}, {0.5f, 1.f}, {5.f, 0.f}},
         {1.f, 3.f, 2.f, 1.f, 0.f}},
        {"on/off switch", onOff, {{-1.f, 1.f}, {-1.f, 1.f}, {1.f, 0.f}, {3.f, 0.f}}, {1.f, 0.f}},
        {"stepped knob",
         knob,
         {{1.f, 1.f / 3.f},
          {2.f, 1.f},
          {1.f, 1.f},
          {-1.f, 2.f / 3.f},
          {-0.5f, 2.f / 3.f},
          {-0.5f, 1.f / 3.f}},
         {1.f / 3.f, 1.f, 2.f / 3.f, 1.f / 3.f}},
    };
    for (const Case& c : cases)
    {
        listener = RecordingListener{};
        for (const Turn& turn : c.turns)
        {
            EXPECT_TRUE(wheel(c.control, turn.distance)) << c.what;
            EXPECT_FLOAT_EQ(c.control->getValue(), turn.value) << c.what << " after " << turn.distance;
        }
        ASSERT_EQ(listener.values.size(), c.reported.size()) << c.what;
        for (std::size_t i = 0; i < c.reported.size(); ++i)
            EXPECT_FLOAT_EQ(listener.values[i], c.reported[i]) << c.what << " report " << i;
        // The burst of notches is one edit around the changes' own, ended by the pause after the last.
        Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
        EXPECT_EQ(listener.begins, listener.ends) << c.what;
        EXPECT_EQ(listener.begins, static_cast<int>(c.reported.size()) + 1) << c.what;
    }
}

} // namespace
} // namespace VSTGUI::Test
