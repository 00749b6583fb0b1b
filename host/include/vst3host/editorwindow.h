#pragma once

#if !defined(_WIN32)
#include "runloop.h"
#endif

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vst3host
{

class Plugin;

// A plug-in's editor in a top-level window, the way a host of the platform shows it. On Linux the
// controller's "editor" view gets an IPlugFrame that also offers the host's run loop (IRunLoop) and is
// attached to an X11 window as "X11EmbedWindowID" on the display named by DISPLAY; on Windows it is attached
// to a Win32 window as "HWND", and the window's thread serves its messages. Everything runs on the thread
// that creates the window and calls run().
//
// The window follows the view's resize requests in the order iplugview.h documents: resizeView(new), getSize
// (the view's current size; when it already equals the request, nothing happens), the window resized, then
// onSize(new) unless the view has taken that size meanwhile.
//
// A view that offers IPlugViewContentScaleSupport is told the content scale before its size is asked (or,
// attached first, right after it is attached): on Windows the DPI scale of the window's monitor (the process
// is per-monitor DPI aware) unless `contentScale` says otherwise, and again whenever the window moves to a
// monitor of another DPI; on Linux, where X11 has no common setting, only a `contentScale` given.
class EditorWindow
{
public:
    // The order of the host's first calls: most hosts hand the view its frame before attaching it, some
    // after.
    enum class FrameOrder
    {
        kFrameFirst,
        kAttachFirst
    };

    // When the window learns its size. kSizeFirst as the SDK's editorhost and most hosts do: the content
    // scale, getSize, a window of that size, then the frame and attached. kAttachFirst as some Linux hosts
    // do: a 1 x 1 window, the frame and attached, then the content scale, and the window takes the size the
    // view asks for or reports.
    enum class SizeOrder
    {
        kSizeFirst,
        kAttachFirst
    };

    // Throws HostError when there is no display, the controller has no editor, or the editor does not take
    // the platform's windows.
    explicit EditorWindow(Plugin& plugin, const std::string& title = "vst3host",
                          FrameOrder order = FrameOrder::kFrameFirst,
                          std::optional<double> contentScale = std::nullopt,
                          SizeOrder sizeOrder = SizeOrder::kSizeFirst);
    // Removes the view from the window, releases it and destroys the window.
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    Steinberg::IPlugView& view() const noexcept;
#if !defined(_WIN32)
    RunLoop& runLoop() const noexcept;
#endif

    // Serves the editor's descriptors and timers (Linux) or the thread's messages (Windows) and this window's
    // own events until `done` answers true, the user closes the window or `limit` passes. Answers whether the
    // window is still open.
    bool run(std::chrono::milliseconds limit, const std::function<bool()>& done = {});
    bool isClosed() const noexcept;

    // The view's size as it reports it, and the window's size on the server.
    Steinberg::ViewRect viewSize() const;
    Steinberg::ViewRect windowSize() const;
    // Calls of IPlugFrame::resizeView so far.
    int resizeRequests() const noexcept;
    // Tells the view a new content scale, as a host does when the user zooms or the window changes monitors.
    // False when the view does not take one.
    bool setContentScale(double factor);
    // The parameter of the control at (x, y) of the view, as a host asks the view's IParameterFinder for the
    // one under the mouse; nothing when the view does not offer the interface or finds none there.
    std::optional<Steinberg::Vst::ParamID> parameterAt(int x, int y) const;
    // The top-level window (an X11 Window, an HWND), for tools that send it events or read it back.
    std::uintptr_t windowId() const noexcept;

    // Writes what the window shows now as a PNG; a window larger than the screen gives the part on it.
    void screenshot(const std::filesystem::path& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace vst3host
