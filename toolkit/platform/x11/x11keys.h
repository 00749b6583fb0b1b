// Translation of X11 key and pointer state into the toolkit's key codes and button/modifier flags.
#pragma once

#include "events.h"

#include <X11/X.h>
#include <optional>

namespace VSTGUI::X11
{

// The key code for a keysym (as XLookupString answers it, shift level applied) and the event's modifier
// state. Keys with a character answer the Unicode code point; keys without one the virtual key. Empty for
// keys the toolkit has no use for (modifier keys alone, function keys, dead keys).
std::optional<VstKeyCode> keyCodeFromKeysym(KeySym keysym, unsigned int state) noexcept;

// The toolkit modifier flags (kShift, kControl, kAlt) of an X event state.
CButtonState modifiersFromState(unsigned int state) noexcept;

// The buttons held (kLButton, kMButton, kRButton) and the modifiers of an X event state.
CButtonState buttonsFromState(unsigned int state) noexcept;

// The toolkit flag of X pointer button 1 to 3; 0 for others (4 to 7 are the wheel).
int32_t buttonFlag(unsigned int xButton) noexcept;

} // namespace VSTGUI::X11
