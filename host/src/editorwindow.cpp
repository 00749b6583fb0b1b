// The VST 3 side of the host's editor window, the same on every platform: the frame the view is given, the
// order of the first calls and its failure path, the size negotiation in both directions and the content
// scale. The window itself is the platform's NativeWindow.
#include "vst3host/editorwindow.h"

#include "nativewindow.h"
#include "vst3host/error.h"
#include "vst3host/plugin.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstplugview.h>

#include <algorithm>

namespace vst3host
{

using namespace Steinberg;

namespace
{

int widthOf(const ViewRect& r) noexcept
{
    return r.right - r.left;
}

int heightOf(const ViewRect& r) noexcept
{
    return r.bottom - r.top;
}

bool sameSize(const ViewRect& a, const ViewRect& b) noexcept
{
    return widthOf(a) == widthOf(b) && heightOf(a) == heightOf(b);
}

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The host frame the view is given. Owned by the window, so it does no reference counting of its own. The
// view goes before the native window (members are destroyed in reverse), so that it is never left inside a
// destroyed window.
struct EditorWindow::Impl final : public IPlugFrame, public NativeWindow::Listener
{
    std::unique_ptr<NativeWindow> native;
    IPtr<IPlugView> view;
    bool attached = false;
    // Set while the window changes size for resizeView, which refuses to be called again meanwhile.
    bool resizing = false;
    int resizes = 0;
    // A content scale the host chose stays; otherwise the view follows the system's scale of the monitor.
    bool followSystemScale = true;

    bool sendContentScale(double factor) const
    {
        const FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        return scaling && scaling->setContentScaleFactor(static_cast<float>(factor)) == kResultTrue;
    }

    // The order iplugview.h documents: the view answers getSize with its current size until onSize.
    tresult PLUGIN_API resizeView(IPlugView* resized, ViewRect* newSize) override
    {
        if (resized != view.get() || !newSize || widthOf(*newSize) <= 0 || heightOf(*newSize) <= 0)
            return kInvalidArgument;
        if (resizing)
            return kResultFalse;
        ++resizes;
        ViewRect current;
        if (view->getSize(&current) != kResultTrue)
            return kInternalError;
        if (sameSize(current, *newSize))
            return kResultTrue;
        resizing = true;
        native->setClientSize(widthOf(*newSize), heightOf(*newSize));
        resizing = false;
        if (view->getSize(&current) != kResultTrue)
            return kInternalError;
        if (!sameSize(current, *newSize))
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
        return native->queryFrameInterface(queried, obj);
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // The view may pull the size the user gave the window back to one it accepts.
    void userResized(int width, int height) override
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
            native->setClientSize(std::max(widthOf(proposed), 1), std::max(heightOf(proposed), 1));
        view->onSize(&proposed);
    }

    // The view resizes itself for the new scale.
    bool systemScaleChanged(double factor) override
    {
        if (!attached || !followSystemScale)
            return false;
        sendContentScale(factor);
        return true;
    }
};

#pragma GCC diagnostic pop

EditorWindow::EditorWindow(Plugin& plugin, const std::string& title, FrameOrder order,
                           std::optional<double> contentScale, SizeOrder sizeOrder)
    : impl(std::make_unique<Impl>())
{
    impl->native = NativeWindow::connect(*impl);
    NativeWindow& native = *impl->native;
    const char* const platformType = native.platformType();

    impl->view = owned(plugin.controller().createView(Vst::ViewType::kEditor));
    if (!impl->view)
        throw HostError("the plug-in has no editor");
    if (impl->view->isPlatformTypeSupported(platformType) != kResultTrue)
        throw HostError(std::string("the editor does not take the platform type ") + platformType);

    impl->followSystemScale = !contentScale;
    const auto scale = contentScale ? contentScale : native.systemScale();
    ViewRect size(0, 0, 1, 1);
    if (sizeOrder == SizeOrder::kSizeFirst)
    {
        if (scale)
            impl->sendContentScale(*scale);
        impl->view->getSize(&size);
    }
    native.create(title, std::max(widthOf(size), 1), std::max(heightOf(size), 1));

    if (order == FrameOrder::kFrameFirst)
        impl->view->setFrame(impl.get());
    const tresult attachedResult =
        impl->view->attached(reinterpret_cast<void*>(native.handle()), platformType);
    if (order == FrameOrder::kAttachFirst)
        impl->view->setFrame(impl.get());
    if (attachedResult != kResultOk)
    {
        impl->view->setFrame(nullptr);
        throw HostError("the editor could not be attached to the window");
    }
    impl->attached = true;
    if (sizeOrder == SizeOrder::kSizeFirst)
        return;
    if (scale)
        impl->sendContentScale(*scale);
    // A view that did not ask for its size through resizeView gets the window at the size it reports now.
    ViewRect attachedSize;
    const NativeWindow::Size window = native.clientSize();
    if (impl->view->getSize(&attachedSize) == kResultTrue && widthOf(attachedSize) > 0 &&
        heightOf(attachedSize) > 0 &&
        (widthOf(attachedSize) != window.width || heightOf(attachedSize) != window.height))
    {
        native.setClientSize(widthOf(attachedSize), heightOf(attachedSize));
        impl->view->onSize(&attachedSize);
    }
}

EditorWindow::~EditorWindow()
{
    impl->view->removed();
    impl->view->setFrame(nullptr);
}

IPlugView& EditorWindow::view() const noexcept
{
    return *impl->view;
}

#if !defined(_WIN32)
RunLoop& EditorWindow::runLoop() const noexcept
{
    return impl->native->runLoop();
}
#endif

bool EditorWindow::run(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    impl->native->serve(limit, [&] { return done && done(); });
    return !impl->native->isClosed();
}

bool EditorWindow::isClosed() const noexcept
{
    return impl->native->isClosed();
}

ViewRect EditorWindow::viewSize() const
{
    ViewRect size;
    impl->view->getSize(&size);
    return size;
}

ViewRect EditorWindow::windowSize() const
{
    const NativeWindow::Size size = impl->native->clientSize();
    return ViewRect(0, 0, size.width, size.height);
}

int EditorWindow::resizeRequests() const noexcept
{
    return impl->resizes;
}

bool EditorWindow::setContentScale(double factor)
{
    impl->followSystemScale = false;
    return impl->sendContentScale(factor);
}

std::optional<Vst::ParamID> EditorWindow::parameterAt(int x, int y) const
{
    const FUnknownPtr<Vst::IParameterFinder> finder(impl->view);
    Vst::ParamID id = 0;
    if (!finder || finder->findParameter(x, y, id) != kResultTrue)
        return std::nullopt;
    return id;
}

std::uintptr_t EditorWindow::windowId() const noexcept
{
    return impl->native->handle();
}

void EditorWindow::screenshot(const std::filesystem::path& path) const
{
    impl->native->screenshot(path);
}

} // namespace vst3host
