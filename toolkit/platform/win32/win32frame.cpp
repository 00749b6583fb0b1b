/*
 * Puts a VSTGUI frame into a child window of a host's window and feeds that window's messages to
 * the frame's callback. `createFrame` makes a `Frame`, whose `open` makes the Direct2D,
 * DirectWrite and WIC factories, takes a share of the module's window class and creates the window
 * with the frame as its creation parameter. `windowProc` finds the frame through the window's user
 * data and hands each message to `handle`, which turns mouse, key, focus, size and DPI messages
 * into callback calls. A paint runs inside BeginPaint/EndPaint: the shared back-buffered frame
 * asks for a back buffer, draws through `beginDraw`/`endDraw`, and `copyToWindow` copies the WIC
 * pixels through the paint's device context.
 */
#include "win32frame.h"

#include "comptr.h"
#include "comscope.h"
#include "d2ddrawcontext.h"
#include "platform/backbufferedframe.h"
#include "win32keys.h"

#include <windowsx.h>

#include <wincodec.h>

#include <cmath>
#include <string>

namespace VSTGUI::Win32
{
namespace
{

// The DPI Windows counts as 100%: a scale is a window's DPI over this.
constexpr UINT kDefaultDpi = 96;

// GetKeyState sets the high bit of its SHORT, which makes it negative, while the key is down.
// Mouse messages' wParam has no flag for Alt, so it is read here.
bool altHeld() noexcept
{
    return GetKeyState(VK_MENU) < 0;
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
    // Counts users: only the first registers the class, and a later one just adds to the count. A
    // class already there from elsewhere counts as success; a failed registration resets the count
    // so the next caller tries again.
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
    // Unregisters only when the last user leaves, under the module of the first. Extra calls at
    // zero do nothing.
    static void release() noexcept
    {
        if (users > 0 && --users == 0)
            UnregisterClassW(kName, registeredFor);
    }

    static constexpr const wchar_t* kName = L"VSTGUI Win32 frame";

private:
    // Users of the class across all frames of this module.
    static inline int users = 0;
    static inline HINSTANCE registeredFor = nullptr;
};

// Draws into a back buffer that is a WIC bitmap, which Direct2D renders into in software.
class Frame final : public BackBufferedFrame, public IWin32Frame
{
public:
    Frame(IPlatformFrameCallback* frameCallback, const CRect& frameSize) noexcept
        : BackBufferedFrame(frameCallback, frameSize)
    {
    }

    // The user data is cleared first, so messages sent while the window is destroyed go to
    // DefWindowProcW and not to a half-destroyed frame. The class share is given up after the
    // window is gone, since a class with live windows cannot be unregistered.
    ~Frame() noexcept override
    {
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

    // The three factories come first, and a failure there leaves the class untouched. When the
    // class is taken but the window fails, `classAcquired` is already true, so the destructor
    // gives the share back. `this` goes in as the creation parameter that `windowProc` stores.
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
        const CRect size = getSize();
        window = CreateWindowExW(0, WindowClass::kName, L"",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                 static_cast<int>(size.left), static_cast<int>(size.top), windowWidth(),
                                 windowHeight(), parent, nullptr, module, this);
        return window != nullptr;
    }

    PlatformType getPlatformType() const noexcept override { return PlatformType::kHWND; }
    void* getPlatformRepresentation() const noexcept override { return window; }
    void invalidRect(const CRect& rect) override
    {
        // Floor and ceil grow the area to whole pixels that cover all of it: left 10.4 and right
        // 20.2 invalidate pixels 10 up to 21.
        const RECT area{static_cast<LONG>(std::floor(rect.left)), static_cast<LONG>(std::floor(rect.top)),
                        static_cast<LONG>(std::ceil(rect.right)), static_cast<LONG>(std::ceil(rect.bottom))};
        // FALSE asks for no erase; the paint covers the area from the back buffer.
        InvalidateRect(window, &area, FALSE);
    }

    // WM_PAINT comes at once when anything is invalid.
    void redrawInvalidRegions() override { UpdateWindow(window); }

    void setKeyboardFocus(bool wanted) override
    {
        // Giving focus away hands it to the parent, and only when this window holds it.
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
        // WM_NCCREATE is the first message that carries the creation parameters. Messages before
        // it find no frame in the user data and go to DefWindowProcW.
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
            onPaint();
            return true;
        case WM_ERASEBKGND:
            // Tells Windows the background is erased, so nothing clears the window before the
            // paint copies the back buffer over it.
            result = 1;
            return true;
        case WM_SIZE:
            // LOWORD and HIWORD of lParam are the new client width and height.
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
            // An X button message that is handled answers TRUE, as Win32 asks of it.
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
            frameCallback().platformOnFocusChanged(message == WM_SETFOCUS);
            return true;
        case WM_DPICHANGED_AFTERPARENT:
            // The whole window is invalidated before the handler runs, so it redraws at the new
            // scale.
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
        // XBUTTON1 becomes button 4; any other X button becomes button 5.
        return GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? kButton4 : kButton5;
    }

    // A press takes the keyboard focus, so that an open option menu hears its keys.
    bool mouseDown(int32_t button, bool doubleClick, WPARAM wParam, LPARAM lParam)
    {
        if (GetFocus() != window)
            SetFocus(window);
        // Capture keeps moves and the release coming when the pointer leaves the window while a
        // button is down.
        SetCapture(window);
        const auto buttons =
            button | modifiersFromMouse(wParam, altHeld())() | (doubleClick ? kDoubleClick : 0);
        frameCallback().platformOnMouseDown(pointOf(lParam), buttons);
        return true;
    }

    bool mouseUp(int32_t button, WPARAM wParam, LPARAM lParam)
    {
        constexpr WPARAM kAnyButton = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
        // Capture is released only when wParam shows no button still held: releasing the left
        // button while the right one is down keeps it.
        if ((wParam & kAnyButton) == 0 && GetCapture() == window)
            ReleaseCapture();
        frameCallback().platformOnMouseUp(pointOf(lParam), button | modifiersFromMouse(wParam, altHeld())());
        return true;
    }

    void mouseMoved(WPARAM wParam, LPARAM lParam)
    {
        // TrackMouseEvent asks for one WM_MOUSELEAVE and ends after sending it, so `mouseLeft`
        // clears the flag and the next move asks again.
        if (!trackingLeave)
        {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
            trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        frameCallback().platformOnMouseMoved(pointOf(lParam), buttonsFromMouse(wParam, altHeld()));
    }

    void mouseLeft()
    {
        trackingLeave = false;
        // WM_MOUSELEAVE carries no position, so the cursor's screen position is read and turned
        // into client coordinates.
        POINT where{};
        GetCursorPos(&where);
        ScreenToClient(window, &where);
        int32_t buttons = 0;
        for (const auto& [key, flag] : {std::pair{VK_LBUTTON, kLButton}, std::pair{VK_MBUTTON, kMButton},
                                        std::pair{VK_RBUTTON, kRButton}})
        {
            // A negative state means the button is down now; X buttons are not checked.
            if (GetKeyState(key) < 0)
                buttons |= flag;
        }
        frameCallback().platformOnMouseExited(CPoint(where.x, where.y), buttons);
    }

    // Wheel messages carry the pointer in screen coordinates, and a distance in 120ths of a notch. One the
    // frame does not use goes on to the parent, which may scroll.
    bool wheel(CMouseWheelAxis axis, WPARAM wParam, LPARAM lParam)
    {
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &where);
        // WHEEL_DELTA is 120: a delta of 240 gives 2.0 notches, -120 gives -1.0.
        const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        // The callback's answer becomes the message's answer, so an unused wheel message goes on
        // to DefWindowProcW.
        return frameCallback().platformOnMouseWheel(CPoint(where.x, where.y), axis, distance,
                                                    buttonsFromMouse(GET_KEYSTATE_WPARAM(wParam), altHeld()));
    }

    // Answers whether the frame used the key.
    bool key(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CHAR || message == WM_SYSCHAR)
        {
            // The reader may yield no key code for a character, and then the character counts as
            // unused.
            const auto code = characters.read(static_cast<wchar_t>(wParam), currentKeyModifiers());
            return code && frameCallback().platformOnKeyDown(*code);
        }
        // Bit 24 of lParam marks extended keys, such as the right Ctrl and the arrow block, which
        // share virtual keys with others.
        constexpr LPARAM kExtendedKey = 1 << 24;
        const auto code = keyCodeFromVirtualKey(wParam, (lParam & kExtendedKey) != 0, currentKeyModifiers());
        if (!code)
            return false;
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        // Both key-down messages go to key down and both key-up messages go to key up.
        return down ? frameCallback().platformOnKeyDown(*code) : frameCallback().platformOnKeyUp(*code);
    }

    void onResized(int width, int height)
    {
        const CRect size = getSize();
        // The frame keeps its top-left corner and takes the client size Windows reports.
        takeWindowSize(CRect(size.left, size.top, size.left + width, size.top + height));
    }

    void moveWindow() override
    {
        const CRect size = getSize();
        SetWindowPos(window, nullptr, static_cast<int>(size.left), static_cast<int>(size.top), windowWidth(),
                     windowHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void dropBackBuffer() noexcept override
    {
        // The cached bitmaps belong to the target, so they are dropped with it. The cache is
        // cleared before the target is released.
        bitmaps.clear();
        target.reset();
        backBuffer.reset();
    }

    bool makeBackBuffer(int width, int height) override
    {
        // An existing target is reused as it is, and the width and height passed in are not looked
        // at then.
        if (target)
            return true;
        // Pixels of the window, whatever the DPI: the frame's zoom does the scaling.
        const auto properties = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT,
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), float(kDefaultDpi),
            float(kDefaultDpi));
        if (FAILED(wic->CreateBitmap(UINT(width), UINT(height), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapCacheOnLoad, backBuffer.put())) ||
            FAILED(d2d->CreateWicBitmapRenderTarget(backBuffer.get(), properties, target.put())))
        {
            // On failure both the WIC bitmap and the target are released together, so the next
            // paint tries to make both again.
            dropBackBuffer();
            return false;
        }
        return true;
    }

    // The painted area goes to the window through the device context of the paint under way.
    void onPaint()
    {
        PAINTSTRUCT paintStruct{};
        // `copyToWindow` draws through `paintDC`, which is only valid between BeginPaint and
        // EndPaint.
        paintDC = BeginPaint(window, &paintStruct);
        const RECT& area = paintStruct.rcPaint;
        if (!paint(CRect(area.left, area.top, area.right, area.bottom)))
            return;
        paintDC = nullptr;
        EndPaint(window, &paintStruct);
    }

    std::unique_ptr<CDrawContext> beginDraw(const CRect& bufferRect) override
    {
        // Every BeginDraw here is matched by the EndDraw in `endDraw`, and the draw context only
        // draws in between.
        target->BeginDraw();
        return std::make_unique<D2DDrawContext>(target.get(), write.get(), bitmaps, bufferRect);
    }

    // A target that Direct2D lost is made anew, and the whole window drawn again.
    bool endDraw() override
    {
        // Any result other than D2DERR_RECREATE_TARGET counts as success. A lost target is dropped
        // with its bitmaps, and the next paint makes a new one.
        if (target->EndDraw() != static_cast<HRESULT>(D2DERR_RECREATE_TARGET))
            return true;
        dropBackBuffer();
        InvalidateRect(window, nullptr, FALSE);
        return false;
    }

    void copyToWindow(const CRect& area) override
    {
        // The lock covers only the area to copy: area (10,20)-(110,70) locks a 100 by 50 rectangle
        // at (10,20), and its data pointer starts at that corner.
        const WICRect lockArea{static_cast<INT>(area.left), static_cast<INT>(area.top),
                               static_cast<INT>(area.getWidth()), static_cast<INT>(area.getHeight())};
        ComPtr<IWICBitmapLock> lock;
        UINT stride = 0;
        UINT bytes = 0;
        BYTE* pixels = nullptr;
        if (FAILED(backBuffer->Lock(&lockArea, WICBitmapLockRead, lock.put())) ||
            FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&bytes, &pixels)) || !pixels)
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        // The width is the stride in pixels, so each DIB row matches a row of the locked memory
        // even when the stride is wider than the area.
        info.bmiHeader.biWidth = static_cast<LONG>(stride / 4);
        info.bmiHeader.biHeight = -lockArea.Height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The source starts at (0,0) because the pixel pointer already points at the locked area's
        // top-left.
        StretchDIBits(paintDC, lockArea.X, lockArea.Y, lockArea.Width, lockArea.Height, 0, 0, lockArea.Width,
                      lockArea.Height, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    }

    ComScope com;
    ComPtr<ID2D1Factory> d2d;
    ComPtr<IDWriteFactory> write;
    ComPtr<IWICImagingFactory> wic;
    ComPtr<IWICBitmap> backBuffer;
    ComPtr<ID2D1RenderTarget> target;
    D2DBitmapCache bitmaps;
    HWND window = nullptr;
    HDC paintDC = nullptr;
    bool classAcquired = false;
    // Whether a WM_MOUSELEAVE has been asked for since the pointer last entered.
    bool trackingLeave = false;
    CharacterReader characters;
    std::function<void(double)> dpiChanged;
};

} // namespace

std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size, HWND parent,
                                            HINSTANCE module)
{
    // A null callback, a null parent or a parent that is not a window gives no frame.
    if (!callback || !parent || !IsWindow(parent))
        return nullptr;
    auto frame = std::make_unique<Frame>(callback, size);
    // A frame that fails to open is destroyed here, and its destructor undoes the steps that
    // `open` finished.
    if (!frame->open(parent, module))
        return nullptr;
    return frame;
}

double dpiScaleOf(HWND window) noexcept
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // GetDpiForWindow is looked up at run time, once, because user32 on older Windows versions
    // lacks it.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    // Without the function, a window or a DPI, the scale is 1.0. 144 DPI gives 144 / 96 = 1.5.
    return dpi > 0 ? double(dpi) / kDefaultDpi : 1.0;
}

} // namespace VSTGUI::Win32
