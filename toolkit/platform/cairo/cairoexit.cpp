/*
 * Frees cairo's static data first, then shuts fontconfig down.
 */
#include "cairoexit.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace VSTGUI
{

void releaseFontCachesAtExit() noexcept
{
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace VSTGUI
