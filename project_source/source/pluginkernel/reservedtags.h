// Control tags from 0x20000 up belong to the framework, not to a kernel's own parameters: a kernel's
// parameter ids lie below them. The shell adds the host's bypass parameter under the first; the GUI
// controller gives the others their behaviour in the editor. A kernel may register a parameter under
// SCALE_GUI_SIZE, so that the editor's size travels in the saved state.
#pragma once

#include <cstdint>

enum ReservedControlTag : int32_t
{
    HOST_BYPASS = 0x20000,       // the host's bypass, a parameter of the shell's own
    XY_TRACKPAD = 0x20001,       // an XY pad, bound under its X-axis and Y-axis tags instead
    VECTOR_JOYSTICK = 0x20002,   // no behaviour of its own
    PRESET_NAME = 0x20003,       // no behaviour of its own
    WRITE_PRESET_FILE = 0x20004, // writes a preset file; the control snaps back to 0
    SCALE_GUI_SIZE = 0x20005,    // the GUI scale: one of the six sizes of scaletable.h
};

inline constexpr uint32_t kFirstReservedControlTag = HOST_BYPASS;
inline constexpr uint32_t kLastReservedControlTag = SCALE_GUI_SIZE;

// isReservedControlTag takes the range for the set: no tag may be left out between the first and the last.
static_assert(XY_TRACKPAD == HOST_BYPASS + 1 && VECTOR_JOYSTICK == XY_TRACKPAD + 1 &&
              PRESET_NAME == VECTOR_JOYSTICK + 1 && WRITE_PRESET_FILE == PRESET_NAME + 1 &&
              SCALE_GUI_SIZE == WRITE_PRESET_FILE + 1);

constexpr bool isReservedControlTag(uint32_t id) noexcept
{
    return id >= kFirstReservedControlTag && id <= kLastReservedControlTag;
}

// A host parameter of the shell's own that the editor shows, far above the kernel's ids and the reserved
// tags.
enum HostControlTag : int32_t
{
    PRESET_LIST = 0x70727374, // 'prst': the program-change parameter of the kernel's presets, when it has any
};
