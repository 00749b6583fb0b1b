// The extended controls' value models under synthetic mouse events: what the listener hears, and when.
#include "canimknobex.h"
#include "cbuttonsex.h"
#include "csliderex.h"
#include "cxypadex.h"
#include "guitest_support.h"
#include "offscreenframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace VSTGUI::Test
{
namespace
{

// What a listener hears: each value reported and whether the edit was open at that moment.
class Recorder : public IControlListener
{
public:
    // Each notification appends one entry to both vectors, so index i of `values` and index i of
    // `editing` describe the same report; a test can clear `values` alone only when it no longer
    // reads `editing` by index.
    void valueChanged(CControl* control) override
    {
        values.push_back(control->getValue());
        editing.push_back(control->isEditing());
    }
    std::vector<float> values;
    std::vector<bool> editing;
};

// An offscreen frame whose editor answers a knob mode.
class ControlFrame : public ::testing::Test, public VSTGUIEditorInterface
{
protected:
    // The frame is given this fixture as its editor, which is how `getKnobMode` reaches the knobs;
    // the ASSERT in SetUp stops the test before any control is added if the offscreen frame fails
    // to open.
    void SetUp() override
    {
        owner = makeOwned<CFrame>(CRect(0, 0, 200, 200), this);
        ASSERT_TRUE(owner->open(nullptr, PlatformType::kOffscreen));
    }
    // Tests that need another mode assign `knobMode` before adding the knob, as in the circular
    // cases.
    int32_t getKnobMode() const override { return knobMode; }
    // Returns the pointer it was given with its concrete type, so a test can add a control to the
    // frame and still call that control's own setters.
    template <class Control>
    Control* add(Control* control)
    {
        owner->addView(control);
        return control;
    }

    // These helpers call the control's handlers directly rather than going through the frame, so
    // points are in the control's own coordinates; every control here sits at the frame origin or
    // is pressed at its own positions.
    static CMouseEventResult down(CControl* control, CPoint where, CButtonState buttons = kLButton)
    {
        return control->onMouseDown(where, buttons);
    }
    static CMouseEventResult move(CControl* control, CPoint where, CButtonState buttons = kLButton)
    {
        return control->onMouseMoved(where, buttons);
    }
    static CMouseEventResult up(CControl* control, CPoint where, CButtonState buttons = kLButton)
    {
        return control->onMouseUp(where, buttons);
    }

    // Linear unless a test changes it.
    int32_t knobMode{kLinearMode};
    Recorder recorder;
    SharedPointer<CFrame> owner;
};

using AnimKnobEx = ControlFrame;

TEST_F(AnimKnobEx, LinearDragsMoveTheRangeOver200PixelsFinerWithZoomAndAltTurnsThemCircular)
{
    auto* knob = add(new CAnimKnobEx(CRect(0, 0, 100, 100), &recorder, 1, 0, 0, nullptr, CPoint(), false));
    knob->setZoomFactor(10.f);
    knob->setValue(0.2f);
    knob->setDirty(false);

    // Fifty pixels up from 0.2 gives 0.2 + 50/200 = 0.45, and fifty to the right adds another 0.25
    // to reach 0.7, so rightward motion raises the value as upward motion does.
    EXPECT_EQ(down(knob, {50, 50}), kMouseEventHandled);
    EXPECT_TRUE(knob->isEditing());
    move(knob, {50, 0}); // 50 up
    EXPECT_FLOAT_EQ(knob->getValue(), 0.45f);
    move(knob, {100, 0}); // and 50 right
    EXPECT_FLOAT_EQ(knob->getValue(), 0.7f);
    // The zoom modifier pressed during the drag: the value goes on from where it is, ten times finer.
    move(knob, {100, -1}, kLButton | kZoomModifier);
    // The expected values show the rate changing one move late. The first move with the modifier
    // is 1 pixel up and still counts coarsely (+1/200 = 0.705). The next 100 pixels down count at
    // 1/2000 (−0.05 gives 0.655). The move after the modifier is released, 1 pixel, still counts
    // finely (−0.0005 gives 0.6545).
    EXPECT_NEAR(knob->getValue(), 0.705f, 1e-6f);
    move(knob, {100, 99}, kLButton | kZoomModifier);
    EXPECT_NEAR(knob->getValue(), 0.655f, 1e-6f);
    move(knob, {100, 100});
    EXPECT_NEAR(knob->getValue(), 0.6545f, 1e-6f);
    // A move of 300 right and 500 up is 800/200 = 4 at the coarse rate, so the value is clamped at
    // 1.
    move(knob, {400, -400});
    EXPECT_EQ(knob->getValue(), 1.f);
    EXPECT_EQ(up(knob, {0, 0}), kMouseEventHandled);
    EXPECT_FALSE(knob->isEditing());
    // The six reports are exactly the six moves, which means neither the press nor the release
    // reported a value here.
    EXPECT_EQ(recorder.values.size(), 6u);
    EXPECT_TRUE(std::ranges::all_of(recorder.editing, [](bool open) { return open; }));

    // Alt in linear mode: the value follows the pointer's angle (start at 135 degrees, 270 wide).
    down(knob, {0, 50}, kLButton | kAlt); // 180 degrees: 45 of 270
    // The press at (0,50) is 180 degrees, 45 into the range, which is 1/6. Moving to the top, 270
    // degrees, is 135/270 = 0.5.
    move(knob, {50, 0}, kLButton | kAlt); // 270 degrees
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    // A jump across the gap at the bottom keeps the nearer end.
    move(knob, {99, 60}, kLButton | kAlt);
    move(knob, {1, 60}, kLButton | kAlt);
    // (99,60) lies about 11 degrees below the right side, near the top of the range. (1,60) lies
    // about 33 degrees past the start, where the value would be about 0.12. The pointer's straight
    // path between them crosses the bottom gap, and the value pins at 1 instead.
    EXPECT_FLOAT_EQ(knob->getValue(), 1.f);
    up(knob, {0, 0});
}

TEST_F(AnimKnobEx, TheCircularModeFollowsTheAngleAndTheDefaultModifierResetsAsOneEdit)
{
    knobMode = kCircularMode;
    auto* knob = add(new CAnimKnobEx(CRect(0, 0, 100, 100), &recorder, 1, 0, 0, nullptr, CPoint(), false));
    // In circular mode the press alone jumps to the pointer's angle, 180 degrees (1/6), before the
    // move to the top gives 0.5.
    down(knob, {0, 50});
    move(knob, {50, 0});
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    up(knob, {50, 0});

    knob->setDefaultValue(0.25f);
    recorder.values.clear();
    // The default modifier sets the value and reports it once without opening an edit, and the
    // result tells the frame no moves or release will follow.
    EXPECT_EQ(down(knob, {10, 10}, CButtonState(kLButton | kDefaultValueModifier)),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FALSE(knob->isEditing());
    EXPECT_EQ(recorder.values, std::vector<float>{0.25f});
    EXPECT_EQ(down(knob, {10, 10}, CButtonState(kRButton)), kMouseEventNotHandled);
}

TEST_F(AnimKnobEx, ASwitchRedrawsOnItsStepsAndKeepsTheSteppedValue)
{
    struct Case
    {
        float stepMaximum;
        float value;
        float shown;
    };
    // These cases show the value floored to whole steps, floor(value × stepMaximum) / stepMaximum.
    // For example, 0.99 × 2 = 1.98 gives 0.5, 0.7 × 3 = 2.1 gives 2/3, and with a maximum of 1,
    // 0.99 gives 0.
    const Case cases[] = {{2.f, 0.99f, 0.5f},     {2.f, 1.f, 1.f},  {2.f, 0.49f, 0.f},
                          {3.f, 0.7f, 2.f / 3.f}, {3.f, 0.3f, 0.f}, {1.f, 0.99f, 0.f}};
    const auto strip = makeStrip(10, 10, {kRedCColor, kGreenCColor, kBlueCColor, kWhiteCColor});
    for (const auto& c : cases)
    {
        // Each case starts from an empty frame, so only the knob just built is rendered.
        owner->removeAll();
        auto* knob = add(new CAnimKnobEx(CRect(0, 0, 10, 10), &recorder, 7, 4, 10, strip, CPoint(), true));
        knob->setStepMaximum(c.stepMaximum);
        knob->setValue(c.value);
        Offscreen::renderFrame(owner);
        // The stepped value is checked only after a render.
        EXPECT_FLOAT_EQ(knob->getValue(), c.shown) << c.stepMaximum << " " << c.value;
    }
    // Without the switch flag the knob shows its value as it is.
    owner->removeAll();
    auto* plain = add(new CAnimKnobEx(CRect(0, 0, 10, 10), &recorder, 7, 4, 10, strip, CPoint(), false));
    plain->setValue(0.99f);
    Offscreen::renderFrame(owner);
    EXPECT_EQ(plain->getValue(), 0.99f);
    // Neither `setValue` nor rendering notified the listener, for the switch knobs or this plain
    // one.
    EXPECT_TRUE(recorder.values.empty());
}

TEST_F(AnimKnobEx, TheRelativeCircularModeAddsTheAngleTurnedAsOnTheToolkitsKnob)
{
    knobMode = kRelativCircularMode;
    auto* toolkitKnob = add(new CAnimKnob(CRect(0, 0, 100, 100), &recorder, 1, 0, 0, nullptr));
    auto* knob = add(new CAnimKnobEx(CRect(0, 0, 100, 100), &recorder, 1, 0, 0, nullptr, CPoint(), false));
    for (CAnimKnob* each : {toolkitKnob, static_cast<CAnimKnob*>(knob)})
    {
        each->setValue(0.1f);
        // A quarter turn clockwise from 12 o'clock, where the circular mode would jump to 225 of 270.
        down(each, {50, 0});
        move(each, {100, 50});
        up(each, {100, 50});
    }
    EXPECT_NEAR(knob->getValue(), 0.1f + 90.f / 270.f, 1e-5f);
    // Exact equality: both knobs must produce the same float for the same gesture.
    EXPECT_EQ(knob->getValue(), toolkitKnob->getValue());
}

using Buttons = ControlFrame;

TEST_F(Buttons, KickAndTextButtonsReportPressAndReleaseByTheirModeAlsoWhenReleasedOutside)
{
    struct Case
    {
        ButtonNotification mode;
        bool releaseInside;
        std::vector<float> heard;
    };
    const Case cases[] = {
        {kNotifyPressAndRelease, true, {1.f, 0.f}},
        {kNotifyPressAndRelease, false, {1.f, 0.f}},
        {kNotifyRelease, true, {0.f}},
        {kNotifyRelease, false, {0.f}},
        {kNotifyPress, true, {1.f}},
        {kNotifyPress, false, {1.f}},
    };
    for (const auto& c : cases)
    {
        owner->removeAll();
        auto* kick = add(new CKickButtonEx(CRect(0, 0, 20, 20), &recorder, 1, nullptr, CPoint()));
        auto* text = add(new TextButtonEx(CRect(0, 30, 60, 50), &recorder, 2, "Hold"));
        kick->setNotificationMode(c.mode);
        text->setNotificationMode(c.mode);
        // Both button kinds run through every case, with the listener cleared for each.
        for (CControl* button : {static_cast<CControl*>(kick), static_cast<CControl*>(text)})
        {
            recorder.values.clear();
            const CPoint inside = button->getViewSize().getCenter();
            EXPECT_EQ(down(button, inside), kMouseEventHandled);
            // Held, the button stays pressed wherever the pointer goes... except the kick button
            // outside, as the toolkit's kick button.
            move(button, {150, 150});
            EXPECT_EQ(button->getValue(), button == kick ? 0.f : 1.f);
            const CPoint release = c.releaseInside ? inside : CPoint(150, 150);
            // The pointer is first moved to where it will be released, so the button's pressed
            // state matches that point when `up` is called.
            move(button, release);
            EXPECT_EQ(up(button, release), kMouseEventHandled);
            EXPECT_FALSE(button->isEditing());
            EXPECT_EQ(button->getValue(), 0.f);
            // In press-and-release mode the release is reported as 0 even outside the button; a
            // release-only mode reports just 0 and a press-only mode just 1.
            EXPECT_EQ(recorder.values, c.heard) << "mode " << c.mode << (button == kick ? " kick" : " text")
                                                << (c.releaseInside ? " inside" : " outside");
        }
    }
}

TEST_F(Buttons, AnOnOffTextButtonTogglesOnAReleaseInsideAndIsHighlightedAboveHalf)
{
    auto* button = add(new TextButtonEx(CRect(0, 0, 60, 20), &recorder, 1, "Link", CTextButton::kOnOffStyle));
    down(button, {30, 10});
    EXPECT_EQ(button->getValue(), 1.f);
    move(button, {150, 150});
    EXPECT_EQ(button->getValue(), 0.f);
    move(button, {30, 10});
    up(button, {30, 10});
    // A single report of 1 for the whole press, although the shown value went 1, 0 and back while
    // the pointer left and returned.
    EXPECT_EQ(recorder.values, std::vector<float>{1.f});
    // Out and released outside: no change, nothing heard.
    down(button, {30, 10});
    move(button, {150, 150});
    up(button, {150, 150});
    // Starting from on, a release outside leaves the toggle on and reports nothing.
    EXPECT_EQ(button->getValue(), 1.f);
    EXPECT_EQ(recorder.values.size(), 1u);

    // The highlighted look from above 0.5, where the toolkit's button needs the maximum.
    const CColor normalLook(200, 200, 200);
    const CColor highlightedLook(40, 40, 160);
    button->setGradient(owned(CGradient::create(0., 1., normalLook, normalLook)));
    button->setGradientHighlighted(owned(CGradient::create(0., 1., highlightedLook, highlightedLook)));
    // The solid gradients and zero frame width make the pixel at (5,10) show the fill colour
    // alone; 0.5 shows the normal look and 0.6 the highlighted one.
    button->setFrameWidth(0.);
    for (const auto& [value, shown] :
         {std::pair{0.6f, highlightedLook}, std::pair{0.5f, normalLook}, std::pair{1.f, highlightedLook}})
    {
        button->setValue(value);
        Offscreen::renderFrame(owner);
        EXPECT_EQ(Offscreen::getOffscreenFrame(owner)->getPixel(5, 10), shown) << value;
    }
}

using Pad = ControlFrame;

TEST_F(Pad, APressOpensTheEditAndMovesTheHandleInsideItAndTheReleaseClosesIt)
{
    auto* pad = add(new CXYPadEx(CRect(0, 0, 110, 110)));
    pad->setListener(&recorder);
    pad->setAxisTags(3, 4);
    // The handle is 11 pixels: its centre travels from 5.5 to 104.5.
    EXPECT_EQ(down(pad, {5.5 + 99 * 0.25, 5.5 + 99 * 0.75}), kMouseEventHandled);
    EXPECT_TRUE(pad->isEditing());
    ASSERT_EQ(recorder.values.size(), 1u);
    EXPECT_TRUE(recorder.editing[0]);
    float x = 0.f;
    float y = 0.f;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 0.25f, 1e-3f);
    EXPECT_NEAR(y, 0.75f, 1e-3f);
    // The top-right end of the travel gives x 1 and y 0, so y grows downward.
    move(pad, {104.5, 5.5});
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 1.f, 1e-3f);
    EXPECT_NEAR(y, 0.f, 1e-3f);
    EXPECT_TRUE(recorder.editing.back());
    EXPECT_EQ(up(pad, {0, 0}), kMouseEventHandled);
    EXPECT_FALSE(pad->isEditing());
    // A press with both buttons held is refused.
    EXPECT_EQ(down(pad, {50, 50}, CButtonState(kLButton | kRButton)), kMouseEventNotHandled);
}

using Sliders = ControlFrame;

TEST_F(Sliders, DragLikeTheToolkitsSlidersAndCopyAsThemselves)
{
    auto* horizontal = add(
        new CHorizontalSliderEx(CRect(0, 0, 110, 20), &recorder, 5, 0, 1, nullptr, nullptr, CPoint(), kLeft));
    auto* vertical = add(new CVerticalSliderEx(CRect(120, 0, 140, 110), &recorder, 0, 0, 1, nullptr, nullptr,
                                               CPoint(), kBottom));
    // Without a handle bitmap the handle is 10 pixels long: 100 pixels of travel.
    down(horizontal, {5, 10});
    move(horizontal, {55, 10});
    EXPECT_FLOAT_EQ(horizontal->getValue(), 0.5f);
    EXPECT_EQ(up(horizontal, {55, 10}), kMouseEventHandled);
    EXPECT_FALSE(horizontal->isEditing());
    // The vertical one rises from the bottom.
    down(vertical, {130, 105});
    move(vertical, {130, 80});
    EXPECT_FLOAT_EQ(vertical->getValue(), 0.25f);
    up(vertical, {130, 80});

    horizontal->setDefaultValue(0.75f);
    down(horizontal, {90, 10}, CButtonState(kLButton | kDefaultValueModifier));
    EXPECT_FLOAT_EQ(horizontal->getValue(), 0.75f);
    EXPECT_FALSE(horizontal->isEditing());

    // The copies keep their concrete slider types and the copied value, 0.25 for the vertical one.
    const SharedPointer<CView> copies[] = {owned(horizontal->newCopy()), owned(vertical->newCopy())};
    EXPECT_NE(dynamic_cast<CHorizontalSliderEx*>(copies[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CVerticalSliderEx*>(copies[1].get()), nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<CControl*>(copies[1].get())->getValue(), 0.25f);
}

} // namespace
} // namespace VSTGUI::Test
