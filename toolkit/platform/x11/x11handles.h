#pragma once

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <memory>

namespace VSTGUI::X11
{

// Owning handles for the Xlib and cairo objects of the X11 platform; each releases its object exactly once.

struct DisplayCloser
{
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

struct CairoSurfaceDestroyer
{
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
using CairoSurfaceHandle = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroyer>;

// A window this process created; destroying the handle destroys the window on the server. The display must
// outlive the handle.
class WindowHandle
{
public:
    WindowHandle() noexcept = default;
    WindowHandle(Display* owner, Window window) noexcept : display(owner), id(window) {}
    WindowHandle(WindowHandle&& other) noexcept : display(other.display), id(other.id) { other.id = 0; }
    WindowHandle& operator=(WindowHandle&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            display = other.display;
            id = other.id;
            other.id = 0;
        }
        return *this;
    }
    WindowHandle(const WindowHandle&) = delete;
    WindowHandle& operator=(const WindowHandle&) = delete;
    ~WindowHandle() { reset(); }

    Window get() const noexcept { return id; }
    explicit operator bool() const noexcept { return id != 0; }

    void reset() noexcept
    {
        if (id != 0)
            XDestroyWindow(display, id);
        id = 0;
    }

private:
    Display* display = nullptr;
    Window id = 0;
};

} // namespace VSTGUI::X11
