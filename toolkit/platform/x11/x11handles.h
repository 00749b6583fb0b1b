#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>
#include <utility>

namespace VSTGUI::X11
{

// Owning handles for the Xlib objects of the X11 platform (cairo's are in platform/cairo/cairohandles.h);
// each releases its object exactly once.

struct DisplayCloser
{
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// Memory that Xlib allocated for an answer (a property's data, a list of windows).
struct XFreeDeleter
{
    void operator()(void* memory) const noexcept { XFree(memory); }
};
template <class T>
using XFreeHandle = std::unique_ptr<T, XFreeDeleter>;

// A graphics context; the display must outlive the handle.
class GCHandle
{
public:
    GCHandle() noexcept = default;
    GCHandle(Display* owner, GC context) noexcept : display(owner), gc(context) {}
    GCHandle(const GCHandle&) = delete;
    GCHandle& operator=(const GCHandle&) = delete;
    GCHandle& operator=(GCHandle&& other) noexcept
    {
        std::swap(display, other.display);
        std::swap(gc, other.gc);
        return *this;
    }
    ~GCHandle()
    {
        if (gc != nullptr)
            XFreeGC(display, gc);
    }

    GC get() const noexcept { return gc; }

private:
    Display* display = nullptr;
    GC gc = nullptr;
};

// An XImage header over pixels it does not own: destroying it frees the header only.
struct BorrowedImageDestroyer
{
    void operator()(XImage* image) const noexcept
    {
        image->data = nullptr;
        XDestroyImage(image);
    }
};
using BorrowedImageHandle = std::unique_ptr<XImage, BorrowedImageDestroyer>;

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
