// The editor window of a Windows host: a top-level Win32 window whose client area the plug-in's view fills
// as a child ("HWND"). The thread that made the window serves its messages in run(); the view's timers and
// input arrive through the same queue.
#include "vst3host/editorwindow.h"

#include "vst3host/error.h"
#include "vst3host/plugin.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <windows.h>

#include <wincodec.h>

#include <algorithm>
#include <vector>

namespace vst3host
{

using namespace Steinberg;

namespace
{

constexpr wchar_t kWindowClass[] = L"vst3host editor window";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

int widthOf(const ViewRect& r) noexcept
{
    return r.right - r.left;
}

int heightOf(const ViewRect& r) noexcept
{
    return r.bottom - r.top;
}

std::wstring wide(const std::string& text)
{
    std::wstring result(text.size(), L'\0');
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), int(result.size()));
    result.resize(std::size_t(std::max(length, 0)));
    return result;
}

// The DPI scale of a window's monitor as a per-monitor DPI aware process sees it (GetDpiForWindow, from
// Windows 10 on; 1 before).
double dpiScaleOf(HWND window) noexcept
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
    return dpi > 0 ? dpi / double(USER_DEFAULT_SCREEN_DPI) : 1.0;
}

// Releases a COM interface pointer when it goes.
template <class Interface>
struct ComRelease
{
    void operator()(Interface* object) const noexcept { object->Release(); }
};
template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease<Interface>>;

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The host frame the view is given. Owned by the window, so it does no reference counting of its own.
struct EditorWindow::Impl final : public IPlugFrame
{
    HWND window = nullptr;
    IPtr<IPlugView> view;
    bool closed = false;
    bool attached = false;
    bool resizing = false;
    int resizes = 0;
    // A content scale the user chose stays; otherwise it follows the monitor's DPI.
    bool followDpi = true;

    bool sendContentScale(double factor) const
    {
        const FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        return scaling && scaling->setContentScaleFactor(static_cast<float>(factor)) == kResultTrue;
    }

    // Sizes the window so that its client area is width x height.
    void setClientSize(int width, int height)
    {
        RECT frame{0, 0, std::max(width, 1), std::max(height, 1)};
        AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
        resizing = true;
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        resizing = false;
    }

    tresult PLUGIN_API resizeView(IPlugView* resized, ViewRect* newSize) override
    {
        if (resized != view.get() || !newSize || widthOf(*newSize) <= 0 || heightOf(*newSize) <= 0)
            return kInvalidArgument;
        ++resizes;
        setClientSize(widthOf(*newSize), heightOf(*newSize));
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
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // The user resized the window: the view may pull the size back to one it accepts.
    void onUserSize(int width, int height)
    {
        ViewRect current;
        if (!attached || resizing || view->getSize(&current) != kResultTrue)
            return;
        if (width == widthOf(current) && height == heightOf(current))
            return;
        ViewRect proposed(0, 0, width, height);
        if (view->canResize() == kResultTrue)
            view->checkSizeConstraint(&proposed);
        else
            proposed = current;
        if (widthOf(proposed) != width || heightOf(proposed) != height)
            setClientSize(widthOf(proposed), heightOf(proposed));
        view->onSize(&proposed);
    }

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr)
        {
            if (message == WM_CLOSE)
            {
                self->closed = true;
                return 0;
            }
            if (message == WM_SIZE && wParam != SIZE_MINIMIZED)
                self->onUserSize(LOWORD(lParam), HIWORD(lParam));
            // The window moved to a monitor of another DPI: the view resizes itself for the new scale.
            if (message == WM_DPICHANGED && self->attached && self->followDpi)
            {
                self->sendContentScale(HIWORD(wParam) / double(USER_DEFAULT_SCREEN_DPI));
                return 0;
            }
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

#pragma GCC diagnostic pop

EditorWindow::EditorWindow(Plugin& plugin, const std::string& title, FrameOrder order,
                           std::optional<double> contentScale)
    : impl(std::make_unique<Impl>())
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Impl::windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    // A second window of the process finds the class registered already.
    RegisterClassExW(&windowClass);

    impl->view = owned(plugin.controller().createView(Vst::ViewType::kEditor));
    if (!impl->view)
        throw HostError("the plug-in has no editor");
    if (impl->view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultTrue)
        throw HostError(std::string("the editor does not take the platform type ") + kPlatformTypeHWND);

    ViewRect size;
    impl->view->getSize(&size);
    RECT frame{0, 0, std::max(widthOf(size), 1), std::max(heightOf(size), 1)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    impl->window = CreateWindowExW(0, kWindowClass, wide(title).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                   instance, nullptr);
    if (impl->window == nullptr)
        throw HostError("cannot create a window (is there a display?)");
    SetWindowLongPtrW(impl->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl.get()));
    ShowWindow(impl->window, SW_SHOWNORMAL);
    UpdateWindow(impl->window);

    if (order == FrameOrder::kFrameFirst)
        impl->view->setFrame(impl.get());
    const tresult attachedResult = impl->view->attached(impl->window, kPlatformTypeHWND);
    if (order == FrameOrder::kAttachFirst)
        impl->view->setFrame(impl.get());
    if (attachedResult != kResultOk)
    {
        impl->view->setFrame(nullptr);
        DestroyWindow(impl->window);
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
        impl->setClientSize(widthOf(attachedSize), heightOf(attachedSize));
        impl->view->onSize(&attachedSize);
    }
    impl->followDpi = !contentScale;
    impl->sendContentScale(contentScale.value_or(dpiScaleOf(impl->window)));
}

EditorWindow::~EditorWindow()
{
    impl->view->removed();
    impl->view->setFrame(nullptr);
    impl->view = nullptr;
    SetWindowLongPtrW(impl->window, GWLP_USERDATA, 0);
    DestroyWindow(impl->window);
}

IPlugView& EditorWindow::view() const noexcept
{
    return *impl->view;
}

bool EditorWindow::run(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!impl->closed && !(done && done()))
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= end || impl->closed || (done && done()))
            break;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<long long>(wait, 10)), QS_ALLINPUT);
    }
    return done ? done() : !impl->closed;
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
    RECT client{};
    if (!GetClientRect(impl->window, &client))
        return {};
    return ViewRect(0, 0, client.right, client.bottom);
}

int EditorWindow::resizeRequests() const noexcept
{
    return impl->resizes;
}

bool EditorWindow::setContentScale(double factor)
{
    impl->followDpi = false;
    return impl->sendContentScale(factor);
}

std::uintptr_t EditorWindow::windowId() const noexcept
{
    return reinterpret_cast<std::uintptr_t>(impl->window);
}

void EditorWindow::screenshot(const std::filesystem::path& path) const
{
    const ViewRect size = windowSize();
    const int width = widthOf(size);
    const int height = heightOf(size);
    if (width <= 0 || height <= 0)
        throw HostError("the editor window has no size");
    // Everything pending is painted first, the child's content included.
    RedrawWindow(impl->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC windowDc = GetDC(impl->window);
    const HDC memoryDc = CreateCompatibleDC(windowDc);
    const HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    const bool copied = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    std::vector<BYTE> pixels(std::size_t(width) * std::size_t(height) * 4);
    if (copied && bits != nullptr)
        std::copy_n(static_cast<const BYTE*>(bits), pixels.size(), pixels.begin());
    // GDI leaves the fourth byte undefined; the picture is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0xFF;
    SelectObject(memoryDc, previous);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(impl->window, windowDc);
    if (!copied)
        throw HostError("cannot read the editor window back");

    IWICImagingFactory* rawFactory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(&rawFactory))))
        throw HostError("cannot write " + path.string() + ": no Windows Imaging Component");
    const ComPtr<IWICImagingFactory> factory(rawFactory);
    const auto fail = [&path] { return HostError("cannot write " + path.string()); };
    IWICStream* rawStream = nullptr;
    if (FAILED(factory->CreateStream(&rawStream)))
        throw fail();
    const ComPtr<IWICStream> stream(rawStream);
    IWICBitmapEncoder* rawEncoder = nullptr;
    if (FAILED(stream->InitializeFromFilename(path.wstring().c_str(), GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &rawEncoder)))
        throw fail();
    const ComPtr<IWICBitmapEncoder> encoder(rawEncoder);
    IWICBitmapFrameEncode* rawFrame = nullptr;
    if (FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&rawFrame, nullptr)))
        throw fail();
    const ComPtr<IWICBitmapFrameEncode> frameEncode(rawFrame);
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(frameEncode->Initialize(nullptr)) || FAILED(frameEncode->SetSize(UINT(width), UINT(height))) ||
        FAILED(frameEncode->SetPixelFormat(&format)) || format != GUID_WICPixelFormat32bppBGRA ||
        FAILED(frameEncode->WritePixels(UINT(height), UINT(width) * 4, UINT(pixels.size()), pixels.data())) ||
        FAILED(frameEncode->Commit()) || FAILED(encoder->Commit()))
        throw fail();
}

} // namespace vst3host
