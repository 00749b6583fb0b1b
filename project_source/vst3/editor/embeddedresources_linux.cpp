// On Linux a shared object has no named resources: the UI description and its images are linked in as
// read-only bytes and registered with the toolkit under their resource names, which lookups then find
// ignoring case. The bytes stay in the module's read-only pages, which the system reads in only when an
// image is first decoded.
#include "embeddedresources.h"

#include "cresource.h"

#include <cstdint>
#include <span>

// The bytes of each file between two hidden symbols of this module (moduleresources.inc lists the files).
#define VORNIK_RESOURCE(index, name, path)                                                                   \
    asm(".section .rodata\n"                                                                                 \
        ".balign 16\n"                                                                                       \
        ".globl vornikResource" #index "Begin\n"                                                             \
        ".hidden vornikResource" #index "Begin\n"                                                            \
        "vornikResource" #index "Begin:\n"                                                                   \
        ".incbin \"" path "\"\n"                                                                             \
        ".globl vornikResource" #index "End\n"                                                               \
        ".hidden vornikResource" #index "End\n"                                                              \
        "vornikResource" #index "End:\n"                                                                     \
        ".previous\n");                                                                                      \
    extern "C" const std::uint8_t vornikResource##index##Begin[];                                            \
    extern "C" const std::uint8_t vornikResource##index##End[];
#include "moduleresources.inc"
#undef VORNIK_RESOURCE

namespace Steinberg::Vst::Tessel
{

void registerEmbeddedResources()
{
#define VORNIK_RESOURCE(index, name, path)                                                                   \
    VSTGUI::registerResource(                                                                                \
        name, std::span<const std::uint8_t>(vornikResource##index##Begin, vornikResource##index##End));
#include "moduleresources.inc"
#undef VORNIK_RESOURCE
}

} // namespace Steinberg::Vst::Tessel
