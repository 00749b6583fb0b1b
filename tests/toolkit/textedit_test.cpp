// In-window text editing as in any single-line text field: the focus selects the whole text, keys edit
// and select at the caret, a click places it, Return and Tab commit (Tab moving on), Escape cancels.
#include "toolkit_test_support.h"

#include <cstring>
#include <variant>

namespace VSTGUI::Test
{
namespace
{

// A solid red frame background lets pixel reads tell whether the transparent field draws anything
// of its own.
constexpr CColor kFrameBackground{200, 0, 0, 255};

// A key given by its virtual code alone, with no character.
VstKeyCode press(unsigned char virt, unsigned char modifier = 0)
{
    return VstKeyCode{0, virt, modifier};
}

// A character with the command modifier, the way shortcuts such as Ctrl+A arrive.
VstKeyCode ctrl(char character)
{
    return VstKeyCode{character, 0, MODIFIER_COMMAND};
}

// One step of a key sequence: a text typed character by character, or one key.
using Step = std::variant<const char*, VstKeyCode>;

class TextEditTest : public OffscreenFrameTest
{
protected:
    // Each test starts with one field at 10, 10 to 110, 30 that holds "-16.80 dB" (9 bytes), with
    // tag 5, reporting to the listener.
    void SetUp() override
    {
        OffscreenFrameTest::SetUp();
        frame->setBackgroundColor(kFrameBackground);
        edit = add(new CTextEdit(CRect(10, 10, 110, 30), &listener, 5, "-16.80 dB"));
    }
    // This is the platform window's keyboard focus, which is separate from the view the frame has
    // focused.
    bool platformHasFocus() const { return Offscreen::getOffscreenFrame(frame)->hasKeyboardFocus(); }
    void send(const std::vector<Step>& steps)
    {
        for (const auto& step : steps)
        {
            // A text step is typed byte by byte through type. A key step goes straight to the
            // frame's key handler.
            if (const auto* text = std::get_if<const char*>(&step))
                type(*text);
            else
                frame->platformOnKeyDown(std::get<VstKeyCode>(step));
        }
    }
    // Positions are byte offsets into the UTF-8 edit text, start then end.
    std::pair<std::size_t, std::size_t> selection() const
    {
        return {edit->getSelectionStart(), edit->getSelectionEnd()};
    }

    RecordingListener listener;
    CTextEdit* edit{nullptr};
};

TEST_F(TextEditTest, TheFocusSelectsTheWholeTextAndKeysEditAndSelectAtTheCaret)
{
    struct Case
    {
        const char* what;
        const char* start;
        std::vector<Step> keys;
        const char* edited;
        std::pair<std::size_t, std::size_t> selected;
    };
    // Each case starts from the whole text selected, and the expected selection is in bytes. For
    // example, in the UTF-8 case "ab", End then Left puts the caret at 1. Typing é inserts two
    // bytes, giving caret 3; "x" gives 4; Left steps back over x to 3; Backspace removes both
    // bytes of é, which leaves "axb" with the caret at 1. In the Ctrl+Left case, the word step
    // from 9 lands at 7, before "dB", and the shifted word step selects from there back to 0.
    const Case cases[] = {
        {"typing replaces what the focus selected", "-16.80 dB", {"-18"}, "-18", {3, 3}},
        {"End, then typing appends", "-16.80 dB", {press(VKEY_END), "x"}, "-16.80 dBx", {10, 10}},
        {"Home, then typing prepends", "-16.80 dB", {press(VKEY_HOME), "+"}, "+-16.80 dB", {1, 1}},
        {"Left ends the selection at its start", "-16.80 dB", {press(VKEY_LEFT)}, "-16.80 dB", {0, 0}},
        {"Right ends the selection at its end", "-16.80 dB", {press(VKEY_RIGHT)}, "-16.80 dB", {9, 9}},
        {"Shift+Left selects back from the caret, typing replaces the selection",
         "-16.80 dB",
         {press(VKEY_END), press(VKEY_LEFT, MODIFIER_SHIFT), press(VKEY_LEFT, MODIFIER_SHIFT), "Hz"},
         "-16.80 Hz",
         {9, 9}},
        {"Shift+Left after Shift+Right shrinks the selection",
         "-16.80 dB",
         {press(VKEY_HOME), press(VKEY_RIGHT, MODIFIER_SHIFT), press(VKEY_RIGHT, MODIFIER_SHIFT),
          press(VKEY_RIGHT, MODIFIER_SHIFT), press(VKEY_LEFT, MODIFIER_SHIFT)},
         "-16.80 dB",
         {0, 2}},
        {"Shift+Home selects to the start, Backspace deletes the selection",
         "-16.80 dB",
         {press(VKEY_END), press(VKEY_LEFT), press(VKEY_LEFT), press(VKEY_LEFT),
          press(VKEY_HOME, MODIFIER_SHIFT), press(VKEY_BACK)},
         " dB",
         {0, 0}},
        {"Shift+End selects to the end, Delete deletes the selection",
         "-16.80 dB",
         {press(VKEY_HOME), press(VKEY_RIGHT), press(VKEY_END, MODIFIER_SHIFT), press(VKEY_DELETE)},
         "-",
         {1, 1}},
        {"Ctrl+A selects all again", "-16.80 dB", {press(VKEY_END), ctrl('a')}, "-16.80 dB", {0, 9}},
        {"Backspace with all selected empties the field", "-16.80 dB", {press(VKEY_BACK)}, "", {0, 0}},
        {"Backspace at the start and Delete at the end change nothing",
         "-16.80 dB",
         {press(VKEY_HOME), press(VKEY_BACK), press(VKEY_END), press(VKEY_DELETE)},
         "-16.80 dB",
         {9, 9}},
        {"Ctrl+Left moves a word back, with Shift selecting",
         "-16.80 dB",
         {press(VKEY_END), press(VKEY_LEFT, MODIFIER_COMMAND),
          press(VKEY_LEFT, MODIFIER_COMMAND | MODIFIER_SHIFT)},
         "-16.80 dB",
         {0, 7}},
        {"Ctrl+Right moves to the end of the word",
         "-16.80 dB",
         {press(VKEY_HOME), press(VKEY_RIGHT, MODIFIER_COMMAND)},
         "-16.80 dB",
         {6, 6}},
        {"Ctrl+Backspace deletes the word before the caret",
         "-16.80 dB",
         {press(VKEY_END), press(VKEY_BACK, MODIFIER_COMMAND)},
         "-16.80 ",
         {7, 7}},
        {"other Ctrl shortcuts type nothing", "-16.80 dB", {press(VKEY_END), ctrl('v')}, "-16.80 dB", {9, 9}},
        {"Space types a space", "-16.80 dB", {press(VKEY_END), press(VKEY_SPACE)}, "-16.80 dB ", {10, 10}},
        {"the caret moves and deletes over whole UTF-8 characters",
         "ab",
         {press(VKEY_END), press(VKEY_LEFT), VstKeyCode{0x00E9, 0, 0}, "x", press(VKEY_LEFT),
          press(VKEY_BACK)},
         "axb",
         {1, 1}},
        {"Shift+Right selects a whole UTF-8 character",
         "a\xC3\xA9",
         {press(VKEY_HOME), press(VKEY_RIGHT), press(VKEY_RIGHT, MODIFIER_SHIFT)},
         "a\xC3\xA9",
         {1, 3}},
    };
    for (const auto& c : cases)
    {
        // Each case restores its starting text before the click, because the previous case's
        // Escape did not commit.
        edit->setText(c.start);
        // The click lands inside the field, which starts editing and selects every byte of the
        // text.
        click(20, 20);
        ASSERT_TRUE(edit->isEditingText()) << c.what;
        EXPECT_EQ(selection(), std::make_pair(std::size_t{0}, std::string(c.start).size())) << c.what;
        send(c.keys);
        EXPECT_EQ(edit->getEditText(), c.edited) << c.what;
        EXPECT_EQ(selection(), c.selected) << c.what;
        // Until a commit, edits live only in the edit text.
        EXPECT_EQ(edit->getText(), c.start) << c.what << ": nothing is stored before the commit";
        // Escape cancels the edit, so the next case starts outside editing and nothing has been
        // reported.
        key(VKEY_ESCAPE);
    }
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(TextEditTest, ReturnAndTabCommitAsOneEditAndEscapeCancels)
{
    struct Case
    {
        const char* what;
        const char* typed;
        Step end;
        const char* text;
        std::size_t reports;
        bool editing;
    };
    // reports is the expected number of value reports and of begin and end pairs. editing says
    // whether the field still edits after the final key. Tab, as the only field, leaves and comes
    // back to the same field.
    const Case cases[] = {
        {"Return", "-18", press(VKEY_RETURN), "-18", 1, false},
        {"the keypad's Enter", "-18", press(VKEY_ENTER), "-18", 1, false},
        {"Tab in the only field, which goes on editing", "-18", press(VKEY_TAB), "-18", 1, true},
        {"Escape", "-18", press(VKEY_ESCAPE), "-16.80 dB", 0, false},
        // A field left as it was is no edit: nothing for a host to record as automation or undo.
        {"Return untouched", "", press(VKEY_RETURN), "-16.80 dB", 0, false},
        {"Tab untouched in the only field", "", press(VKEY_TAB), "-16.80 dB", 0, true},
        {"Return after typing the same text", "-16.80 dB", press(VKEY_RETURN), "-16.80 dB", 0, false},
    };
    for (const auto& c : cases)
    {
        edit->setText("-16.80 dB");
        // A fresh listener for each case keeps the counts per case.
        listener = RecordingListener{};
        click(20, 20);
        EXPECT_TRUE(platformHasFocus()) << c.what;
        // An empty typed string sends no keys, so the untouched cases commit exactly the text the
        // focus found.
        send({c.typed, c.end});
        EXPECT_EQ(edit->getText(), c.text) << c.what;
        EXPECT_EQ(listener.values.size(), c.reports) << c.what;
        EXPECT_EQ(listener.begins, static_cast<int>(c.reports)) << c.what;
        EXPECT_EQ(listener.ends, static_cast<int>(c.reports)) << c.what;
        EXPECT_EQ(edit->isEditingText(), c.editing) << c.what;
        EXPECT_EQ(platformHasFocus(), c.editing) << c.what;
        EXPECT_EQ(frame->getFocusView(), c.editing ? edit : nullptr) << c.what;
        if (c.editing)
        {
            // Coming back through Tab selects the whole committed text again.
            EXPECT_EQ(selection(), std::make_pair(std::size_t{0}, std::strlen(c.text))) << c.what;
        }
        // Escape leaves editing before the next case. In the cases that already ended, it reaches
        // a frame with nothing being edited.
        key(VKEY_ESCAPE);
    }

    // A value set from outside while the untouched field had the focus stays on Return.
    listener = RecordingListener{};
    click(20, 20);
    // The text changes from outside after the focus but before any key. Return on the untouched
    // field keeps that new text and reports nothing.
    edit->setText("-12.00 dB");
    key(VKEY_RETURN);
    EXPECT_EQ(edit->getText(), "-12.00 dB");
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(TextEditTest, ClickingElsewhereCommits)
{
    click(20, 20);
    key(VKEY_HOME);
    // Home then Delete removes the leading "-".
    key(VKEY_DELETE);
    // The point 150, 150 lies outside the field, so the click commits "16.80 dB" with one report
    // and ends editing.
    click(150, 150);
    EXPECT_EQ(edit->getText(), "16.80 dB");
    EXPECT_EQ(listener.values.size(), 1u);
    EXPECT_FALSE(edit->isEditingText());
}

TEST_F(TextEditTest, TabVisitsTheVisibleTextEditsInViewOrderBothWaysAndWraps)
{
    // The container at y 40 holds a knob, a nested field and a hidden field. A disabled field at y
    // 110 and a last field at y 140 follow in the frame. Tab skips the knob because it is not a
    // text edit, the hidden field because it is invisible, and the disabled field because it takes
    // no mouse.
    auto* group = add(new CViewContainer(CRect(0, 40, 200, 100)));
    auto* nested = new CTextEdit(CRect(10, 0, 60, 20), &listener, 6, "6");
    auto* hidden = new CTextEdit(CRect(70, 0, 120, 20), &listener, 7, "7");
    hidden->setVisible(false);
    group->addView(new CAnimKnob(CRect(130, 0, 150, 20), &listener, 9, nullptr));
    group->addView(nested);
    group->addView(hidden);
    auto* disabled = add(new CTextEdit(CRect(10, 110, 60, 130), &listener, 8, "8"));
    disabled->setMouseEnabled(false);
    auto* last = add(new CTextEdit(CRect(10, 140, 60, 160), &listener, 10, "10"));

    click(20, 20);
    type("1");
    // Tab commits "1" with one report and moves the focus to the nested field, the next field in
    // view order.
    EXPECT_TRUE(key(VKEY_TAB));
    EXPECT_EQ(edit->getText(), "1");
    EXPECT_EQ(listener.values.size(), 1u);
    EXPECT_FALSE(edit->isEditingText());
    // Forward from the nested field goes to the last field, then wraps to the first. Shift+Tab
    // walks back the same way.
    const std::pair<Step, CTextEdit*> visits[] = {
        {press(VKEY_TAB), last},
        {press(VKEY_TAB), edit},
        {press(VKEY_TAB, MODIFIER_SHIFT), last},
        {press(VKEY_TAB, MODIFIER_SHIFT), nested},
    };
    EXPECT_EQ(frame->getFocusView(), nested);
    for (const auto& [step, expected] : visits)
    {
        send({step});
        EXPECT_EQ(frame->getFocusView(), expected);
        EXPECT_TRUE(expected->isEditingText());
        // Every field that Tab reaches selects its whole text.
        EXPECT_EQ(expected->getSelectionEnd() - expected->getSelectionStart(), expected->getText().size());
    }
    EXPECT_TRUE(platformHasFocus());
    EXPECT_EQ(listener.values.size(), 1u) << "the fields Tab passes through untouched report nothing";
    // key returns false here: the frame does not take Tab with the command modifier.
    EXPECT_FALSE(key(VKEY_TAB, 0, MODIFIER_COMMAND)) << "Ctrl+Tab is the host's";
}

TEST_F(TextEditTest, AClickWhileEditingPlacesTheCaretADragOrShiftClickSelectsADoubleClickSelectsAll)
{
    click(20, 20);
    // Rendering lays out the text so that click positions map to characters.
    render();
    const auto all = std::make_pair(std::size_t{0}, std::size_t{9});
    // The point x 11 lies just inside the left edge, before the first character, and x 109 lies
    // past the last. x 60 lands somewhere in between.
    click(11, 20);
    EXPECT_EQ(selection(), std::make_pair(std::size_t{0}, std::size_t{0}));
    click(109, 20);
    EXPECT_EQ(selection(), std::make_pair(std::size_t{9}, std::size_t{9}));
    click(60, 20);
    EXPECT_GT(edit->getCaretPosition(), 0u);
    EXPECT_LT(edit->getCaretPosition(), 9u);
    EXPECT_EQ(edit->getSelectionStart(), edit->getSelectionEnd());

    // Dragging from the left edge to the right edge selects all 9 bytes and leaves the caret where
    // the drag ended.
    down(11, 20);
    move(60, 20);
    move(109, 20);
    up(109, 20);
    EXPECT_EQ(selection(), all);
    EXPECT_EQ(edit->getCaretPosition(), 9u);
    click(109, 20);
    // After a click at the end, a Shift-click at the start extends the selection from the caret at
    // 9 back to 0, so the caret moves to 0.
    click(11, 20, kLButton | kShift);
    EXPECT_EQ(selection(), all);
    EXPECT_EQ(edit->getCaretPosition(), 0u);
    click(60, 20);
    // The down event carries the double-click flag, which selects all regardless of the caret that
    // the first click placed.
    down(60, 20, kLButton | kDoubleClick);
    up(60, 20);
    EXPECT_EQ(selection(), all);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(TextEditTest, LongTextScrollsToKeepTheCaretInside)
{
    // This field is 40 pixels wide with empty text, too narrow for 20 digits.
    auto* narrow = add(new CTextEdit(CRect(10, 50, 50, 70), &listener, 6));
    click(20, 60);
    type("12345678901234567890");
    render();
    // After typing, the text has scrolled so that the caret at the end is in view, and a click at
    // the right edge hits position 20.
    click(49, 60);
    EXPECT_EQ(narrow->getCaretPosition(), 20u) << "the end is in view";
    // Rendering after each caret jump applies the scroll before the clicks read positions.
    key(VKEY_HOME);
    render();
    click(11, 60);
    EXPECT_EQ(narrow->getCaretPosition(), 0u);
    click(49, 60);
    EXPECT_LT(narrow->getCaretPosition(), 20u) << "the start is in view, the end beyond the right edge";
    key(VKEY_END);
    render();
    click(11, 60);
    EXPECT_GT(narrow->getCaretPosition(), 0u) << "the start scrolled out on the left";
}

TEST_F(TextEditTest, TheFieldShowsItselfOnlyWhileEditing)
{
    edit->setTransparency(true);
    edit->setStyle(CParamDisplay::kNoFrame);
    const CColor field{191, 191, 191, 255}; // the default black background, three quarters to white
    render();
    // Before editing, the transparent, frameless field shows the frame's red. While editing, it
    // draws its own background and frame. After Return, the red shows again.
    EXPECT_EQ(pixel(12, 12), kFrameBackground);
    click(20, 20);
    render();
    EXPECT_EQ(pixel(12, 12), field);
    EXPECT_EQ(pixel(60, 10), CColor(128, 128, 128, 255)) << "the frame, halfway to the text colour";
    key(VKEY_RETURN);
    render();
    EXPECT_EQ(pixel(12, 12), kFrameBackground);
}

TEST_F(TextEditTest, ImmediateTextChangeReportsEveryKeystroke)
{
    // With immediate change, each keystroke reports. The two digits replace the text that the
    // focus selected.
    edit->setImmediateTextChange(true);
    click(20, 20);
    type("12");
    EXPECT_EQ(listener.values.size(), 2u);
    EXPECT_EQ(edit->getText(), "12");
}

TEST_F(TextEditTest, StringToValueFunctionSetsTheValueOnCommit)
{
    // The converter parses with stof. "7", then End, then "5" gives "75", and Return sets and
    // reports the value 75 once.
    edit->setStringToValueFunction(
        [](const std::string& text, float& value, CTextEdit*)
        {
            value = std::stof(text);
            return true;
        });
    edit->setText("7");
    click(20, 20);
    key(VKEY_END);
    type("5");
    key(VKEY_RETURN);
    EXPECT_FLOAT_EQ(edit->getValue(), 75.f);
    EXPECT_EQ(listener.values, std::vector<float>{75.f});
}

TEST_F(TextEditTest, KeysReachNoViewWhenNothingIsEdited)
{
    // With no field focused, key returns false and the text stays as it was.
    EXPECT_FALSE(key(0, 'a'));
    EXPECT_EQ(edit->getText(), "-16.80 dB");
}

} // namespace
} // namespace VSTGUI::Test
