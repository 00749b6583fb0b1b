// Win32 key and mouse messages become the toolkit's key codes and flags, as on Linux.
#include "win32keys.h"

#include <gtest/gtest.h>

#include <string>

namespace VSTGUI::Win32
{
namespace
{

// One table row: the virtual key, whether the extended-key flag is set, the modifiers passed in,
// and the character and virtual code expected back.
struct KeyCase
{
    WPARAM virtualKey;
    bool extended;
    unsigned char modifiers;
    int32_t character;
    unsigned char virt;
};

// Keys with a toolkit virtual code give that code with character 0; Ctrl with a letter or digit
// gives the character instead, lowercase unless Shift is also held, so Ctrl+'C' is 'c' and
// Ctrl+Shift+'C' is 'C'.
TEST(Win32Keys, KeysWithoutCharactersAndControlledLettersComeFromTheVirtualKey)
{
    constexpr auto kShift = MODIFIER_SHIFT;
    // In these expectations the Ctrl key maps to MODIFIER_COMMAND.
    constexpr auto kCtrl = MODIFIER_COMMAND;
    constexpr auto kAlt = MODIFIER_ALTERNATE;
    const KeyCase cases[] = {
        {VK_RETURN, false, 0, 0, VKEY_RETURN},
        {VK_RETURN, true, 0, 0, VKEY_ENTER}, // the keypad's
        {VK_BACK, false, kCtrl, 0, VKEY_BACK},
        {VK_TAB, false, kShift, 0, VKEY_TAB},
        {VK_ESCAPE, false, 0, 0, VKEY_ESCAPE},
        {VK_DELETE, false, 0, 0, VKEY_DELETE},
        {VK_LEFT, false, kShift, 0, VKEY_LEFT},
        {VK_PRIOR, false, 0, 0, VKEY_PAGEUP},
        {VK_NEXT, false, 0, 0, VKEY_PAGEDOWN},
        {VK_HOME, false, 0, 0, VKEY_HOME},
        {'C', false, kCtrl, 'c', 0},
        {'C', false, kCtrl | kShift, 'C', 0},
        {'7', false, kCtrl, '7', 0},
    };
    for (const auto& c : cases)
    {
        const auto name = "virtual key " + std::to_string(c.virtualKey);
        const auto code = keyCodeFromVirtualKey(c.virtualKey, c.extended, c.modifiers);
        // ASSERT ends the test at the first key with no code, since the checks below dereference
        // it.
        ASSERT_TRUE(code.has_value()) << name;
        EXPECT_EQ(code->character, c.character) << name;
        EXPECT_EQ(code->virt, c.virt) << name;
        // The modifiers passed in come back unchanged in every case.
        EXPECT_EQ(code->modifier, c.modifiers) << name;
    }

    // Characters come with WM_CHAR; Ctrl+Alt is AltGr, which types them too.
    for (const auto& [key, modifiers] : {std::pair<WPARAM, unsigned char>{'C', 0},
                                         {'C', kShift},
                                         {'Q', kCtrl | kAlt},
                                         {VK_SPACE, 0},
                                         {VK_OEM_PERIOD, kCtrl},
                                         {VK_SHIFT, kShift},
                                         {VK_F5, 0}})
        EXPECT_FALSE(keyCodeFromVirtualKey(key, false, modifiers).has_value()) << "virtual key " << key;
}

TEST(Win32Keys, CharactersJoinSurrogatesAndLeaveControlCharactersOut)
{
    // The reader keeps state between calls: a high surrogate is held until the next unit arrives.
    CharacterReader reader;
    const auto read = [&](wchar_t unit) { return reader.read(unit, MODIFIER_ALTERNATE); };
    ASSERT_TRUE(read(L'a').has_value());
    EXPECT_EQ(read(L'4')->character, '4');
    // A character outside ASCII comes back as its code point.
    EXPECT_EQ(read(0x00e9)->character, 0xe9);
    EXPECT_EQ(read(L'x')->modifier, MODIFIER_ALTERNATE);
    // Carriage return, backspace, tab, escape, 0x03 and DEL give nothing, because their keys are
    // reported through keyCodeFromVirtualKey instead.
    for (const wchar_t control :
         {wchar_t{'\r'}, wchar_t{'\b'}, wchar_t{'\t'}, wchar_t{0x1b}, wchar_t{0x03}, wchar_t{0x7f}})
        EXPECT_FALSE(read(control).has_value()) << int(control);

    // U+1F3B8 (guitar) is D83C DFB8 in UTF-16.
    EXPECT_FALSE(read(0xD83C).has_value());
    // The pair joins as 0x10000 + ((0xD83C − 0xD800) << 10) + (0xDFB8 − 0xDC00) = 0x10000 + 0xF000
    // + 0x3B8 = 0x1F3B8.
    const auto guitar = read(0xDFB8);
    ASSERT_TRUE(guitar.has_value());
    EXPECT_EQ(guitar->character, 0x1F3B8);
    // The held high surrogate was used up by the pair, so this low one stands alone.
    EXPECT_FALSE(read(0xDFB8).has_value()) << "a low surrogate alone is no character";
    EXPECT_FALSE(read(0xD83C).has_value());
    // The high surrogate read just before gives nothing, and the next character comes through as
    // usual.
    EXPECT_EQ(read(L'z')->character, 'z') << "a high surrogate without its pair is dropped";
}

TEST(Win32Keys, MouseMessageFlagsBecomeButtonsAndModifiers)
{
    // buttonsFromMouse returns flags that are read by calling the result.
    EXPECT_EQ(buttonsFromMouse(MK_LBUTTON | MK_SHIFT, false)(), kLButton | kShift);
    // Mouse message flags carry no Alt bit, so Alt is passed as the second argument and appears as
    // kAlt.
    EXPECT_EQ(buttonsFromMouse(MK_MBUTTON | MK_RBUTTON | MK_CONTROL, true)(),
              kMButton | kRButton | kControl | kAlt);
    // The two extra buttons become kButton4 and kButton5.
    EXPECT_EQ(buttonsFromMouse(MK_XBUTTON1 | MK_XBUTTON2, false)(), kButton4 | kButton5);
    // modifiersFromMouse keeps only the modifier bits and drops the button bits.
    EXPECT_EQ(modifiersFromMouse(MK_LBUTTON | MK_CONTROL, false)(), kControl);
}

} // namespace
} // namespace VSTGUI::Win32
