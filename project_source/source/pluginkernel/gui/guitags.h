// The framework's reserved control tags, above every parameter id a kernel registers.
#pragma once

#include <cstdint>

namespace VSTGUI
{

enum GuiControlTag : int32_t
{
    XY_TRACKPAD = 0x20001,       // an XY pad, bound under its X-axis and Y-axis tags instead
    VECTOR_JOYSTICK = 0x20002,   // no behaviour of its own
    PRESET_NAME = 0x20003,       // no behaviour of its own
    WRITE_PRESET_FILE = 0x20004, // writes a preset file; the control snaps back to 0
    SCALE_GUI_SIZE = 0x20005,    // the GUI scale: one of the six sizes of scaletable.h
};

} // namespace VSTGUI
