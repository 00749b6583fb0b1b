// What the tool does differently on each platform.
#pragma once

namespace vst3host::tool
{

// Whether standard error is a terminal, where a progress bar may be drawn.
bool errorIsTerminal() noexcept;

// Held for the life of main(): sets up what the platform needs for the whole process and releases it at
// exit (Linux: cairo's and fontconfig's font caches, released so leak checkers stay quiet about them;
// Windows: the main thread's COM apartment, which image encoding and the editor's window need, and
// per-monitor DPI awareness).
class ProcessScope
{
public:
    ProcessScope();
    ~ProcessScope();
    ProcessScope(const ProcessScope&) = delete;
    ProcessScope& operator=(const ProcessScope&) = delete;
};

} // namespace vst3host::tool
