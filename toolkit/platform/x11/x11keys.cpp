/*
 * Turns an X key event's keysym and state bits into the toolkit's key codes, and pointer state
 * bits or button numbers into its button and modifier flags. keyCodeFromKeysym tries the
 * virtual-key table before the character rules, so a key found in the table, such as XK_KP_Enter,
 * never carries a character. The functions keep no state.
 */
#include "x11keys.h"

#include <X11/keysym.h>
#include <array>
#include <utility>

namespace VSTGUI::X11
{

namespace
{

// Keypad navigation keys share the virtual key of their main-block twins. The array size must
// equal the number of entries listed, or the missing ones are zero-filled pairs.
constexpr std::array<std::pair<KeySym, VirtualKey>, 30> kVirtualKeys{{
    {XK_BackSpace, VKEY_BACK},
    {XK_Tab, VKEY_TAB},
    {XK_ISO_Left_Tab, VKEY_TAB},
    {XK_Clear, VKEY_CLEAR},
    {XK_Return, VKEY_RETURN},
    {XK_Pause, VKEY_PAUSE},
    {XK_Escape, VKEY_ESCAPE},
    {XK_End, VKEY_END},
    {XK_KP_End, VKEY_END},
    {XK_Home, VKEY_HOME},
    {XK_KP_Home, VKEY_HOME},
    {XK_Left, VKEY_LEFT},
    {XK_KP_Left, VKEY_LEFT},
    {XK_Up, VKEY_UP},
    {XK_KP_Up, VKEY_UP},
    {XK_Right, VKEY_RIGHT},
    {XK_KP_Right, VKEY_RIGHT},
    {XK_Down, VKEY_DOWN},
    {XK_KP_Down, VKEY_DOWN},
    {XK_Page_Up, VKEY_PAGEUP},
    {XK_KP_Page_Up, VKEY_PAGEUP},
    {XK_Page_Down, VKEY_PAGEDOWN},
    {XK_KP_Page_Down, VKEY_PAGEDOWN},
    {XK_Select, VKEY_SELECT},
    {XK_Print, VKEY_PRINT},
    {XK_KP_Enter, VKEY_ENTER},
    {XK_Insert, VKEY_INSERT},
    {XK_Delete, VKEY_DELETE},
    {XK_KP_Delete, VKEY_DELETE},
    {XK_Help, VKEY_HELP},
}};

// Keysyms 0x20..0x7e and 0xa0..0xff are Latin-1 and equal their code points; keysyms 0x01000000 + U are
// the Unicode character U; the keypad's digits and operators carry characters too.
std::optional<int32_t> characterOf(KeySym keysym) noexcept
{
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return static_cast<int32_t>(keysym);
    // Example: keysym 0x010020AC gives code point 0x20AC. Code points below 0x100 are left to the
    // Latin-1 ranges above.
    if (keysym >= 0x01000100 && keysym <= 0x0110ffff)
        return static_cast<int32_t>(keysym - 0x01000000);
    // XK_KP_0 to XK_KP_9 are consecutive, so XK_KP_7 gives '0' + 7, that is '7'.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<int32_t>('0' + (keysym - XK_KP_0));
    switch (keysym)
    {
    case XK_KP_Space:
        return ' ';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Equal:
        return '=';
    default:
        return std::nullopt;
    }
}

// These are the modifier bits for a VstKeyCode. Control becomes MODIFIER_COMMAND here, while
// modifiersFromState reports it as kControl, and Mod1 is taken as Alt in both.
unsigned char keyModifiersFromState(unsigned int state) noexcept
{
    unsigned char modifiers = 0;
    if ((state & ShiftMask) != 0)
        modifiers |= MODIFIER_SHIFT;
    if ((state & ControlMask) != 0)
        modifiers |= MODIFIER_COMMAND;
    if ((state & Mod1Mask) != 0)
        modifiers |= MODIFIER_ALTERNATE;
    return modifiers;
}

} // namespace

std::optional<VstKeyCode> keyCodeFromKeysym(KeySym keysym, unsigned int state) noexcept
{
    VstKeyCode code;
    // Modifiers are filled in before either lookup, so virtual-key and character answers both
    // carry them.
    code.modifier = keyModifiersFromState(state);
    for (const auto& [sym, virtualKey] : kVirtualKeys)
    {
        if (sym == keysym)
        {
            code.virt = virtualKey;
            return code;
        }
    }
    const auto character = characterOf(keysym);
    if (!character)
        return std::nullopt;
    code.character = *character;
    return code;
}

CButtonState modifiersFromState(unsigned int state) noexcept
{
    int32_t flags = 0;
    if ((state & ShiftMask) != 0)
        flags |= kShift;
    if ((state & ControlMask) != 0)
        flags |= kControl;
    if ((state & Mod1Mask) != 0)
        flags |= kAlt;
    return flags;
}

CButtonState buttonsFromState(unsigned int state) noexcept
{
    // Starts from the modifier flags so one value holds buttons and modifiers together.
    // Button4Mask and Button5Mask bits are not reported.
    int32_t flags = modifiersFromState(state)();
    if ((state & Button1Mask) != 0)
        flags |= kLButton;
    if ((state & Button2Mask) != 0)
        flags |= kMButton;
    if ((state & Button3Mask) != 0)
        flags |= kRButton;
    return flags;
}

// Maps the button number of a press or release event, not a state mask. Example: Button3 gives
// kRButton, while wheel buttons and any above 3 give 0.
int32_t buttonFlag(unsigned int xButton) noexcept
{
    switch (xButton)
    {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

} // namespace VSTGUI::X11
