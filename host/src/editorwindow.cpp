#include "vst3host/editorwindow.h"

#include "vst3host/error.h"
#include "vst3host/plugin.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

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

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Calls `onEvent` when the host's own X connection has something to read.
class DescriptorHandler final : public Linux::IEventHandler
{
public:
    explicit DescriptorHandler(std::function<void()> callback) : onEvent(std::move(callback)) {}
    virtual ~DescriptorHandler() = default;

    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { onEvent(); }

    tresult PLUGIN_API queryInterface(const TUID queried, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(queried, Linux::IEventHandler::iid))
        {
            addRef();
            *obj = static_cast<Linux::IEventHandler*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override
    {
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::function<void()> onEvent;
    std::atomic<uint32> references{1};
};

#pragma GCC diagnostic pop

struct DisplayCloser
{
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};

const char* const kPlatformType = kPlatformTypeX11EmbedWindowID;

int widthOf(const ViewRect& r) noexcept
{
    return r.right - r.left;
}

int heightOf(const ViewRect& r) noexcept
{
    return r.bottom - r.top;
}

// A channel of a TrueColor pixel, scaled to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask) noexcept
{
    if (mask == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long maximum = mask >> std::countr_zero(mask);
    return static_cast<std::uint32_t>(value * 255 / maximum);
}

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The host frame the view is given. Owned by the window, so it does no reference counting of its own.
struct EditorWindow::Impl final : public IPlugFrame
{
    std::unique_ptr<Display, DisplayCloser> display;
    Window window = 0;
    Atom deleteWindow = 0;
    IPtr<IPlugView> view;
    IPtr<RunLoop> runLoop = owned(new RunLoop);
    IPtr<DescriptorHandler> displayEvents;
    bool closed = false;
    bool attached = false;
    int resizes = 0;

    tresult PLUGIN_API resizeView(IPlugView* resized, ViewRect* newSize) override
    {
        if (resized != view.get() || !newSize || widthOf(*newSize) <= 0 || heightOf(*newSize) <= 0)
            return kInvalidArgument;
        ++resizes;
        XResizeWindow(display.get(), window, static_cast<unsigned>(widthOf(*newSize)),
                      static_cast<unsigned>(heightOf(*newSize)));
        XSync(display.get(), False);
        view->onSize(newSize);
        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface(const TUID queried, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(queried, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(queried, IPlugFrame::iid))
        {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual(queried, Linux::IRunLoop::iid))
            return runLoop->queryInterface(queried, obj);
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // The user resized the window: the view may pull the size back to one it accepts.
    void onConfigure(int width, int height)
    {
        ViewRect current;
        if (!attached || view->getSize(&current) != kResultTrue)
            return;
        if (width == widthOf(current) && height == heightOf(current))
            return;
        ViewRect proposed(0, 0, width, height);
        if (view->canResize() == kResultTrue)
            view->checkSizeConstraint(&proposed);
        else
            proposed = current;
        if (widthOf(proposed) != width || heightOf(proposed) != height)
            XResizeWindow(display.get(), window, static_cast<unsigned>(std::max(widthOf(proposed), 1)),
                          static_cast<unsigned>(std::max(heightOf(proposed), 1)));
        view->onSize(&proposed);
    }

    void serveDisplay()
    {
        while (XPending(display.get()) > 0)
        {
            XEvent event;
            XNextEvent(display.get(), &event);
            if (event.type == ClientMessage && event.xclient.window == window &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                closed = true;
            else if (event.type == ConfigureNotify && event.xconfigure.window == window)
                onConfigure(event.xconfigure.width, event.xconfigure.height);
            else if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                closed = true;
        }
    }
};

#pragma GCC diagnostic pop

EditorWindow::EditorWindow(Plugin& plugin, const std::string& title, FrameOrder order,
                           std::optional<double> contentScale)
    : impl(std::make_unique<Impl>())
{
    impl->display.reset(XOpenDisplay(nullptr));
    if (!impl->display)
        throw HostError("cannot open the X display (is DISPLAY set?)");
    Display* display = impl->display.get();

    impl->view = owned(plugin.controller().createView(Vst::ViewType::kEditor));
    if (!impl->view)
        throw HostError("the plug-in has no editor");
    if (impl->view->isPlatformTypeSupported(kPlatformType) != kResultTrue)
        throw HostError(std::string("the editor does not take the platform type ") + kPlatformType);

    ViewRect size;
    impl->view->getSize(&size);
    const int screen = DefaultScreen(display);
    impl->window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                       static_cast<unsigned>(std::max(widthOf(size), 1)),
                                       static_cast<unsigned>(std::max(heightOf(size), 1)), 0,
                                       BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, impl->window, title.c_str());
    impl->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, impl->window, &impl->deleteWindow, 1);
    XSelectInput(display, impl->window, StructureNotifyMask);
    XMapWindow(display, impl->window);
    XSync(display, False);

    impl->displayEvents = owned(new DescriptorHandler([this] { impl->serveDisplay(); }));
    impl->runLoop->registerEventHandler(impl->displayEvents, ConnectionNumber(display));

    if (order == FrameOrder::kFrameFirst)
        impl->view->setFrame(impl.get());
    const tresult attachedResult = impl->view->attached(reinterpret_cast<void*>(impl->window), kPlatformType);
    if (order == FrameOrder::kAttachFirst)
        impl->view->setFrame(impl.get());
    if (attachedResult != kResultOk)
    {
        impl->view->setFrame(nullptr);
        impl->runLoop->unregisterEventHandler(impl->displayEvents);
        XDestroyWindow(display, impl->window);
        throw HostError("the editor could not be attached to the window");
    }
    impl->attached = true;
    // A view that sized itself while attaching has asked through resizeView; one that did not gets the
    // window at the size it reports now.
    ViewRect attachedSize;
    if (impl->view->getSize(&attachedSize) == kResultTrue && widthOf(attachedSize) > 0 &&
        heightOf(attachedSize) > 0 &&
        (widthOf(attachedSize) != widthOf(size) || heightOf(attachedSize) != heightOf(size)) &&
        impl->resizes == 0)
    {
        XResizeWindow(display, impl->window, static_cast<unsigned>(widthOf(attachedSize)),
                      static_cast<unsigned>(heightOf(attachedSize)));
        impl->view->onSize(&attachedSize);
    }
    if (contentScale)
        setContentScale(*contentScale);
    XSync(display, False);
}

EditorWindow::~EditorWindow()
{
    impl->view->removed();
    impl->view->setFrame(nullptr);
    impl->view = nullptr;
    impl->runLoop->unregisterEventHandler(impl->displayEvents);
    XDestroyWindow(impl->display.get(), impl->window);
    XSync(impl->display.get(), False);
}

IPlugView& EditorWindow::view() const noexcept
{
    return *impl->view;
}

RunLoop& EditorWindow::runLoop() const noexcept
{
    return *impl->runLoop;
}

bool EditorWindow::run(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    bool finished = false;
    impl->runLoop->runUntil(
        [&]
        {
            // Xlib may already hold events read along with a reply; the descriptor would not signal them.
            impl->serveDisplay();
            finished = done && done();
            return impl->closed || finished;
        },
        limit);
    return done ? finished : !impl->closed;
}

bool EditorWindow::isClosed() const noexcept
{
    return impl->closed;
}

ViewRect EditorWindow::viewSize() const
{
    ViewRect size;
    impl->view->getSize(&size);
    return size;
}

ViewRect EditorWindow::windowSize() const
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(impl->display.get(), impl->window, &attributes) == 0)
        return {};
    return ViewRect(0, 0, attributes.width, attributes.height);
}

int EditorWindow::resizeRequests() const noexcept
{
    return impl->resizes;
}

bool EditorWindow::setContentScale(double factor)
{
    const FUnknownPtr<IPlugViewContentScaleSupport> scaling(impl->view);
    return scaling && scaling->setContentScaleFactor(static_cast<float>(factor)) == kResultTrue;
}

std::uintptr_t EditorWindow::windowId() const noexcept
{
    return impl->window;
}

void EditorWindow::screenshot(const std::filesystem::path& path) const
{
    Display* display = impl->display.get();
    XSync(display, False);
    const ViewRect size = windowSize();
    const int width = widthOf(size);
    const int height = heightOf(size);
    if (width <= 0 || height <= 0)
        throw HostError("the editor window has no size");
    XImage* image = XGetImage(display, impl->window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        throw HostError("cannot read the editor window back");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            const std::uint32_t rgb = channel(pixel, image->red_mask) << 16 |
                                      channel(pixel, image->green_mask) << 8 |
                                      channel(pixel, image->blue_mask);
            std::memcpy(pixels + y * stride + x * 4, &rgb, sizeof rgb);
        }
    XDestroyImage(image);
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot write " + path.string());
}

} // namespace vst3host
