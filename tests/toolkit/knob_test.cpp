// The film-strip knob's value model under synthetic drags in each knob mode.
#include "toolkit_test_support.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

class KnobTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        OffscreenFrameTest::SetUp();
        knob = add(new CAnimKnob(CRect(0, 0, 40, 40), &listener, 7, 5, 40, nullptr));
        knob->setZoomFactor(10.f);
        knob->setDefaultValue(0.25f);
    }
    void start(float value, int32_t mode)
    {
        editor.knobMode = mode;
        knob->setValue(value);
        knob->invalid();
    }

    RecordingListener listener;
    CAnimKnob* knob{nullptr};
};

struct LinearDrag
{
    CPoint to;
    int32_t buttons;
    float expected;
};

TEST_F(KnobTest, LinearDragMovesTwoHundredPixelsPerRangeAndTheZoomModifierIsFiner)
{
    const LinearDrag cases[] = {
        {{20, -30}, kLButton, 0.75f},          // 50 up
        {{70, 20}, kLButton, 0.75f},           // 50 right
        {{20, 70}, kLButton, 0.25f},           // 50 down
        {{20, -300}, kLButton, 1.f},           // clamped at max
        {{20, -80}, kLButton | kShift, 0.55f}, // 100 up, ten times finer
    };
    for (const auto& drag : cases)
    {
        start(0.5f, kLinearMode);
        down(20, 20, drag.buttons);
        move(drag.to.x, drag.to.y, drag.buttons);
        up(drag.to.x, drag.to.y, drag.buttons);
        EXPECT_NEAR(knob->getValue(), drag.expected, 1e-5f) << drag.to.x << "," << drag.to.y;
    }
    EXPECT_EQ(listener.begins, listener.ends);
    EXPECT_EQ(knob->getEditing(), 0);
}

TEST_F(KnobTest, PressingTheZoomModifierMidDragDoesNotMakeTheValueJump)
{
    start(0.2f, kLinearMode);
    down(20, 20);
    move(20, -80);
    ASSERT_NEAR(knob->getValue(), 0.7f, 1e-5f);
    move(20, -81, kLButton | kShift); // the pixel moved still counts at the old speed
    EXPECT_NEAR(knob->getValue(), 0.705f, 1e-5f);
    move(20, -181, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.755f, 1e-5f);
}

TEST_F(KnobTest, CircularDragFollowsThePointerAngleAndDoesNotJumpAcrossTheGap)
{
    start(0.5f, kCircularMode);
    down(20, 0); // 12 o'clock is the middle of a 270 degree range starting at 7:30
    EXPECT_TRUE(listener.values.empty());
    move(40, 20); // 3 o'clock: 225 of 270 degrees
    EXPECT_NEAR(knob->getValue(), 225.f / 270.f, 1e-5f);
    move(39, 39); // 4:30, the end of the range
    EXPECT_NEAR(knob->getValue(), 1.f, 1e-5f);
    move(1, 39); // 7:30 is the start of the range, but the pointer crossed the gap
    EXPECT_NEAR(knob->getValue(), 1.f, 1e-5f);
    up(1, 39);
    EXPECT_EQ(listener.values.size(), 2u);
}

TEST_F(KnobTest, RelativeCircularDragAddsTheAngleTurned)
{
    start(0.1f, kRelativCircularMode);
    down(20, 0);
    move(40, 20); // a quarter turn clockwise
    EXPECT_NEAR(knob->getValue(), 0.1f + 90.f / 270.f, 1e-5f);
}

TEST_F(KnobTest, AltSwapsCircularAndLinear)
{
    start(0.5f, kLinearMode);
    down(20, 0, kLButton | kAlt);
    move(40, 20, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 225.f / 270.f, 1e-5f);
    up(40, 20, kLButton | kAlt);

    start(0.5f, kCircularMode);
    down(20, 20, kLButton | kAlt);
    move(20, -30, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.75f, 1e-5f);
}

struct SteppedSweep
{
    int32_t mode;
    float steps;
    std::vector<float> heard;
};

// A sweep over the whole range in small moves: each mode adds them up before the steps round the value
// down, and the listener hears only the positions of the steps.
TEST_F(KnobTest, WithStepsEveryModeSweepsTheRangeReportingOnlyTheSteps)
{
    const SteppedSweep cases[] = {
        {kLinearMode, 4.f, {0.25f, 0.5f, 0.75f, 1.f}},
        {kCircularMode, 4.f, {0.25f, 0.5f, 0.75f, 1.f}},
        {kRelativCircularMode, 4.f, {0.25f, 0.5f, 0.75f, 1.f}},
        {kLinearMode, 1.f, {1.f}},
        {kCircularMode, 1.f, {1.f}},
        {kRelativCircularMode, 1.f, {1.f}},
    };
    const auto at = [](double degrees)
    {
        const double radians = degrees * std::numbers::pi / 180.;
        return CPoint(20 + 15 * std::cos(radians), 20 + 15 * std::sin(radians));
    };
    for (const auto& c : cases)
    {
        knob->setSteps(c.steps);
        start(0.f, c.mode);
        listener.values.clear();
        if (c.mode == kLinearMode)
        {
            down(20, 20);
            for (int pixels = 5; pixels <= 205; pixels += 5)
                move(20, 20 - pixels);
        }
        else
        {
            // From the start of the range at 7:30 clockwise to just past its end at 4:30.
            down(at(135).x, at(135).y);
            for (int degrees = 145; degrees <= 415; degrees += 10)
                move(at(degrees).x, at(degrees).y);
        }
        up(0, 0);
        EXPECT_EQ(listener.values, c.heard) << c.mode << " " << c.steps;
    }
}

TEST_F(KnobTest, DefaultValueClickSetsTheDefaultOnceAndSkipsTheDrag)
{
    start(0.9f, kLinearMode);
    EXPECT_EQ(down(20, 20, kLButton | kDefaultValueModifier),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    move(20, -100, kLButton | kDefaultValueModifier);
    up(20, -100, kLButton | kDefaultValueModifier);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(listener.values, std::vector<float>{0.25f});
    EXPECT_EQ(knob->getEditing(), 0);
}

TEST_F(KnobTest, ADoubleClickSetsTheDefaultAsOneEdit)
{
    start(0.9f, kLinearMode);
    click(20, 20);
    EXPECT_EQ(down(20, 20, kLButton | kDoubleClick), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    up(20, 20);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(listener.values, std::vector<float>{0.25f});
    EXPECT_EQ(listener.begins, listener.ends);
    EXPECT_EQ(knob->getEditing(), 0);
}

TEST_F(KnobTest, OnlyAPlainLeftPressStartsADrag)
{
    start(0.5f, kLinearMode);
    EXPECT_EQ(down(20, 20, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(down(20, 20, kLButton | kRButton), kMouseEventNotHandled);
    EXPECT_EQ(knob->getEditing(), 0);
}

} // namespace
} // namespace VSTGUI::Test
