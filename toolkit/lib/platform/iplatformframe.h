// The window (or image) a CFrame lives in, and the events the platform sends back to the frame.
//
// Threads: everything here runs on the GUI thread. The platform calls IPlatformFrameCallback
// (implemented by CFrame) from its event dispatch (X11: from the run loop's handler for the X
// connection's file descriptor; offscreen: from the test or tool that drives it). CFrame calls
// IPlatformFrame from view code (invalidRect, setSize) and from CFrame::idle (redrawInvalidRegions).
//
// Coordinates: both directions use window pixels, the frame's own coordinates after its zoom
// transform. CFrame maps them to view coordinates with the inverse of its transform.
//
// Life time: CFrame::open creates the platform frame through the factory registered for the platform
// type name (iplatformfactory.h) and owns it; CFrame::close (or the frame's destruction) deletes it.
// After deletion the platform must not call the callback again.
#pragma once

#include "../cdrawcontext.h"
#include "../crect.h"
#include "../events.h"
#include "iplatformrunloop.h"

#include <memory>
#include <string>

namespace VSTGUI
{

enum class PlatformType
{
    kDefaultNative, // "X11EmbedWindowID" on Linux, "HWND" on Windows
    kHWND,
    kX11EmbedWindowID,
    kOffscreen,
};

// Names under which platform frame factories are registered.
inline constexpr const char* kPlatformTypeNameHWND = "HWND";
inline constexpr const char* kPlatformTypeNameX11 = "X11EmbedWindowID";
inline constexpr const char* kPlatformTypeNameOffscreen = "Offscreen";

const char* platformTypeName(PlatformType type) noexcept;

// Extra settings for CFrame::open. A platform may take more by deriving from FrameConfig.
class IPlatformFrameConfig
{
public:
    virtual ~IPlatformFrameConfig() noexcept = default;
};

class FrameConfig : public IPlatformFrameConfig
{
public:
    // The host's run loop (VST 3: Steinberg::Linux::IRunLoop behind an adapter). The X11 platform
    // serves its connection's file descriptor through it; CFrame makes it the current run loop for
    // toolkit timers while the frame is open. May be null for the offscreen platform.
    SharedPointer<IPlatformRunLoop> runLoop;
};

class IPlatformFrameCallback
{
public:
    // Draw the region `updateRect` (window pixels) into `context`; the context's device space is
    // window pixels, its clip may be set to the region. Called by the platform on expose and on
    // redrawInvalidRegions.
    virtual void platformDrawRect(CDrawContext* context, const CRect& updateRect) = 0;

    // Mouse events at `where` (window pixels) with the buttons and modifiers held (CButtonState).
    // Between a handled mouse-down and the release of all buttons the frame keeps sending moves and
    // the up to the view that took the down (capture), so the platform just forwards every event.
    virtual CMouseEventResult platformOnMouseDown(CPoint where, CButtonState buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint where, CButtonState buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint where, CButtonState buttons) = 0;
    virtual CMouseEventResult platformOnMouseExited(CPoint where, CButtonState buttons) = 0;
    // `distance` is in wheel notches, positive for up / right.
    virtual bool platformOnMouseWheel(CPoint where, CMouseWheelAxis axis, float distance,
                                      CButtonState buttons) = 0;

    // Key events; answer true when the key was used. The platform fills VstKeyCode (events.h):
    // a Unicode character or a VirtualKey, and the KeyModifier bits.
    virtual bool platformOnKeyDown(const VstKeyCode& key) = 0;
    virtual bool platformOnKeyUp(const VstKeyCode& key) = 0;

    // The window gained or lost the keyboard focus.
    virtual void platformOnFocusChanged(bool hasFocus) = 0;

protected:
    ~IPlatformFrameCallback() = default;
};

class IPlatformFrame
{
public:
    virtual ~IPlatformFrame() noexcept = default;

    virtual PlatformType getPlatformType() const noexcept = 0;
    // The native handle: the X11 Window id (cast to a pointer), the HWND, or the offscreen image.
    virtual void* getPlatformRepresentation() const noexcept = 0;

    // Size and position of the window inside its parent, in pixels.
    virtual CRect getSize() const = 0;
    virtual bool setSize(const CRect& newSize) = 0;

    // Marks a region (window pixels) for redrawing. The platform collects regions until it draws.
    virtual void invalidRect(const CRect& rect) = 0;
    // Draws the collected regions now through platformDrawRect, when the platform can.
    virtual void redrawInvalidRegions() = 0;

    // A text edit asks for (true) or gives back (false) the keyboard focus of the window.
    virtual void setKeyboardFocus(bool wanted) = 0;
};

} // namespace VSTGUI
