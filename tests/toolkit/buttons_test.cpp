// On/off, kick and text buttons under synthetic clicks.
#include "toolkit_test_support.h"

namespace VSTGUI::Test
{
namespace
{

class ButtonTest : public OffscreenFrameTest
{
protected:
    RecordingListener listener;
};

TEST_F(ButtonTest, OnOffButtonTogglesBetweenMinAndMaxAndReportsEachClick)
{
    auto* button = add(new COnOffButton(CRect(10, 10, 30, 30), &listener, 1));
    button->setMin(0.f);
    button->setMax(1.f);
    click(20, 20);
    click(20, 20);
    // A right click neither toggles nor reports.
    click(20, 20, kRButton);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
    // Each left click is its own begin and end of edit around its one value.
    EXPECT_EQ(listener.begins, 2);
    EXPECT_EQ(listener.ends, 2);
}

TEST_F(ButtonTest, KickButtonReportsMaxThenMinOnlyWhenReleasedInside)
{
    auto* button = add(new CKickButton(CRect(10, 10, 30, 30), &listener, 2));
    down(20, 20);
    // The pressed button shows its max at once but reports nothing until release.
    EXPECT_FLOAT_EQ(button->getValue(), 1.f);
    EXPECT_TRUE(listener.values.empty());
    up(20, 20);
    // On release inside, the listener hears max and then min.
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));

    listener.values.clear();
    down(20, 20);
    move(100, 100);
    // Dragging out drops the value back to min before release, so nothing is reported.
    EXPECT_FLOAT_EQ(button->getValue(), 0.f);
    up(100, 100);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(button->getEditing(), 0);
}

TEST_F(ButtonTest, TextButtonOnOffStyleTogglesAndKickStyleSnapsBack)
{
    auto* onOff = add(new CTextButton(CRect(0, 0, 50, 20), &listener, 3, "Link", CTextButton::kOnOffStyle));
    click(10, 10);
    EXPECT_FLOAT_EQ(onOff->getValue(), 1.f);
    click(10, 10);
    EXPECT_FLOAT_EQ(onOff->getValue(), 0.f);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));

    listener.values.clear();
    auto* kick = add(new CTextButton(CRect(0, 50, 50, 70), &listener, 4, "Go", CTextButton::kKickStyle));
    click(10, 60);
    // Kick style snaps back to 0 after reporting 1 then 0, like a kick button.
    EXPECT_FLOAT_EQ(kick->getValue(), 0.f);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
}

TEST_F(ButtonTest, TextButtonPressDraggedOutsideRestoresTheEntryStateWithoutReporting)
{
    auto* onOff = add(new CTextButton(CRect(0, 0, 50, 20), &listener, 3, "Link", CTextButton::kOnOffStyle));
    down(10, 10);
    move(120, 120);
    up(120, 120);
    // Dragging out and releasing restores the value held at the press, 0 here, and reports
    // nothing.
    EXPECT_FLOAT_EQ(onOff->getValue(), 0.f);
    EXPECT_TRUE(listener.values.empty());
}

} // namespace
} // namespace VSTGUI::Test
