/*
 * Checks standard error with isatty, and at scope end frees cairo's and fontconfig's process-wide
 * caches.
 */
#include "toolplatform.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <unistd.h>

namespace vst3host::tool
{

bool errorIsTerminal() noexcept
{
    return isatty(STDERR_FILENO) != 0;
}

ProcessScope::ProcessScope() = default;

ProcessScope::~ProcessScope()
{
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace vst3host::tool
