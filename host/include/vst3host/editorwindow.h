#pragma once

#include "runloop.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vst3host
{

class Plugin;

// A plug-in's editor in a top-level X11 window, the way a Linux host shows it: the controller's "editor"
// view gets an IPlugFrame that also offers the host's run loop (IRunLoop), is attached to the window as
// "X11EmbedWindowID", and the window follows the view's resize requests. Everything runs on the thread that
// creates the window and calls run(); the X display is the one named by DISPLAY.
class EditorWindow
{
public:
    // Throws HostError when there is no display, the controller has no editor, or the editor does not take
    // X11 windows.
    explicit EditorWindow(Plugin& plugin, const std::string& title = "vst3host");
    // Removes the view from the window, releases it and destroys the window.
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    Steinberg::IPlugView& view() const noexcept;
    RunLoop& runLoop() const noexcept;

    // Serves the editor's descriptors and timers and this window's own events until `done` answers true, the
    // user closes the window or `limit` passes. Answers whether the window is still open.
    bool run(std::chrono::milliseconds limit, const std::function<bool()>& done = {});
    bool isClosed() const noexcept;

    // The view's size as it reports it, and the window's size on the server.
    Steinberg::ViewRect viewSize() const;
    Steinberg::ViewRect windowSize() const;
    // Calls of IPlugFrame::resizeView so far.
    int resizeRequests() const noexcept;
    // The top-level window, for tools that send it events (xdotool) or read it back.
    unsigned long windowId() const noexcept;

    // Writes what the window shows now as a PNG.
    void screenshot(const std::filesystem::path& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace vst3host
