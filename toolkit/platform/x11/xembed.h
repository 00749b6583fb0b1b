#pragma once

#include <X11/Xlib.h>
#include <cstdint>
#include <optional>

namespace VSTGUI::X11
{

// The XEmbed protocol version this client speaks and the flag an embedder reads to decide whether to map us.
constexpr std::uint32_t kXEmbedVersion = 0;
constexpr std::uint32_t kXEmbedMapped = 1u << 0;

// XEmbed client messages sent by an embedder (a host window) to its embedded client (data.l[1]).
constexpr long kXEmbedWindowActivate = 1;
constexpr long kXEmbedWindowDeactivate = 2;
constexpr long kXEmbedFocusIn = 4;
constexpr long kXEmbedFocusOut = 5;

struct XEmbedInfo
{
    std::uint32_t version = kXEmbedVersion;
    std::uint32_t flags = 0;
};

// Writes the _XEMBED_INFO property (version, flags) of a window.
void setXEmbedInfo(Display* display, Window window, XEmbedInfo info) noexcept;

// Reads the _XEMBED_INFO property; empty when the window has none or it is malformed.
std::optional<XEmbedInfo> readXEmbedInfo(Display* display, Window window) noexcept;

} // namespace VSTGUI::X11
