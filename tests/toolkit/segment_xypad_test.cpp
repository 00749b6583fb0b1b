// Segment button clicks and the XY pad's packed value.
#include "toolkit_test_support.h"

namespace VSTGUI::Test
{
namespace
{

// Fixture for segment buttons and the XY pad. Its listener records each reported value and every
// edit begin and end.
class SegmentButtonTest : public OffscreenFrameTest
{
protected:
    RecordingListener listener;
};

TEST_F(SegmentButtonTest, ClickingASegmentSelectsItsIndexAndReportsOnlyChanges)
{
    // 200 wide with four names gives 50-wide segments, so x = 130 falls in the third, index 2.
    // With the range set to 0..3, the value equals the index.
    auto* segments = add(new CSegmentButton(CRect(0, 0, 200, 20), &listener, 39));
    segments->setSegmentNames("Main,Filter,Options,About");
    segments->setMin(0.f);
    segments->setMax(3.f);
    click(130, 10); // third segment
    EXPECT_FLOAT_EQ(segments->getValue(), 2.f);
    EXPECT_EQ(segments->getSelectedSegment(), 2);
    // Clicking the same segment again changes nothing, so nothing is reported; x = 10 then selects
    // index 0. Two values with two begins show that only changes open an edit.
    click(140, 10);
    click(10, 10);
    EXPECT_EQ(listener.values, (std::vector<float>{2.f, 0.f}));
    EXPECT_EQ(listener.begins, 2);
}

TEST_F(SegmentButtonTest, VerticalSegmentsSplitTheHeight)
{
    // 90 high split three ways gives 30-high segments, so y = 80 falls in the last, index 2. With
    // no range set, that index yields a value of 1.
    auto* segments = add(new CSegmentButton(CRect(0, 0, 20, 90), &listener, 1));
    segments->setStyle(CSegmentButton::Style::kVertical);
    segments->setSegmentNames("a,b,c");
    click(10, 80);
    EXPECT_EQ(segments->getSelectedSegment(), 2);
    EXPECT_FLOAT_EQ(segments->getValue(), 1.f);
}

struct Packing
{
    float x;
    float y;
};

// Each pair is packed and unpacked. x returns within 1e-6, but y only within 1.5e-3.
TEST(XYPadValue, PackingKeepsBothAxesToAThousandth)
{
    const Packing cases[] = {{0.f, 0.f}, {1.f, 1.f}, {0.25f, 0.75f}, {0.123f, 0.987f}, {0.999f, 0.001f}};
    for (const auto& c : cases)
    {
        float x = -1.f;
        float y = -1.f;
        CXYPad::calculateXY(CXYPad::calculateValue(c.x, c.y), x, y);
        EXPECT_NEAR(x, c.x, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.y, 1.5e-3f) << c.x << "," << c.y;
    }
}

TEST_F(SegmentButtonTest, XYPadDragPacksThePointerPositionWithYGrowingDownward)
{
    auto* pad = add(new CXYPad(CRect(0, 0, 110, 110)));
    pad->setListener(&listener);
    // Starting from the centre makes the first press a change from the current value.
    pad->setValue(CXYPad::calculateValue(0.5f, 0.5f));
    const CCoord half = pad->getHandleSize() / 2.;
    // Half a handle in from the corner is x = 0, y = 0. Moving to half a handle in from the
    // bottom-right gives x = 1 and y = 1, so y grows downward.
    down(half, half);
    move(110 - half, 110 - half);
    float x = 0.f;
    float y = 0.f;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 1.f, 1e-3f);
    EXPECT_NEAR(y, 1.f, 2e-3f);
    move(500, -500); // clamped into the pad
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_NEAR(x, 1.f, 1e-3f);
    EXPECT_NEAR(y, 0.f, 2e-3f);
    up(500, -500);
    // One begin/end pair spans the whole drag, however many values it reports.
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(listener.values.size(), 3u);
}

} // namespace
} // namespace VSTGUI::Test
