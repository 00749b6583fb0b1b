// In-window text editing: click to edit, keys edit at the caret, Enter commits, Escape cancels.
#include "toolkit_test_support.h"

namespace VSTGUI::Test
{
namespace
{

class TextEditTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        OffscreenFrameTest::SetUp();
        edit = add(new CTextEdit(CRect(10, 10, 110, 30), &listener, 5, "-12.00 dB"));
    }
    bool platformHasFocus() const { return Offscreen::getOffscreenFrame(frame)->hasKeyboardFocus(); }

    RecordingListener listener;
    CTextEdit* edit{nullptr};
};

TEST_F(TextEditTest, EnterCommitsTheEditedTextAndReportsItOnce)
{
    click(20, 20);
    ASSERT_TRUE(edit->isEditingText());
    EXPECT_TRUE(platformHasFocus());
    EXPECT_EQ(edit->getCaretPosition(), edit->getText().size());
    for (int i = 0; i < 9; ++i)
        key(VKEY_BACK);
    EXPECT_TRUE(type("-20"));
    EXPECT_EQ(edit->getText(), "-12.00 dB"); // nothing is stored before the commit
    EXPECT_TRUE(listener.values.empty());
    EXPECT_TRUE(key(VKEY_RETURN));
    EXPECT_EQ(edit->getText(), "-20");
    EXPECT_EQ(listener.values.size(), 1u);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_FALSE(platformHasFocus());
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

TEST_F(TextEditTest, EscapeRestoresTheTextAndReportsNothing)
{
    click(20, 20);
    type("99");
    EXPECT_TRUE(key(VKEY_ESCAPE));
    EXPECT_EQ(edit->getText(), "-12.00 dB");
    EXPECT_TRUE(listener.values.empty());
    EXPECT_FALSE(edit->isEditingText());
}

TEST_F(TextEditTest, ClickingElsewhereCommits)
{
    click(20, 20);
    key(VKEY_HOME);
    key(VKEY_DELETE);
    click(150, 150);
    EXPECT_EQ(edit->getText(), "12.00 dB");
    EXPECT_EQ(listener.values.size(), 1u);
}

TEST_F(TextEditTest, CaretMovesOverWholeCharactersAndInsertsAtItsPlace)
{
    edit->setText("ab");
    click(20, 20);
    key(VKEY_LEFT);
    key(0, 0x00E9); // é, two bytes in UTF-8
    key(0, 'x');
    EXPECT_EQ(edit->getEditText(), "a\xC3\xA9xb");
    key(VKEY_LEFT);
    key(VKEY_BACK);
    EXPECT_EQ(edit->getEditText(), "axb");
    key(VKEY_END);
    key(VKEY_SPACE);
    EXPECT_EQ(edit->getEditText(), "axb ");
}

TEST_F(TextEditTest, ImmediateTextChangeReportsEveryKeystroke)
{
    edit->setImmediateTextChange(true);
    click(20, 20);
    type("12");
    EXPECT_EQ(listener.values.size(), 2u);
    EXPECT_EQ(edit->getText(), "-12.00 dB12");
}

TEST_F(TextEditTest, StringToValueFunctionSetsTheValueOnCommit)
{
    edit->setStringToValueFunction(
        [](const std::string& text, float& value, CTextEdit*)
        {
            value = std::stof(text);
            return true;
        });
    edit->setText("7");
    click(20, 20);
    type("5");
    key(VKEY_RETURN);
    EXPECT_FLOAT_EQ(edit->getValue(), 75.f);
    EXPECT_EQ(listener.values, std::vector<float>{75.f});
}

TEST_F(TextEditTest, KeysReachNoViewWhenNothingIsEdited)
{
    EXPECT_FALSE(key(0, 'a'));
    EXPECT_EQ(edit->getText(), "-12.00 dB");
}

} // namespace
} // namespace VSTGUI::Test
