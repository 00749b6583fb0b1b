// The option menu's value model and its pop-up list inside the frame.
#include "offscreentimers.h"
#include "toolkit_test_support.h"

namespace VSTGUI::Test
{
namespace
{

class OptionMenuTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        OffscreenFrameTest::SetUp();
        menu = add(makeProcessorMenu(&listener));
    }
    // The row centre of entry `index` in the open list.
    CPoint rowCentre(int32_t index) const
    {
        const CRect list = menu->getPopupView()->getViewSize();
        // The list is taken to have one unit inset at top and bottom, so its rows share height
        // minus 2 evenly. For example, an 82-high list with 4 entries gives rows 20 high, and row
        // 3's centre lies at top + 1 + 70.
        const CCoord rowHeight = (list.getHeight() - 2) / menu->getNbEntries();
        return CPoint(list.getCenter().x, list.top + 1 + rowHeight * (index + 0.5));
    }

    RecordingListener listener;
    COptionMenu* menu{nullptr};
};

TEST_F(OptionMenuTest, RangeFollowsTheEntriesAndValuesRoundToTheNearestIndex)
{
    // The maximum is the entry count minus one, so the four processor entries give 3.
    EXPECT_FLOAT_EQ(menu->getMax(), 3.f);
    // 1.6 rounds to the nearest index, 2, which the menu holds as EXPAND.
    menu->setValue(1.6f);
    EXPECT_EQ(menu->getCurrentIndex(), 2);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "EXPAND");
    // Neither out-of-range value moves the selection. Had either been clamped, the index would end
    // at 0 or 3 rather than 2.
    menu->setValue(4.f);
    menu->setValue(-1.f);
    EXPECT_EQ(menu->getCurrentIndex(), 2);
    // With no entries, the range collapses to 0 and there is no current item to return.
    menu->removeAllEntry();
    EXPECT_FLOAT_EQ(menu->getMax(), 0.f);
    EXPECT_EQ(menu->getCurrent(), nullptr);
}

TEST_F(OptionMenuTest, PickingAnEntryInThePopupSelectsAndReportsIt)
{
    // The menu lies under (20, 20), so this click opens its pop-up, and the pop-up becomes the
    // frame's modal view.
    click(20, 20);
    ASSERT_TRUE(menu->isPopupOpen());
    EXPECT_EQ(frame->getModalView(), menu->getPopupView());
    const CPoint row = rowCentre(3);
    // This click lands on the fourth row. Picking it closes the pop-up, releases the modal view
    // and reports the new value inside exactly one begin/end edit pair.
    click(row.x, row.y);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(menu->getCurrentIndex(), 3);
    EXPECT_EQ(listener.values, std::vector<float>{3.f});
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(OptionMenuTest, AClickOutsideThePopupClosesItAndReachesNoOtherView)
{
    RecordingListener otherListener;
    // This button sits under the second click. Its listener staying empty shows that the modal
    // pop-up takes the click that closes it.
    add(new COnOffButton(CRect(150, 150, 190, 190), &otherListener, 1));
    click(20, 20);
    click(160, 160);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_TRUE(listener.values.empty());
    EXPECT_TRUE(otherListener.values.empty());
}

TEST_F(OptionMenuTest, KeyboardMovesTheHighlightSkipsSeparatorsAndPicksWithEnter)
{
    // Inserting the separator at index 1 gives COMP, separator, LIMIT, EXPAND, GATE. One step down
    // from index 0 therefore passes over the separator and lands on LIMIT at index 2.
    menu->addEntry("", 1, CMenuItem::kSeparator);
    menu->setValue(0.f);
    click(20, 20);
    key(VKEY_DOWN);
    key(VKEY_RETURN);
    EXPECT_EQ(menu->getCurrentIndex(), 2);
    EXPECT_EQ(listener.values, std::vector<float>{2.f});

    click(20, 20);
    // The highlight moves, but Escape closes the list without picking, so the index stays 2. The
    // key call returns true because the pop-up handled it.
    key(VKEY_UP);
    EXPECT_TRUE(key(VKEY_ESCAPE));
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(menu->getCurrentIndex(), 2);
}

TEST_F(OptionMenuTest, PopupStaysInsideTheFrame)
{
    // This menu sits at the frame's bottom edge with six entries and has no room below it, so its
    // list must be placed within 0..200 on both axes.
    auto* low = add(new COptionMenu(CRect(150, 185, 200, 200), &listener, 8));
    for (int i = 0; i < 6; ++i)
        low->addEntry("Entry " + std::to_string(i));
    click(160, 190);
    ASSERT_TRUE(low->isPopupOpen());
    const CRect list = low->getPopupView()->getViewSize();
    EXPECT_GE(list.top, 0.);
    EXPECT_LE(list.bottom, 200.);
    EXPECT_LE(list.right, 200.);
}

// Accepts every command and records each selected item as "category/name", in order.
class CommandTarget : public ICommandMenuItemTarget
{
public:
    bool validateCommandMenuItem(CCommandMenuItem*) override { return true; }
    bool onCommandMenuItemSelected(CCommandMenuItem* item) override
    {
        commands.push_back(item->getCommandCategory() + "/" + item->getCommandName());
        return true;
    }
    std::vector<std::string> commands;
};

TEST_F(OptionMenuTest, PickingACommandItemSendsItsCommandInsteadOfChangingTheValue)
{
    CommandTarget target;
    menu->addEntry(owned(new CCommandMenuItem("Save", &target, "File", "Save")));
    // Index 4 is the appended command item. Selecting it reaches the target, while the value, its
    // index 0 and the listener stay untouched.
    EXPECT_TRUE(menu->selectEntry(4));
    EXPECT_EQ(target.commands, std::vector<std::string>{"File/Save"});
    EXPECT_EQ(menu->getCurrentIndex(), 0);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(OptionMenuTest, TheWheelPicksTheNeighbouringEntryDownTheListPassingOverWhatCannotBePicked)
{
    CommandTarget target;
    menu->addEntry("", 2, CMenuItem::kSeparator);
    menu->addEntry("BYPASS", 4, CMenuItem::kDisabled);
    menu->addEntry(owned(new CCommandMenuItem("Save", &target, "File", "Save")));
    // COMP, LIMIT, separator, EXPAND, BYPASS (disabled), GATE, Save (a command).
    struct Turn
    {
        float distance; // notches, up positive
        int32_t index;
    };
    // Trace: from 0, down steps go to LIMIT (1), past the separator to EXPAND (3), and past
    // disabled BYPASS to GATE (5). A fourth step holds because only a command lies below. Three
    // notches up pass 3, 1 and 0. Two half notches down add to one step. A half up and then a half
    // down each reverse direction, so neither moves the selection.
    const Turn turns[] = {
        {-1.f, 1},  {-1.f, 3},  {-1.f, 5}, {-1.f, 5}, // down the list, the end holds
        {3.f, 0},   {1.f, 0},                         // three notches at once, then the top holds
        {-0.5f, 0}, {-0.5f, 1},                       // half notches add up
        {0.5f, 1},  {-0.5f, 1},                       // a turn back starts afresh
    };
    for (const auto& turn : turns)
    {
        EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(20, 20), kMouseWheelAxisY, turn.distance, 0));
        EXPECT_EQ(menu->getCurrentIndex(), turn.index) << turn.distance;
    }
    // Five values, one for each turn in the trace that changed the index.
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 3.f, 5.f, 0.f, 1.f}));
    // Each pick is an edit inside the one edit of the burst, which the pause after the last notch ends.
    EXPECT_EQ(listener.begins, 6);
    EXPECT_EQ(listener.ends, 5);
    // Advancing the timers by the pause delivers the burst's closing end.
    Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
    EXPECT_EQ(listener.ends, 6);
    EXPECT_TRUE(target.commands.empty());
    // Wheel picks change the value without ever opening the list.
    EXPECT_FALSE(menu->isPopupOpen());
}

TEST_F(OptionMenuTest, RemovingTheMenuClosesItsPopup)
{
    click(20, 20);
    ASSERT_NE(frame->getModalView(), nullptr);
    // Removing the menu must release the modal view that its open pop-up held.
    frame->removeView(menu);
    EXPECT_EQ(frame->getModalView(), nullptr);
}

TEST_F(OptionMenuTest, ClearingTheFrameWithThePopupOpenLetsTheNextPopupOpen)
{
    // This menu also covers (20, 20) but is added only after removeAll. The last click reaches it
    // only if the first menu's modal pop-up was released.
    auto* other = new COptionMenu(CRect(10, 10, 70, 30), &listener, 9);
    other->addEntry("only");
    click(20, 20);
    frame->removeAll();
    EXPECT_EQ(frame->getModalView(), nullptr);
    frame->addView(other);
    click(20, 20);
    EXPECT_TRUE(other->isPopupOpen());
}

} // namespace
} // namespace VSTGUI::Test
