// Translation of Win32 keyboard and mouse messages into the toolkit's key codes and button/modifier flags.
//
// Keys reach a window as WM_KEYDOWN (a virtual key) followed, for keys that type something, by WM_CHAR (the
// character, after the keyboard layout). Keys without a character are taken from WM_KEYDOWN, characters from
// WM_CHAR; with Ctrl held (and not Alt: Ctrl+Alt is AltGr on many layouts) Windows types control characters
// or nothing, so letters and digits are then taken from WM_KEYDOWN.
#pragma once

#include "events.h"

#include <windows.h>

#include <optional>

namespace VSTGUI::Win32
{

// The toolkit's key modifiers of the keys held (MODIFIER_SHIFT, MODIFIER_COMMAND for Ctrl,
// MODIFIER_ALTERNATE for Alt).
unsigned char keyModifiers(bool shift, bool ctrl, bool alt) noexcept;
// The same for the calling thread's keyboard state.
unsigned char currentKeyModifiers() noexcept;

// The key code of WM_KEYDOWN or WM_KEYUP for `virtualKey` (`extended`: bit 24 of the message's lParam, set
// for the keypad's Enter). A key without a character answers its VirtualKey; with Ctrl held and Alt not, a
// letter or digit answers its character (upper case with Shift). Empty for every other key, whose
// character comes with WM_CHAR, and for keys the toolkit has no use for.
std::optional<VstKeyCode> keyCodeFromVirtualKey(WPARAM virtualKey, bool extended,
                                                unsigned char modifiers) noexcept;

// Joins the UTF-16 units of WM_CHAR into characters: a high surrogate waits for the low one.
class CharacterReader
{
public:
    // The key code of the character completed by `unit`; empty for control characters (their keys came
    // with WM_KEYDOWN) and while half a surrogate pair is pending.
    std::optional<VstKeyCode> read(wchar_t unit, unsigned char modifiers) noexcept;

private:
    wchar_t highSurrogate = 0;
};

// The toolkit's modifier flags (kShift, kControl, kAlt) of a mouse message's wParam, with Alt from the
// keyboard state `altHeld` (mouse messages do not carry it).
CButtonState modifiersFromMouse(WPARAM wParam, bool altHeld) noexcept;
// The buttons held (kLButton, kMButton, kRButton, kButton4, kButton5) and the modifiers.
CButtonState buttonsFromMouse(WPARAM wParam, bool altHeld) noexcept;

} // namespace VSTGUI::Win32
