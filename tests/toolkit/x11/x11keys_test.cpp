// GoogleTest comes before the X11 headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "x11keys.h"

#include <X11/keysym.h>

namespace VSTGUI::X11
{
namespace
{

// One table row: the keysym, the X modifier state, and the character, virtual code and modifier
// expected back.
struct KeyCase
{
    KeySym keysym;
    unsigned int state;
    int32_t character;
    unsigned char virt;
    unsigned char modifier;
};

// Keysyms that type something give a character with virt 0; other keys give a virtual code with
// character 0. ControlMask becomes MODIFIER_COMMAND and Mod1Mask MODIFIER_ALTERNATE, while num
// lock (Mod2Mask) adds nothing.
TEST(X11Keys, KeysymsBecomeCharactersOrVirtualKeysWithModifiers)
{
    // The Unicode keysym row is 0x01000000 plus the code point, here 0x20ac.
    const KeyCase cases[] = {
        {XK_a, 0, 'a', 0, 0},
        {XK_A, ShiftMask, 'A', 0, MODIFIER_SHIFT},
        {XK_space, 0, ' ', 0, 0},
        {XK_minus, 0, '-', 0, 0},
        {XK_eacute, 0, 0xe9, 0, 0},
        {0x010020ac, 0, 0x20ac, 0, 0},  // Unicode keysym: euro sign
        {XK_KP_5, Mod2Mask, '5', 0, 0}, // num lock is not a modifier
        {XK_KP_Decimal, 0, '.', 0, 0},
        {XK_c, ControlMask, 'c', 0, MODIFIER_COMMAND},
        {XK_x, Mod1Mask | ShiftMask, 'x', 0, MODIFIER_ALTERNATE | MODIFIER_SHIFT},
        {XK_Return, 0, 0, VKEY_RETURN, 0},
        {XK_KP_Enter, 0, 0, VKEY_ENTER, 0},
        {XK_Escape, 0, 0, VKEY_ESCAPE, 0},
        {XK_BackSpace, 0, 0, VKEY_BACK, 0},
        {XK_Delete, 0, 0, VKEY_DELETE, 0},
        {XK_ISO_Left_Tab, ShiftMask, 0, VKEY_TAB, MODIFIER_SHIFT},
        {XK_KP_Left, 0, 0, VKEY_LEFT, 0},
        {XK_Page_Down, 0, 0, VKEY_PAGEDOWN, 0},
        {XK_Home, ShiftMask, 0, VKEY_HOME, MODIFIER_SHIFT},
    };
    for (const auto& c : cases)
    {
        const auto code = keyCodeFromKeysym(c.keysym, c.state);
        // ASSERT ends the test at the first keysym with no code, since the checks below
        // dereference it.
        ASSERT_TRUE(code.has_value()) << "keysym " << std::hex << c.keysym;
        EXPECT_EQ(code->character, c.character) << "keysym " << std::hex << c.keysym;
        EXPECT_EQ(code->virt, c.virt) << "keysym " << std::hex << c.keysym;
        EXPECT_EQ(code->modifier, c.modifier) << "keysym " << std::hex << c.keysym;
    }
}

// Modifier keys alone, function keys, dead keys and NoSymbol give no code.
TEST(X11Keys, KeysWithoutUseAreDropped)
{
    for (const KeySym keysym :
         {KeySym{XK_Shift_L}, KeySym{XK_Control_R}, KeySym{XK_F5}, KeySym{XK_dead_acute}, KeySym{NoSymbol}})
        EXPECT_FALSE(keyCodeFromKeysym(keysym, 0).has_value()) << "keysym " << std::hex << keysym;
}

TEST(X11Keys, PointerStateBecomesButtonAndModifierFlags)
{
    // buttonsFromState returns flags that are read by calling the result; Button1 to Button3
    // become left, middle and right.
    EXPECT_EQ(buttonsFromState(Button1Mask | ShiftMask)(), kLButton | kShift);
    EXPECT_EQ(buttonsFromState(Button2Mask | Button3Mask | ControlMask | Mod1Mask)(),
              kMButton | kRButton | kControl | kAlt);
    // Lock bits alone give no flags.
    EXPECT_EQ(buttonsFromState(Mod2Mask | LockMask)(), 0) << "num lock and caps lock are ignored";
    // modifiersFromState keeps only the modifier bits and drops the button bits.
    EXPECT_EQ(modifiersFromState(Button1Mask | ControlMask)(), kControl);
    EXPECT_EQ(buttonFlag(Button1), kLButton);
    EXPECT_EQ(buttonFlag(Button3), kRButton);
    // Button4 has no button flag.
    EXPECT_EQ(buttonFlag(Button4), 0);
}

} // namespace
} // namespace VSTGUI::X11
