// The editor window of a Windows host: a top-level Win32 window whose client area the plug-in's view fills
// as a child ("HWND"). The thread that made the window serves its messages; the view's timers and input
// arrive through the same queue.
#include "nativewindow.h"

#include "vst3host/error.h"

#include <pluginterfaces/gui/iplugview.h>

#include <windows.h>

#include <wincodec.h>

#include <algorithm>
#include <vector>

namespace vst3host
{

using namespace Steinberg;

namespace
{

// Registered once per process by the constructor and named again by create.
constexpr wchar_t kWindowClass[] = L"vst3host editor window";
// WS_CLIPCHILDREN keeps the parent's painting out of the area the plug-in's child view covers.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Converts UTF-8 to UTF-16. Each UTF-8 byte gives at most one UTF-16 unit, so text.size() units
// are enough. A failed conversion returns 0 and leaves an empty string.
std::wstring wide(const std::string& text)
{
    std::wstring result(text.size(), L'\0');
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), int(result.size()));
    result.resize(std::size_t(std::max(length, 0)));
    return result;
}

// The DPI scale of a window's monitor as a per-monitor DPI aware process sees it (GetDpiForWindow, from
// Windows 10 on; 1 before). Before the window exists, the system's (GetDpiForSystem): the primary monitor's,
// where a window at the default position opens.
double dpiScaleOf(HWND window) noexcept
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    // The functions are looked up at run time and kept in statics, resolved on the first call.
    // Where a function is missing its pointer is null and the scale falls back to 1.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    static const auto getDpiForSystem = reinterpret_cast<GetDpiForSystemFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")));
    UINT dpi = 0;
    if (window && getDpiForWindow)
        dpi = getDpiForWindow(window);
    else if (!window && getDpiForSystem)
        dpi = getDpiForSystem();
    // 96 DPI is scale 1, so 144 DPI gives 1.5; a DPI of 0 (no function, or a failed call) gives
    // 1.0.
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

class Win32Window final : public NativeWindow
{
public:
    // The constructor only registers the class, so connect cannot fail on Windows; failures show
    // up in create.
    explicit Win32Window(Listener& events) : listener(events)
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Win32Window::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = kWindowClass;
        // A second window of the process finds the class registered already.
        RegisterClassExW(&windowClass);
    }

    ~Win32Window() override
    {
        if (window == nullptr)
            return;
        // Clearing the pointer first makes windowProc pass the messages DestroyWindow sends
        // straight to DefWindowProcW, without touching the listener or this object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }

    const char* platformType() const noexcept override { return kPlatformTypeHWND; }

    void create(const std::string& title, int width, int height) override
    {
        // AdjustWindowRectEx grows the rectangle by the caption and borders of kStyle, so a
        // requested 800 x 600 ends up as an 800 x 600 client area inside a larger outer window.
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
        window = CreateWindowExW(0, kWindowClass, wide(title).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        if (window == nullptr)
            throw HostError("cannot create a window (is there a display?)");
        // From here windowProc finds this object; messages sent while CreateWindowExW ran arrived
        // before this and went only to DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }

    std::uintptr_t handle() const noexcept override { return reinterpret_cast<std::uintptr_t>(window); }

    void setClientSize(int width, int height) override
    {
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
        // SetWindowPos sends WM_SIZE synchronously. The flag makes windowProc skip userResized for
        // it, as the Listener contract requires for setClientSize.
        resizing = true;
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        resizing = false;
    }

    Size clientSize() const override
    {
        RECT client{};
        if (!GetClientRect(window, &client))
            return {};
        // A client rectangle's left and top are always 0, so right and bottom are the size.
        return {client.right, client.bottom};
    }

    std::optional<double> systemScale() const override { return dpiScaleOf(window); }

    void serve(std::chrono::milliseconds limit, const std::function<bool()>& stop) override
    {
        // Returns at once if the window is closed or stop already answers true. Otherwise it
        // drains the queue, checks again, then waits for new input at most 10 ms or the time left,
        // so stop is polled at least every 10 ms even when no message comes.
        if (closed || stop())
            return;
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            const auto now = std::chrono::steady_clock::now();
            if (closed || stop() || now >= end)
                return;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
            // With no handles, the wait ends when any new input is queued (QS_ALLINPUT) or when
            // the timeout passes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<long long>(wait, 10)), QS_ALLINPUT);
        }
    }

    bool isClosed() const noexcept override { return closed; }

    // Windows frames offer nothing beyond IPlugFrame.
    tresult queryFrameInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }

    void screenshot(const std::filesystem::path& path) const override
    {
        // clientSize gives 0 x 0 when GetClientRect fails, which is rejected here.
        const auto [width, height] = clientSize();
        if (width <= 0 || height <= 0)
            throw HostError("the editor window has no size");
        // Everything pending is painted first, the child's content included.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 is the top row, which is the order
        // WritePixels expects below.
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC windowDc = GetDC(window);
        const HDC memoryDc = CreateCompatibleDC(windowDc);
        const HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(memoryDc, bitmap);
        const bool copied = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
        // GdiFlush completes any batched GDI drawing before the section's bits are read directly.
        GdiFlush();
        // 4 bytes per pixel in blue, green, red, pad order, with no row padding at 32 bits: 800 x
        // 600 gives 1,920,000 bytes.
        std::vector<BYTE> pixels(std::size_t(width) * std::size_t(height) * 4);
        if (copied && bits != nullptr)
            std::copy_n(static_cast<const BYTE*>(bits), pixels.size(), pixels.begin());
        // GDI leaves the fourth byte undefined; the picture is opaque.
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 0xFF;
        // The old bitmap is selected back before the DIB is deleted, and every GDI object is freed
        // before the copy check throws.
        SelectObject(memoryDc, previous);
        DeleteObject(bitmap);
        DeleteDC(memoryDc);
        ReleaseDC(window, windowDc);
        if (!copied)
            throw HostError("cannot read the editor window back");

        IWICImagingFactory* rawFactory = nullptr;
        // Needs COM initialised on the calling thread; otherwise the call fails and this error is
        // thrown.
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&rawFactory))))
            throw HostError("cannot write " + path.string() + ": no Windows Imaging Component");
        // Each ComPtr releases its interface on every exit, including the throws below.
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
        // SetPixelFormat may swap in the closest format the encoder supports; any format other
        // than BGRA is refused because the buffer is in BGRA.
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        if (FAILED(frameEncode->Initialize(nullptr)) ||
            FAILED(frameEncode->SetSize(UINT(width), UINT(height))) ||
            FAILED(frameEncode->SetPixelFormat(&format)) || format != GUID_WICPixelFormat32bppBGRA ||
            FAILED(frameEncode->WritePixels(UINT(height), UINT(width) * 4, UINT(pixels.size()),
                                            pixels.data())) ||
            FAILED(frameEncode->Commit()) || FAILED(encoder->Commit()))
            throw fail();
    }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null before create stores the pointer and after the destructor clears it; such messages
        // go only to DefWindowProcW.
        auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr)
        {
            if (message == WM_CLOSE)
            {
                // WM_CLOSE does not reach DefWindowProcW, which would destroy the window. The
                // window stays, and the flag makes serve return so the owner decides what to do.
                self->closed = true;
                return 0;
            }
            // lParam carries the new client width and height. Minimising is skipped because it
            // reports 0 x 0.
            if (message == WM_SIZE && wParam != SIZE_MINIMIZED && !self->resizing)
                self->listener.userResized(LOWORD(lParam), HIWORD(lParam));
            // HIWORD(wParam) is the new vertical DPI, so 192 gives 2.0. The message counts as
            // handled only when the listener took the scale; otherwise DefWindowProcW gets it.
            if (message == WM_DPICHANGED &&
                self->listener.systemScaleChanged(HIWORD(wParam) / double(USER_DEFAULT_SCREEN_DPI)))
                return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    Listener& listener;
    HWND window = nullptr;
    bool closed = false;
    // Set while the window sizes itself, whose WM_SIZE is no user's.
    bool resizing = false;
};

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::connect(Listener& listener)
{
    return std::make_unique<Win32Window>(listener);
}

} // namespace vst3host
