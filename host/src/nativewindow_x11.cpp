// The editor window of a Linux host: a top-level X11 window on the display that DISPLAY names, into which the
// plug-in's view embeds its own ("X11EmbedWindowID"). The host's run loop serves the view's descriptors and
// timers and, through the connection's descriptor, this window's events.
#include "nativewindow.h"
#include "refcounted.h"

#include "vst3host/error.h"
#include "vst3host/runloop.h"

#include <pluginterfaces/gui/iplugview.h>

#include <cairo.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vst3host
{

using namespace Steinberg;

namespace
{

// Calls `onEvent` when the host's own X connection has something to read.
class DescriptorHandler final : public RefCounted<Linux::IEventHandler>
{
public:
    // onEvent runs on the thread that serves the run loop.
    explicit DescriptorHandler(std::function<void()> callback) : onEvent(std::move(callback)) {}

    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { onEvent(); }

private:
    std::function<void()> onEvent;
};

struct DisplayCloser
{
    // The display member is declared before the loop and the handler, so it is destroyed after
    // both, once the destructor body has run.
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};

// A channel of a TrueColor pixel, scaled to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask) noexcept
{
    // A zero mask gives 0. Red 0xff0000 shifts by 16 to a maximum of 255 and keeps the byte as it
    // is; the 16-bit green 0x07e0 has a maximum of 63, so a value of 63 becomes 255.
    if (mask == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long maximum = mask >> std::countr_zero(mask);
    return static_cast<std::uint32_t>(value * 255 / maximum);
}

class X11Window final : public NativeWindow
{
public:
    explicit X11Window(Listener& events) : listener(events)
    {
        // nullptr means the display that DISPLAY names.
        display.reset(XOpenDisplay(nullptr));
        if (!display)
            throw HostError("cannot open the X display (is DISPLAY set?)");
    }

    ~X11Window() override
    {
        // window is 0 until create runs, in which case no handler was registered and there is
        // nothing to destroy.
        if (window == 0)
            return;
        // Unregistering first stops the run loop from calling serveDisplay on an object that is
        // going away.
        loop->unregisterEventHandler(displayEvents);
        XDestroyWindow(display.get(), window);
        // XSync makes sure the destroy request has been sent before the display closes.
        XSync(display.get(), False);
    }

    const char* platformType() const noexcept override { return kPlatformTypeX11EmbedWindowID; }

    void create(const std::string& title, int width, int height) override
    {
        Display* const connection = display.get();
        const int screen = DefaultScreen(connection);
        window = XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     BlackPixel(connection, screen), BlackPixel(connection, screen));
        XStoreName(connection, window, title.c_str());
        // With WM_DELETE_WINDOW registered, the window manager's close button sends a
        // ClientMessage, which serveDisplay turns into closed, instead of the connection being
        // killed.
        deleteWindow = XInternAtom(connection, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(connection, window, &deleteWindow, 1);
        // StructureNotifyMask selects the ConfigureNotify and DestroyNotify events that
        // serveDisplay handles.
        XSelectInput(connection, window, StructureNotifyMask);
        XMapWindow(connection, window);
        // XSync makes sure the window exists on the server before its ID is handed to the plug-in.
        XSync(connection, False);

        // The handler captures this; the destructor unregisters it before the object goes.
        displayEvents = owned(new DescriptorHandler([this] { serveDisplay(); }));
        // ConnectionNumber is the connection's socket descriptor, which becomes readable when the
        // server sends events.
        loop->registerEventHandler(displayEvents, ConnectionNumber(connection));
    }

    std::uintptr_t handle() const noexcept override { return window; }

    void setClientSize(int width, int height) override
    {
        XResizeWindow(display.get(), window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display.get(), False);
    }

    Size clientSize() const override
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display.get(), window, &attributes) == 0)
            return {};
        return {attributes.width, attributes.height};
    }

    // X11 has no common setting.
    std::optional<double> systemScale() const override { return std::nullopt; }

    void serve(std::chrono::milliseconds limit, const std::function<bool()>& stop) override
    {
        loop->runUntil(
            [&]
            {
                // Xlib may already hold events read along with a reply; the descriptor would not signal them.
                serveDisplay();
                return closed || stop();
            },
            limit);
    }

    bool isClosed() const noexcept override { return closed; }

    tresult queryFrameInterface(const TUID queried, void** obj) override
    {
        // Only IRunLoop is answered, by the loop itself; any other ID gets kNoInterface.
        if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
            return loop->queryInterface(queried, obj);
        *obj = nullptr;
        return kNoInterface;
    }

    RunLoop& runLoop() const noexcept override { return *loop; }

    void screenshot(const std::filesystem::path& path) const override
    {
        Display* const connection = display.get();
        // XSync sends this connection's pending requests and waits for the server before anything
        // is read back.
        XSync(connection, False);
        // The server keeps no pixels of a window beyond the screen's edge, and reading them fails: the
        // picture is the part of the window on the screen.
        const auto [windowWidth, windowHeight] = clientSize();
        XWindowAttributes root{};
        int left = 0;
        int top = 0;
        Window child = 0;
        if (XGetWindowAttributes(connection, DefaultRootWindow(connection), &root) == 0 ||
            XTranslateCoordinates(connection, window, DefaultRootWindow(connection), 0, 0, &left, &top,
                                  &child) == 0)
            throw HostError("cannot find the editor window on the screen");
        // With an 800 x 600 window at (-100, 50) on a 1920 x 1080 root: fromX is 100, fromY is 0,
        // width is min(800, 2020) - 100 = 700 and height is min(600, 1030) = 600.
        const int fromX = std::max(0, -left);
        const int fromY = std::max(0, -top);
        const int width = std::min(windowWidth, root.width - left) - fromX;
        const int height = std::min(windowHeight, root.height - top) - fromY;
        if (width <= 0 || height <= 0)
            throw HostError("the editor window shows nothing on the screen");
        XImage* image = XGetImage(connection, window, fromX, fromY, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image)
            throw HostError("cannot read the editor window back");
        // RGB24 keeps each pixel as a native-endian 32-bit word 0x00RRGGBB, so the word built
        // below is copied in as a whole.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* pixels = cairo_image_surface_get_data(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // XGetPixel decodes each pixel whatever the image's depth and byte order, and the
                // masks then place its channels.
                const unsigned long pixel = XGetPixel(image, x, y);
                const std::uint32_t rgb = channel(pixel, image->red_mask) << 16 |
                                          channel(pixel, image->green_mask) << 8 |
                                          channel(pixel, image->blue_mask);
                std::memcpy(pixels + y * stride + x * 4, &rgb, sizeof rgb);
            }
        XDestroyImage(image);
        // Cairo must be told when its pixel data has been written directly.
        cairo_surface_mark_dirty(surface);
        const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            throw HostError("cannot write " + path.string());
    }

private:
    void serveDisplay()
    {
        // XPending flushes and reads whatever has arrived, without blocking, so the loop empties
        // the queue and returns.
        while (XPending(display.get()) > 0)
        {
            XEvent event;
            XNextEvent(display.get(), &event);
            if (event.type == ClientMessage && event.xclient.window == window &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                closed = true;
            else if (event.type == ConfigureNotify && event.xconfigure.window == window)
                listener.userResized(event.xconfigure.width, event.xconfigure.height);
            else if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                closed = true;
        }
    }

    Listener& listener;
    std::unique_ptr<Display, DisplayCloser> display;
    Window window = 0;
    Atom deleteWindow = 0;
    // The run loop is made with the object, so runLoop and queryFrameInterface work even before
    // create.
    IPtr<RunLoop> loop = owned(new RunLoop);
    IPtr<DescriptorHandler> displayEvents;
    bool closed = false;
};

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::connect(Listener& listener)
{
    return std::make_unique<X11Window>(listener);
}

} // namespace vst3host
