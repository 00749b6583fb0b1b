#include "x11frame.h"

#include "cairodrawcontext.h"
#include "platform/backbufferedframe.h"
#include "x11errortrap.h"
#include "x11handles.h"
#include "x11keys.h"
#include "xembed.h"

#include <X11/Xutil.h>
#include <bit>
#include <cairo-xlib.h>
#include <cstdint>
#include <functional>
#include <sys/eventfd.h>
#include <unistd.h>

namespace VSTGUI::X11
{

namespace
{

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask |
                            LeaveWindowMask;

// Two presses of one button count as a double click within this time and distance.
constexpr Time kDoubleClickMs = 400;
constexpr int kDoubleClickPixels = 4;

Bool anyEvent(Display*, XEvent*, XPointer) noexcept
{
    return True;
}

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// Whether the window's pixels are 32-bit words with red, green and blue in bytes 2, 1 and 0 and no alpha,
// as in cairo's RGB24 images (the TrueColor visual of depth 24 that X servers use by default). A depth-32
// window has alpha, which cairo-xlib fills in.
bool holdsCairoPixels(const Visual& visual, int depth) noexcept
{
    return visual.c_class == TrueColor && depth == 24 && visual.red_mask == 0xff0000 &&
           visual.green_mask == 0x00ff00 && visual.blue_mask == 0x0000ff;
}

// An eventfd the run loop watches beside the X connection: signalling it makes the run loop call back even
// when the connection's descriptor has nothing left to read.
class WakeUp final : public IPlatformRunLoop::IEventHandler
{
public:
    explicit WakeUp(std::function<void()> onWakeUp)
        : callback(std::move(onWakeUp)), descriptor(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
    }
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;
    ~WakeUp()
    {
        if (descriptor >= 0)
            close(descriptor);
    }

    int fd() const noexcept { return descriptor; }

    void signal() noexcept
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(descriptor, &one, sizeof one);
    }

    void onEvent() override
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto got = read(descriptor, &count, sizeof count);
        callback();
    }

private:
    std::function<void()> callback;
    int descriptor;
};

// Draws into a back buffer that is an image in our memory: views are rasterised exactly as on the offscreen
// platform, and no glyph or picture caches are kept on the server.
class Frame final : public BackBufferedFrame, private IPlatformRunLoop::IEventHandler
{
public:
    Frame(IPlatformFrameCallback* frameCallback, DisplayHandle connection, const CRect& frameSize,
          IPlatformRunLoop* loop) noexcept
        : BackBufferedFrame(frameCallback, frameSize), display(std::move(connection)), errors(display.get()),
          runLoop(loop), xembedAtom(XInternAtom(display.get(), "_XEMBED", False))
    {
    }

    ~Frame() noexcept override
    {
        if (servedByRunLoop)
            runLoop->unregisterEventHandler(this);
        if (wakeUpServed)
            runLoop->unregisterEventHandler(&wakeUp);
        backBuffer = {};
        windowSurface = {};
        gc = {};
        window.reset();
        XSync(display.get(), False);
    }

    // Creates and maps the window; false when the server refused (a parent that is not a window).
    bool open(Window parent)
    {
        XWindowAttributes parentAttributes{};
        if (XGetWindowAttributes(display.get(), parent, &parentAttributes) == 0 || errors.takeError())
            return false;
        visual = parentAttributes.visual;

        // No background: the server never clears exposed areas, so what we drew stays until we redraw it.
        XSetWindowAttributes attributes{};
        attributes.event_mask = kEventMask;
        attributes.background_pixmap = None;
        attributes.border_pixel = 0;
        const CRect size = getSize();
        const auto id =
            XCreateWindow(display.get(), parent, static_cast<int>(size.left), static_cast<int>(size.top),
                          static_cast<unsigned>(windowWidth()), static_cast<unsigned>(windowHeight()), 0,
                          parentAttributes.depth, InputOutput, visual,
                          CWEventMask | CWBackPixmap | CWBorderPixel, &attributes);
        window = WindowHandle(display.get(), id);
        setXEmbedInfo(display.get(), id, {kXEmbedVersion, kXEmbedMapped});
        XMapWindow(display.get(), id);
        XSync(display.get(), False);
        if (errors.takeError())
            return false;

        gc = GCHandle(display.get(), XCreateGC(display.get(), id, 0, nullptr));
        if (!holdsCairoPixels(*visual, parentAttributes.depth))
        {
            windowSurface = Cairo::Surface(
                cairo_xlib_surface_create(display.get(), id, visual, windowWidth(), windowHeight()));
        }
        servedByRunLoop = runLoop->registerEventHandler(ConnectionNumber(display.get()), this);
        wakeUpServed = wakeUp.fd() >= 0 && runLoop->registerEventHandler(wakeUp.fd(), &wakeUp);
        wakeUpIfQueued();
        return servedByRunLoop && wakeUpServed;
    }

    PlatformType getPlatformType() const noexcept override { return PlatformType::kX11EmbedWindowID; }

    void* getPlatformRepresentation() const noexcept override
    {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.get()));
    }

    void invalidRect(const CRect& rect) override { pending.unite(rect); }

    void redrawInvalidRegions() override
    {
        if (drawPending())
            wakeUpIfQueued();
    }

    void setKeyboardFocus(bool wanted) override
    {
        if (wanted)
            takeFocus();
        wakeUpIfQueued();
    }

private:
    void onEvent() override { serveQueuedEvents(); }

    // Dispatches every event the connection has, then draws what they invalidated. Drawing and flushing may
    // read more events into the queue without the descriptor becoming readable again, hence the outer loop.
    void serveQueuedEvents()
    {
        if (dispatching)
            return;
        const auto guard = lifeGuard();
        dispatching = true;
        do
        {
            // XPending counts events that Xlib swallows on the way out (extension events nobody selected),
            // and XNextEvent would then block until the next real event; XCheckIfEvent never blocks.
            XEvent event{};
            while (XEventsQueued(display.get(), QueuedAfterReading) > 0 &&
                   XCheckIfEvent(display.get(), &event, anyEvent, nullptr))
            {
                dispatch(event);
                // A callback may have closed the frame, which deleted this object.
                if (!guard.frameAlive())
                    return;
            }
            if (!drawPending())
                return;
            XFlush(display.get());
        } while (XEventsQueued(display.get(), QueuedAlready) > 0);
        dispatching = false;
    }

    // Any X call that flushes or waits for a reply also reads whatever events have arrived into the client's
    // queue, and then the connection's descriptor stays unreadable although events wait. Calls made outside
    // the run loop's handler therefore end here: when events wait, the wake-up descriptor makes the run loop
    // call us to serve them.
    void wakeUpIfQueued() noexcept
    {
        XFlush(display.get());
        if (!dispatching && XEventsQueued(display.get(), QueuedAfterReading) > 0)
            wakeUp.signal();
    }

    void dispatch(XEvent& event)
    {
        switch (event.type)
        {
        case Expose:
            pending.unite(CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                event.xexpose.y + event.xexpose.height));
            break;
        case ButtonPress:
            onButtonPress(event.xbutton);
            break;
        case ButtonRelease:
            if (const auto flag = buttonFlag(event.xbutton.button); flag != 0)
                frameCallback().platformOnMouseUp(pointOf(event.xbutton),
                                                  flag | modifiersFromState(event.xbutton.state)());
            break;
        case MotionNotify:
            skipToLatestMove(event);
            frameCallback().platformOnMouseMoved(CPoint(event.xmotion.x, event.xmotion.y),
                                                 buttonsFromState(event.xmotion.state));
            break;
        case LeaveNotify:
            frameCallback().platformOnMouseExited(CPoint(event.xcrossing.x, event.xcrossing.y),
                                                  buttonsFromState(event.xcrossing.state));
            break;
        case KeyPress:
        case KeyRelease:
            onKey(event.xkey);
            break;
        case FocusIn:
        case FocusOut:
            if (event.xfocus.detail != NotifyPointer)
                frameCallback().platformOnFocusChanged(event.type == FocusIn);
            break;
        case ClientMessage:
            onClientMessage(event.xclient);
            break;
        case ConfigureNotify:
            if (event.xconfigure.window == window.get())
                onConfigure(event.xconfigure);
            break;
        default:
            break;
        }
    }

    // Of consecutive queued moves only the latest matters; a move behind another event is kept so that
    // presses, releases and moves stay in order.
    void skipToLatestMove(XEvent& event)
    {
        while (XEventsQueued(display.get(), QueuedAlready) > 0)
        {
            XEvent next{};
            XPeekEvent(display.get(), &next);
            if (next.type != MotionNotify || next.xmotion.window != window.get())
                break;
            XNextEvent(display.get(), &event);
        }
    }

    static CPoint pointOf(const XButtonEvent& event) noexcept { return CPoint(event.x, event.y); }

    void onButtonPress(const XButtonEvent& event)
    {
        const auto where = pointOf(event);
        // Buttons 4 and 5 are the vertical wheel (up, down), 6 and 7 the horizontal one (left, right).
        if (event.button >= 4 && event.button <= 7)
        {
            const auto axis = event.button <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
            const float distance = (event.button == 4 || event.button == 7) ? 1.f : -1.f;
            frameCallback().platformOnMouseWheel(where, axis, distance, buttonsFromState(event.state));
            return;
        }
        const auto flag = buttonFlag(event.button);
        if (flag == 0)
            return;
        takeFocus();
        const bool doubleClick = event.button == lastPressButton &&
                                 event.time - lastPressTime <= kDoubleClickMs &&
                                 std::abs(event.x - lastPressX) <= kDoubleClickPixels &&
                                 std::abs(event.y - lastPressY) <= kDoubleClickPixels;
        // A third press starts a new pair rather than making a second double click.
        lastPressButton = doubleClick ? 0 : event.button;
        lastPressTime = event.time;
        lastPressX = event.x;
        lastPressY = event.y;
        frameCallback().platformOnMouseDown(where, flag | modifiersFromState(event.state)() |
                                                       (doubleClick ? kDoubleClick : 0));
    }

    void onKey(XKeyEvent& event)
    {
        KeySym keysym = NoSymbol;
        XLookupString(&event, nullptr, 0, &keysym, nullptr);
        const auto code = keyCodeFromKeysym(keysym, event.state);
        if (!code)
            return;
        if (event.type == KeyPress)
            frameCallback().platformOnKeyDown(*code);
        else
            frameCallback().platformOnKeyUp(*code);
    }

    void onClientMessage(const XClientMessageEvent& event)
    {
        if (event.message_type != xembedAtom || event.format != 32)
            return;
        if (event.data.l[1] == kXEmbedFocusIn)
            frameCallback().platformOnFocusChanged(true);
        else if (event.data.l[1] == kXEmbedFocusOut)
            frameCallback().platformOnFocusChanged(false);
    }

    void onConfigure(const XConfigureEvent& event)
    {
        if (takeWindowSize(CRect(event.x, event.y, event.x + event.width, event.y + event.height)))
            invalidRect(CRect(0, 0, event.width, event.height));
    }

    // Keyboard focus can only go to a viewable window; asking otherwise is an X error.
    void takeFocus()
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display.get(), window.get(), &attributes) != 0 &&
            attributes.map_state == IsViewable)
            XSetInputFocus(display.get(), window.get(), RevertToParent, CurrentTime);
    }

    // Answers false when drawing closed the frame, which deleted this object.
    bool drawPending()
    {
        const CRect area = pending;
        pending = CRect();
        return paint(area);
    }

    void moveWindow() override
    {
        const CRect size = getSize();
        XMoveResizeWindow(display.get(), window.get(), static_cast<int>(size.left),
                          static_cast<int>(size.top), static_cast<unsigned>(windowWidth()),
                          static_cast<unsigned>(windowHeight()));
        wakeUpIfQueued();
    }

    bool makeBackBuffer(int width, int height) override
    {
        if (!window)
            return false;
        if (!backBuffer)
            backBuffer = Cairo::Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        return true;
    }

    // The surface cairo-xlib converts through follows the window's size.
    void dropBackBuffer() noexcept override
    {
        backBuffer = {};
        if (windowSurface)
            cairo_xlib_surface_set_size(windowSurface.get(), windowWidth(), windowHeight());
    }

    std::unique_ptr<CDrawContext> beginDraw(const CRect& bufferRect) override
    {
        return std::make_unique<CairoDrawContext>(backBuffer.get(), bufferRect);
    }

    // Windows whose pixels are laid out like cairo's RGB24 take the back buffer as it is, with one plain
    // XPutImage; cairo-xlib converts for any other visual.
    void copyToWindow(const CRect& area) override
    {
        const auto x = static_cast<int>(area.left);
        const auto y = static_cast<int>(area.top);
        const auto w = static_cast<unsigned int>(area.getWidth());
        const auto h = static_cast<unsigned int>(area.getHeight());
        if (windowSurface)
        {
            const Cairo::Context cr(cairo_create(windowSurface.get()));
            cairo_set_source_surface(cr.get(), backBuffer.get(), 0, 0);
            cairo_rectangle(cr.get(), x, y, w, h);
            cairo_fill(cr.get());
            cairo_surface_flush(windowSurface.get());
            return;
        }
        BorrowedImageHandle image(
            XCreateImage(display.get(), visual, 24, ZPixmap, 0,
                         reinterpret_cast<char*>(cairo_image_surface_get_data(backBuffer.get())),
                         static_cast<unsigned>(windowWidth()), static_cast<unsigned>(windowHeight()), 32,
                         cairo_image_surface_get_stride(backBuffer.get())));
        if (!image)
            return;
        // cairo stores each pixel as a native-endian 32-bit word; Xlib swaps for the server when needed.
        image->byte_order = kNativeByteOrder;
        XPutImage(display.get(), window.get(), gc.get(), image.get(), x, y, x, y, w, h);
    }

    DisplayHandle display;
    ErrorTrap errors;
    WindowHandle window;
    Visual* visual = nullptr;
    GCHandle gc;
    Cairo::Surface windowSurface;
    Cairo::Surface backBuffer;
    CRect pending;
    SharedPointer<IPlatformRunLoop> runLoop;
    bool servedByRunLoop = false;
    Atom xembedAtom;
    WakeUp wakeUp{[this] { serveQueuedEvents(); }};
    bool wakeUpServed = false;
    bool dispatching = false;
    unsigned int lastPressButton = 0;
    Time lastPressTime = 0;
    int lastPressX = 0;
    int lastPressY = 0;
};

} // namespace

std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size,
                                            Window parent, IPlatformRunLoop* runLoop)
{
    if (callback == nullptr || runLoop == nullptr || parent == 0)
        return nullptr;
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display)
        return nullptr;
    auto frame = std::make_unique<Frame>(callback, std::move(display), size, runLoop);
    if (!frame->open(parent))
        return nullptr;
    return frame;
}

} // namespace VSTGUI::X11
