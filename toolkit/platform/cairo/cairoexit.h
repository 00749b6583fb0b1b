// Cairo and fontconfig keep font caches for the life of the process. A program (a tool, a test
// binary) calls this once at exit, after every toolkit object is gone, so that leak checkers see a
// clean heap. A plug-in never calls it: the host process shares these libraries.
#pragma once

namespace VSTGUI
{

void releaseFontCachesAtExit() noexcept;

} // namespace VSTGUI
