// On Linux a shared object has no named resources: the UI description is linked in as read-only bytes and
// registered with the toolkit under its resource name, which lookups then find ignoring case.
#include "embeddedresources.h"

#include "cresource.h"

#include <cstdint>
#include <span>

#ifndef VORNIK_UIDESC_PATH
#error "VORNIK_UIDESC_PATH names the composed UI description to embed"
#endif

// The bytes of the file, between two hidden symbols of this module.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl vornikUiDescriptionBegin\n"
    ".hidden vornikUiDescriptionBegin\n"
    "vornikUiDescriptionBegin:\n"
    ".incbin \"" VORNIK_UIDESC_PATH "\"\n"
    ".globl vornikUiDescriptionEnd\n"
    ".hidden vornikUiDescriptionEnd\n"
    "vornikUiDescriptionEnd:\n"
    ".previous\n");

extern "C" const std::uint8_t vornikUiDescriptionBegin[];
extern "C" const std::uint8_t vornikUiDescriptionEnd[];

namespace Steinberg::Vst::Tessel
{

void registerEmbeddedResources()
{
    VSTGUI::registerResource("PluginGUI.uidesc",
                             std::span<const std::uint8_t>(vornikUiDescriptionBegin, vornikUiDescriptionEnd));
}

} // namespace Steinberg::Vst::Tessel
