// Mouse buttons, modifier keys and key codes as the platform layer reports them to the frame.
#pragma once

#include "vstguibase.h"

namespace VSTGUI
{

enum CButton : int32_t
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5, // the command key: Ctrl on Linux and Windows
    kAlt = 1 << 6,
    kApple = 1 << 7, // the Ctrl key on macOS; unused elsewhere
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

inline constexpr int32_t kAllButtons = kLButton | kMButton | kRButton | kButton4 | kButton5;
inline constexpr int32_t kAllModifiers = kShift | kControl | kAlt | kApple;
// A left click with exactly this modifier sets a control to its default value.
inline constexpr int32_t kDefaultValueModifier = kControl;
// Holding this modifier while dragging a knob or slider makes the drag finer.
inline constexpr int32_t kZoomModifier = kShift;

class CButtonState
{
public:
    constexpr CButtonState(int32_t state = 0) noexcept : value(state) {}

    constexpr int32_t getButtonState() const noexcept { return value & kAllButtons; }
    constexpr int32_t getModifierState() const noexcept { return value & kAllModifiers; }
    constexpr bool isLeftButton() const noexcept { return (value & kLButton) != 0; }
    constexpr bool isRightButton() const noexcept { return (value & kRButton) != 0; }
    constexpr bool isDoubleClick() const noexcept { return (value & kDoubleClick) != 0; }
    constexpr int32_t operator()() const noexcept { return value; }
    constexpr int32_t operator&(int32_t mask) const noexcept { return value & mask; }
    constexpr int32_t operator|(int32_t mask) const noexcept { return value | mask; }
    constexpr bool operator==(const CButtonState&) const noexcept = default;

private:
    int32_t value;
};

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis
{
    kMouseWheelAxisX = 0,
    kMouseWheelAxisY
};

// Keys without a character. The platform fills VstKeyCode::virt with one of these, or 0 for a key
// that produces a character (then VstKeyCode::character holds the Unicode code point).
enum VirtualKey : unsigned char
{
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_CLEAR,
    VKEY_RETURN,
    VKEY_PAUSE,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_NEXT,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_SELECT,
    VKEY_PRINT,
    VKEY_ENTER,
    VKEY_SNAPSHOT,
    VKEY_INSERT,
    VKEY_DELETE,
    VKEY_HELP,
};

enum KeyModifier : unsigned char
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2, // Ctrl on Linux and Windows
    MODIFIER_CONTROL = 1 << 3, // the Ctrl key on macOS
};

struct VstKeyCode
{
    int32_t character{0}; // Unicode code point, 0 when virt is set
    unsigned char virt{0};
    unsigned char modifier{0};
};

} // namespace VSTGUI
