// Horizontal and vertical sliders under synthetic drags.
#include "toolkit_test_support.h"

namespace VSTGUI::Test
{
namespace
{

class SliderTest : public OffscreenFrameTest
{
protected:
    RecordingListener listener;
};

TEST_F(SliderTest, HorizontalDragMovesTheValueByTheTravelAndTheZoomModifierIsFiner)
{
    // 110 pixels wide with a 10 pixel handle: 100 pixels of travel.
    auto* slider = add(new CHorizontalSlider(CRect(0, 0, 110, 20), &listener, 1, 0, 0, nullptr, nullptr));
    // The positions below assume a horizontal slider whose value 0 is at the left edge, so the
    // test stops here if the style says otherwise.
    ASSERT_EQ(slider->getStyle() & (kHorizontal | kLeft), kHorizontal | kLeft);
    down(5, 10); // on the handle at value 0
    // The 50 pixels moved from 5 to 55, out of 100 pixels of travel, give 0.5.
    move(55, 10);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-6f);
    // With Shift held, motion counts one tenth as much: the next 50 pixels add 0.05 rather than
    // 0.5, which ends at 0.55.
    move(55, 10, kLButton | kShift);
    move(105, 10, kLButton | kShift);
    EXPECT_NEAR(slider->getValue(), 0.55f, 1e-6f);
    up(105, 10);
    // The whole drag, including the switch to Shift, is a single begin and end pair.
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(SliderTest, AClickBesideTheHandleCentresItThere)
{
    auto* slider = add(new CHorizontalSlider(CRect(0, 0, 110, 20), &listener, 1, 0, 0, nullptr, nullptr));
    // The handle centres on x 80, so its left edge sits at 75, and 75 of the 100 pixels of travel
    // gives 0.75.
    click(80, 10);
    EXPECT_NEAR(slider->getValue(), 0.75f, 1e-6f);
    EXPECT_EQ(listener.values.size(), 1u);
}

TEST_F(SliderTest, VerticalSliderRisesFromTheBottom)
{
    auto* slider = add(new CVerticalSlider(CRect(0, 0, 20, 110), &listener, 2, 0, 0, nullptr, nullptr));
    // At value 0 the handle fills the bottom 10 pixels, 100 to 110. Rising 25 pixels, from 105 to
    // 80, gives 0.25.
    down(10, 105); // the handle sits at the bottom at value 0
    EXPECT_FLOAT_EQ(slider->getValue(), 0.f);
    move(10, 80);
    EXPECT_NEAR(slider->getValue(), 0.25f, 1e-6f);
    up(10, 80);
}

TEST_F(SliderTest, DefaultValueClickAndCopies)
{
    auto* slider = add(new CHorizontalSlider(CRect(0, 0, 110, 20), &listener, 3, 0, 0, nullptr, nullptr));
    slider->setDefaultValue(0.3f);
    slider->setValue(0.9f);
    // A press with the default-value modifier resets the value, reports it once and asks for no
    // move or up events, so no drag follows.
    EXPECT_EQ(down(50, 10, kLButton | kDefaultValueModifier),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.3f);
    EXPECT_EQ(listener.values, std::vector<float>{0.3f});

    // owned takes over the reference that newCopy returns, which leaves the copy with a count of
    // 1. The copy keeps the value and the tag but is not attached to any frame.
    SharedPointer<CView> copy = owned(slider->newCopy());
    auto* sliderCopy = dynamic_cast<CHorizontalSlider*>(copy.get());
    ASSERT_NE(sliderCopy, nullptr);
    EXPECT_FLOAT_EQ(sliderCopy->getValue(), 0.3f);
    EXPECT_EQ(sliderCopy->getTag(), 3);
    EXPECT_FALSE(sliderCopy->isAttached());
    EXPECT_EQ(copy->getNbReference(), 1);
}

} // namespace
} // namespace VSTGUI::Test
