#include "win32frame.h"

#include "comptr.h"
#include "comscope.h"
#include "d2ddrawcontext.h"
#include "win32keys.h"

#include <windowsx.h>

#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace VSTGUI::Win32
{
namespace
{

constexpr UINT kDefaultDpi = 96;

bool altHeld() noexcept
{
    return GetKeyState(VK_MENU) < 0;
}

int windowExtent(CCoord extent) noexcept
{
    return static_cast<int>(std::max(1.0, std::round(extent)));
}

CPoint pointOf(LPARAM lParam) noexcept
{
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// The class every frame window of one module shares, registered while a frame of that module is open: a
// module must not leave a class behind whose window procedure goes when the module is unloaded.
class WindowClass
{
public:
    static bool acquire(HINSTANCE module, WNDPROC procedure)
    {
        if (users++ > 0)
            return true;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
        windowClass.lpszClassName = kName;
        if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        {
            users = 0;
            return false;
        }
        registeredFor = module;
        return true;
    }
    static void release() noexcept
    {
        if (users > 0 && --users == 0)
            UnregisterClassW(kName, registeredFor);
    }

    static constexpr const wchar_t* kName = L"VSTGUI Win32 frame";

private:
    static inline int users = 0;
    static inline HINSTANCE registeredFor = nullptr;
};

class Frame final : public IPlatformFrame, public IWin32Frame
{
public:
    Frame(IPlatformFrameCallback* frameCallback, const CRect& frameSize) noexcept
        : callback(frameCallback), size(frameSize)
    {
    }

    ~Frame() noexcept override
    {
        *alive = false;
        if (window)
        {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            if (GetCapture() == window)
                ReleaseCapture();
            DestroyWindow(window);
        }
        if (classAcquired)
            WindowClass::release();
    }

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool open(HWND parent, HINSTANCE module)
    {
        if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                     reinterpret_cast<void**>(d2d.put()))) ||
            FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown**>(write.put()))) ||
            FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(wic.put()))))
            return false;
        classAcquired = WindowClass::acquire(module, &Frame::windowProc);
        if (!classAcquired)
            return false;
        window = CreateWindowExW(
            0, WindowClass::kName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
            static_cast<int>(size.left), static_cast<int>(size.top), windowExtent(size.getWidth()),
            windowExtent(size.getHeight()), parent, nullptr, module, this);
        return window != nullptr;
    }

    PlatformType getPlatformType() const noexcept override { return PlatformType::kHWND; }
    void* getPlatformRepresentation() const noexcept override { return window; }
    CRect getSize() const override { return size; }

    bool setSize(const CRect& newSize) override
    {
        size = newSize;
        dropBackBuffer();
        SetWindowPos(window, nullptr, static_cast<int>(size.left), static_cast<int>(size.top),
                     windowExtent(size.getWidth()), windowExtent(size.getHeight()),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(window, nullptr, FALSE);
        return true;
    }

    void invalidRect(const CRect& rect) override
    {
        const RECT area{static_cast<LONG>(std::floor(rect.left)), static_cast<LONG>(std::floor(rect.top)),
                        static_cast<LONG>(std::ceil(rect.right)), static_cast<LONG>(std::ceil(rect.bottom))};
        InvalidateRect(window, &area, FALSE);
    }

    // WM_PAINT comes at once when anything is invalid.
    void redrawInvalidRegions() override { UpdateWindow(window); }

    void setKeyboardFocus(bool wanted) override
    {
        if (wanted)
            SetFocus(window);
        else if (GetFocus() == window)
            SetFocus(GetParent(window));
    }

    double getDpiScale() const noexcept override { return dpiScaleOf(window); }

    void setDpiChangedHandler(std::function<void(double dpiScale)> handler) override
    {
        dpiChanged = std::move(handler);
    }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
        {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Frame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self)
        {
            LRESULT result = 0;
            if (self->handle(message, wParam, lParam, result))
                return result;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // Answers whether the message was used (then `result` is its answer). The callbacks may close the
    // frame, which deletes this object: nothing of it is touched after a callback.
    bool handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        switch (message)
        {
        case WM_PAINT:
            paint();
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_SIZE:
            onResized(LOWORD(lParam), HIWORD(lParam));
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return mouseDown(kLButton, message == WM_LBUTTONDBLCLK, wParam, lParam);
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            return mouseDown(kMButton, message == WM_MBUTTONDBLCLK, wParam, lParam);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return mouseDown(kRButton, message == WM_RBUTTONDBLCLK, wParam, lParam);
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
            mouseDown(xButton(wParam), message == WM_XBUTTONDBLCLK, wParam, lParam);
            result = TRUE;
            return true;
        case WM_LBUTTONUP:
            return mouseUp(kLButton, wParam, lParam);
        case WM_MBUTTONUP:
            return mouseUp(kMButton, wParam, lParam);
        case WM_RBUTTONUP:
            return mouseUp(kRButton, wParam, lParam);
        case WM_XBUTTONUP:
            mouseUp(xButton(wParam), wParam, lParam);
            result = TRUE;
            return true;
        case WM_MOUSEMOVE:
            mouseMoved(wParam, lParam);
            return true;
        case WM_MOUSELEAVE:
            mouseLeft();
            return true;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            return wheel(message == WM_MOUSEWHEEL ? kMouseWheelAxisY : kMouseWheelAxisX, wParam, lParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            // Unused system keys (Alt+F4, the menu keys) go on to the system.
            return key(message, wParam, lParam) ||
                   (message != WM_SYSKEYDOWN && message != WM_SYSKEYUP && message != WM_SYSCHAR);
        case WM_GETDLGCODE:
            // A host that runs a dialog manager passes us every key, arrows, tabs and Enter included.
            result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            callback->platformOnFocusChanged(message == WM_SETFOCUS);
            return true;
        case WM_DPICHANGED_AFTERPARENT:
            InvalidateRect(window, nullptr, FALSE);
            if (dpiChanged)
                dpiChanged(getDpiScale());
            return true;
        default:
            return false;
        }
    }

    static int32_t xButton(WPARAM wParam) noexcept
    {
        return GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? kButton4 : kButton5;
    }

    // A press takes the keyboard focus, so that an open option menu hears its keys.
    bool mouseDown(int32_t button, bool doubleClick, WPARAM wParam, LPARAM lParam)
    {
        if (GetFocus() != window)
            SetFocus(window);
        SetCapture(window);
        const auto buttons =
            button | modifiersFromMouse(wParam, altHeld())() | (doubleClick ? kDoubleClick : 0);
        callback->platformOnMouseDown(pointOf(lParam), buttons);
        return true;
    }

    bool mouseUp(int32_t button, WPARAM wParam, LPARAM lParam)
    {
        constexpr WPARAM kAnyButton = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
        if ((wParam & kAnyButton) == 0 && GetCapture() == window)
            ReleaseCapture();
        callback->platformOnMouseUp(pointOf(lParam), button | modifiersFromMouse(wParam, altHeld())());
        return true;
    }

    void mouseMoved(WPARAM wParam, LPARAM lParam)
    {
        if (!trackingLeave)
        {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
            trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        callback->platformOnMouseMoved(pointOf(lParam), buttonsFromMouse(wParam, altHeld()));
    }

    void mouseLeft()
    {
        trackingLeave = false;
        POINT where{};
        GetCursorPos(&where);
        ScreenToClient(window, &where);
        int32_t buttons = 0;
        for (const auto& [key, flag] : {std::pair{VK_LBUTTON, kLButton}, std::pair{VK_MBUTTON, kMButton},
                                        std::pair{VK_RBUTTON, kRButton}})
        {
            if (GetKeyState(key) < 0)
                buttons |= flag;
        }
        callback->platformOnMouseExited(CPoint(where.x, where.y), buttons);
    }

    // Wheel messages carry the pointer in screen coordinates, and a distance in 120ths of a notch. One the
    // frame does not use goes on to the parent, which may scroll.
    bool wheel(CMouseWheelAxis axis, WPARAM wParam, LPARAM lParam)
    {
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &where);
        const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        return callback->platformOnMouseWheel(CPoint(where.x, where.y), axis, distance,
                                              buttonsFromMouse(GET_KEYSTATE_WPARAM(wParam), altHeld()));
    }

    // Answers whether the frame used the key.
    bool key(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CHAR || message == WM_SYSCHAR)
        {
            const auto code = characters.read(static_cast<wchar_t>(wParam), currentKeyModifiers());
            return code && callback->platformOnKeyDown(*code);
        }
        constexpr LPARAM kExtendedKey = 1 << 24;
        const auto code = keyCodeFromVirtualKey(wParam, (lParam & kExtendedKey) != 0, currentKeyModifiers());
        if (!code)
            return false;
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        return down ? callback->platformOnKeyDown(*code) : callback->platformOnKeyUp(*code);
    }

    void onResized(int width, int height)
    {
        if (width == windowExtent(size.getWidth()) && height == windowExtent(size.getHeight()))
            return;
        size = CRect(size.left, size.top, size.left + width, size.top + height);
        dropBackBuffer();
    }

    void dropBackBuffer() noexcept
    {
        bitmaps.clear();
        target.reset();
        backBuffer.reset();
    }

    bool makeBackBuffer(UINT width, UINT height)
    {
        if (target)
            return true;
        // Pixels of the window, whatever the DPI: the frame's zoom does the scaling.
        const auto properties = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT,
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), float(kDefaultDpi),
            float(kDefaultDpi));
        if (FAILED(wic->CreateBitmap(width, height, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                                     backBuffer.put())) ||
            FAILED(d2d->CreateWicBitmapRenderTarget(backBuffer.get(), properties, target.put())))
        {
            dropBackBuffer();
            return false;
        }
        return true;
    }

    void paint()
    {
        PAINTSTRUCT paintStruct{};
        const HDC dc = BeginPaint(window, &paintStruct);
        const auto stillAlive = alive;
        drawArea(dc, paintStruct.rcPaint);
        if (*stillAlive)
            EndPaint(window, &paintStruct);
    }

    void drawArea(HDC dc, RECT area)
    {
        const UINT width = static_cast<UINT>(windowExtent(size.getWidth()));
        const UINT height = static_cast<UINT>(windowExtent(size.getHeight()));
        area.left = std::clamp<LONG>(area.left, 0, LONG(width));
        area.right = std::clamp<LONG>(area.right, 0, LONG(width));
        area.top = std::clamp<LONG>(area.top, 0, LONG(height));
        area.bottom = std::clamp<LONG>(area.bottom, 0, LONG(height));
        if (area.right <= area.left || area.bottom <= area.top || !makeBackBuffer(width, height))
            return;

        const CRect region(area.left, area.top, area.right, area.bottom);
        const auto stillAlive = alive;
        target->BeginDraw();
        {
            D2DDrawContext context(target.get(), write.get(), bitmaps, CRect(0, 0, width, height));
            context.setClipRect(region);
            callback->platformDrawRect(&context, region);
        }
        if (!*stillAlive)
            return;
        if (target->EndDraw() == static_cast<HRESULT>(D2DERR_RECREATE_TARGET))
        {
            dropBackBuffer();
            InvalidateRect(window, nullptr, FALSE);
            return;
        }
        copyToWindow(dc, area);
    }

    void copyToWindow(HDC dc, const RECT& area)
    {
        const WICRect lockArea{area.left, area.top, area.right - area.left, area.bottom - area.top};
        ComPtr<IWICBitmapLock> lock;
        UINT stride = 0;
        UINT bytes = 0;
        BYTE* pixels = nullptr;
        if (FAILED(backBuffer->Lock(&lockArea, WICBitmapLockRead, lock.put())) ||
            FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&bytes, &pixels)) || !pixels)
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(stride / 4);
        info.bmiHeader.biHeight = -lockArea.Height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        StretchDIBits(dc, area.left, area.top, lockArea.Width, lockArea.Height, 0, 0, lockArea.Width,
                      lockArea.Height, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    }

    IPlatformFrameCallback* callback;
    CRect size;
    ComScope com;
    ComPtr<ID2D1Factory> d2d;
    ComPtr<IDWriteFactory> write;
    ComPtr<IWICImagingFactory> wic;
    ComPtr<IWICBitmap> backBuffer;
    ComPtr<ID2D1RenderTarget> target;
    D2DBitmapCache bitmaps;
    HWND window = nullptr;
    bool classAcquired = false;
    bool trackingLeave = false;
    CharacterReader characters;
    std::function<void(double)> dpiChanged;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace

std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size, HWND parent,
                                            HINSTANCE module)
{
    if (!callback || !parent || !IsWindow(parent))
        return nullptr;
    auto frame = std::make_unique<Frame>(callback, size);
    if (!frame->open(parent, module))
        return nullptr;
    return frame;
}

double dpiScaleOf(HWND window) noexcept
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    return dpi > 0 ? double(dpi) / kDefaultDpi : 1.0;
}

} // namespace VSTGUI::Win32
