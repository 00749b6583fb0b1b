// The platform's half of the host's editor window: a top-level window whose client area a plug-in's view
// fills, its events, and the loop that serves them. The VST 3 half (EditorWindow) drives it and hears from it
// through its Listener; both live on the thread that made them.
#pragma once

#include <pluginterfaces/base/funknown.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vst3host
{

#if !defined(_WIN32)
class RunLoop;
#endif

class NativeWindow
{
public:
    class Listener
    {
    public:
        // The user or the window manager gave the client area a new size; the window's own setClientSize
        // does not call it.
        virtual void userResized(int width, int height) = 0;
        // The window moved to a monitor of another system content scale. Answers whether the scale was taken.
        virtual bool systemScaleChanged(double factor) = 0;

    protected:
        ~Listener() = default;
    };

    // Connects to the window system (Linux: the X display that DISPLAY names) without making a window yet.
    // Throws HostError when there is none.
    static std::unique_ptr<NativeWindow> connect(Listener& listener);

    // Destroys the window, if one was made.
    virtual ~NativeWindow() = default;

    // The VST 3 platform type the window is attached as ("X11EmbedWindowID", "HWND").
    virtual const char* platformType() const noexcept = 0;
    // Makes the window with a client area of width x height (1 x 1 at least) and shows it. Throws HostError.
    virtual void create(const std::string& title, int width, int height) = 0;
    // The window as the platform type names it (an X11 Window, an HWND).
    virtual std::uintptr_t handle() const noexcept = 0;

    struct Size
    {
        int width = 0;
        int height = 0;
    };
    virtual void setClientSize(int width, int height) = 0;
    // 0 x 0 when the window system cannot tell.
    virtual Size clientSize() const = 0;
    // The content scale the system gives the window's monitor (before create, the monitor the window will
    // open on), where the platform has such a setting.
    virtual std::optional<double> systemScale() const = 0;

    // Serves the window's events and what the platform's event loop carries besides (the run loop's
    // descriptors and timers, the thread's messages) until `stop` answers true, the window is closed or
    // `limit` passes.
    virtual void serve(std::chrono::milliseconds limit, const std::function<bool()>& stop) = 0;
    virtual bool isClosed() const noexcept = 0;

    // What the platform's hosts offer through the frame they give a view besides IPlugFrame (Linux: the run
    // loop); kNoInterface for anything else.
    virtual Steinberg::tresult queryFrameInterface(const Steinberg::TUID queried, void** obj) = 0;
#if !defined(_WIN32)
    virtual RunLoop& runLoop() const noexcept = 0;
#endif

    // Writes what the window shows now as a PNG: the part of it on the screen. Throws HostError.
    virtual void screenshot(const std::filesystem::path& path) const = 0;
};

} // namespace vst3host
