// The Win32 platform's frames: a child window inside the host's window (platform type "HWND", the parent
// being the host's HWND), painted with Direct2D and DirectWrite.
//
// The window draws into a back buffer of its own size (platform/backbufferedframe.h), a WIC bitmap that
// Direct2D renders into in software, and copies the painted area to the screen in one step; it draws in the
// window's pixels whatever the monitor's DPI (the host's content scale or the window's DPI scale goes into
// the frame's zoom). Mouse buttons take the capture until the last one is released; the keyboard focus is
// taken when a view asks for it (a text edit starting to edit) and given back to the parent when it is done.
//
// Threads: everything runs on the thread that opened the frame, the GUI thread: its messages arrive through
// that thread's message loop, which the host runs.
#pragma once

#include "platform/iplatformframe.h"

#include <windows.h>

#include <functional>
#include <memory>

namespace VSTGUI::Win32
{

// What an HWND frame tells beyond IPlatformFrame; CFrame::getPlatformFrame() of an "HWND" frame casts to it.
class IWin32Frame
{
public:
    // The scale of the monitor the window is on (its DPI / 96), as the window's DPI awareness sees it:
    // 1 for a host that is not DPI aware, which Windows scales as a whole.
    virtual double getDpiScale() const noexcept = 0;
    // Called with the new scale when the window moves to a monitor of another DPI (WM_DPICHANGED reached
    // the host's window). Null removes the handler.
    virtual void setDpiChangedHandler(std::function<void(double dpiScale)> handler) = 0;

protected:
    ~IWin32Frame() = default;
};

// Creates a visible child window of `size` inside `parent`, of a window class registered for `module` (the
// module the toolkit is linked into). Null when `parent` is not a window or the window cannot be made.
std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size, HWND parent,
                                            HINSTANCE module);

// The DPI scale of a window (GetDpiForWindow / 96 where Windows has it, 1 before Windows 10).
double dpiScaleOf(HWND window) noexcept;

} // namespace VSTGUI::Win32
