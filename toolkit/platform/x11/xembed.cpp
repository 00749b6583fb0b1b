#include "xembed.h"

#include "x11handles.h"

#include <X11/Xatom.h>
#include <array>

namespace VSTGUI::X11
{

namespace
{

Atom xembedInfoAtom(Display* display) noexcept
{
    return XInternAtom(display, "_XEMBED_INFO", False);
}

} // namespace

void setXEmbedInfo(Display* display, Window window, XEmbedInfo info) noexcept
{
    // Xlib takes format-32 property data as an array of long, whatever the size of long.
    std::array<long, 2> data{static_cast<long>(info.version), static_cast<long>(info.flags)};
    const auto atom = xembedInfoAtom(display);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

std::optional<XEmbedInfo> readXEmbedInfo(Display* display, Window window) noexcept
{
    const auto atom = xembedInfoAtom(display);
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(display, window, atom, 0, 2, False, atom, &actualType, &actualFormat, &count,
                           &remaining, &bytes) != Success)
        return std::nullopt;
    const XFreeHandle<unsigned char> data(bytes);
    if (!data || actualType != atom || actualFormat != 32 || count != 2)
        return std::nullopt;
    // Format-32 property data arrives as an array of long, whatever the size of long.
    const auto* values = reinterpret_cast<const long*>(data.get());
    return XEmbedInfo{static_cast<std::uint32_t>(values[0]), static_cast<std::uint32_t>(values[1])};
}

} // namespace VSTGUI::X11
