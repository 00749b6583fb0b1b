#pragma once

#include <X11/Xlib.h>

namespace VSTGUI::X11
{

// Catches the X errors of one connection for as long as it lives. Xlib's default handler ends the process on
// any error, and errors are normal here: the host may destroy its window, and with it ours, before we
// destroy ours. Errors on other connections (the host's) still go to the handler that was installed before.
class ErrorTrap
{
public:
    explicit ErrorTrap(Display* display);
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ~ErrorTrap();

    // Answers whether an error arrived since the last call (call XSync first to wait for pending errors).
    bool takeError() noexcept;

private:
    Display* display;
};

} // namespace VSTGUI::X11
