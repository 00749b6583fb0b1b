/*
 * Turns Win32 key and mouse message data into the toolkit's key codes and flags.
 * keyCodeFromVirtualKey serves WM_KEYDOWN and WM_KEYUP, while CharacterReader serves WM_CHAR and
 * keeps one piece of state between calls: a pending high surrogate. Modifiers come from the caller
 * or, through currentKeyModifiers, from the thread's keyboard state. Mouse flags come from wParam
 * plus an Alt state the caller reads separately.
 */
#include "win32keys.h"

#include <array>
#include <utility>

namespace VSTGUI::Win32
{
namespace
{

// Searched in order by keyCodeFromVirtualKey; the keypad's Enter shares VK_RETURN and is handled
// before this table is reached.
constexpr std::array<std::pair<WPARAM, VirtualKey>, 20> kVirtualKeys{{
    {VK_BACK, VKEY_BACK},     {VK_TAB, VKEY_TAB},           {VK_CLEAR, VKEY_CLEAR},
    {VK_RETURN, VKEY_RETURN}, {VK_PAUSE, VKEY_PAUSE},       {VK_ESCAPE, VKEY_ESCAPE},
    {VK_END, VKEY_END},       {VK_HOME, VKEY_HOME},         {VK_LEFT, VKEY_LEFT},
    {VK_UP, VKEY_UP},         {VK_RIGHT, VKEY_RIGHT},       {VK_DOWN, VKEY_DOWN},
    {VK_PRIOR, VKEY_PAGEUP},  {VK_NEXT, VKEY_PAGEDOWN},     {VK_SELECT, VKEY_SELECT},
    {VK_PRINT, VKEY_PRINT},   {VK_SNAPSHOT, VKEY_SNAPSHOT}, {VK_INSERT, VKEY_INSERT},
    {VK_DELETE, VKEY_DELETE}, {VK_HELP, VKEY_HELP},
}};

bool held(int virtualKey) noexcept
{
    // GetKeyState sets the high bit of its SHORT while the key is down, making it negative; the
    // toggle bit is ignored.
    return GetKeyState(virtualKey) < 0;
}

} // namespace

unsigned char keyModifiers(bool shift, bool ctrl, bool alt) noexcept
{
    return static_cast<unsigned char>((shift ? MODIFIER_SHIFT : 0) | (ctrl ? MODIFIER_COMMAND : 0) |
                                      (alt ? MODIFIER_ALTERNATE : 0));
}

unsigned char currentKeyModifiers() noexcept
{
    return keyModifiers(held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU));
}

std::optional<VstKeyCode> keyCodeFromVirtualKey(WPARAM virtualKey, bool extended,
                                                unsigned char modifiers) noexcept
{
    VstKeyCode code;
    code.modifier = modifiers;
    // Checked before the table, so the extended VK_RETURN answers VKEY_ENTER and never
    // VKEY_RETURN.
    if (virtualKey == VK_RETURN && extended)
    {
        code.virt = VKEY_ENTER;
        return code;
    }
    for (const auto& [key, virt] : kVirtualKeys)
    {
        if (key == virtualKey)
        {
            code.virt = virt;
            return code;
        }
    }
    // Ctrl without Alt makes WM_CHAR bring control characters or nothing, so letters and digits
    // are answered here; with Ctrl+Alt they are left to WM_CHAR.
    const bool typesControlCharacters =
        (modifiers & MODIFIER_COMMAND) != 0 && (modifiers & MODIFIER_ALTERNATE) == 0;
    if (!typesControlCharacters)
        return std::nullopt;
    // Digits answer themselves, and letter virtual keys are the upper-case codes: Ctrl+A answers
    // 'a' and Ctrl+Shift+A answers 'A'.
    if (virtualKey >= '0' && virtualKey <= '9')
        code.character = static_cast<int32_t>(virtualKey);
    else if (virtualKey >= 'A' && virtualKey <= 'Z')
        code.character =
            static_cast<int32_t>((modifiers & MODIFIER_SHIFT) != 0 ? virtualKey : virtualKey - 'A' + 'a');
    else
        return std::nullopt;
    return code;
}

std::optional<VstKeyCode> CharacterReader::read(wchar_t unit, unsigned char modifiers) noexcept
{
    VstKeyCode code;
    code.modifier = modifiers;
    if (IS_HIGH_SURROGATE(unit))
    {
        // Nothing is reported until the low half arrives.
        highSurrogate = unit;
        return std::nullopt;
    }
    if (IS_LOW_SURROGATE(unit))
    {
        // A low surrogate without a pending high one is dropped.
        if (highSurrogate == 0)
            return std::nullopt;
        // Example: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        code.character = 0x10000 + ((static_cast<int32_t>(highSurrogate) - 0xD800) << 10) +
                         (static_cast<int32_t>(unit) - 0xDC00);
        highSurrogate = 0;
        return code;
    }
    // Any other unit discards a pending high surrogate, so an unpaired one is not joined with a
    // later low one.
    highSurrogate = 0;
    if (unit < 0x20 || unit == 0x7F)
        return std::nullopt;
    code.character = static_cast<int32_t>(unit);
    return code;
}

CButtonState modifiersFromMouse(WPARAM wParam, bool altHeld) noexcept
{
    int32_t flags = 0;
    if ((wParam & MK_SHIFT) != 0)
        flags |= kShift;
    if ((wParam & MK_CONTROL) != 0)
        flags |= kControl;
    if (altHeld)
        flags |= kAlt;
    return flags;
}

CButtonState buttonsFromMouse(WPARAM wParam, bool altHeld) noexcept
{
    // The modifier flags are taken as a plain int32_t so that the button bits can be or-ed in.
    int32_t flags = modifiersFromMouse(wParam, altHeld)();
    if ((wParam & MK_LBUTTON) != 0)
        flags |= kLButton;
    if ((wParam & MK_MBUTTON) != 0)
        flags |= kMButton;
    if ((wParam & MK_RBUTTON) != 0)
        flags |= kRButton;
    if ((wParam & MK_XBUTTON1) != 0)
        flags |= kButton4;
    if ((wParam & MK_XBUTTON2) != 0)
        flags |= kButton5;
    return flags;
}

} // namespace VSTGUI::Win32
