#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace VSTGUI::X11::Test
{

// A private X server for one test program: Xvfb picks a free display itself (-displayfd), so parallel test
// programs never race for a display number. The server is terminated and reaped on destruction.
class XvfbServer
{
public:
    // Starts Xvfb; empty when the binary is not installed or the server does not come up.
    static std::optional<XvfbServer> start();

    XvfbServer(XvfbServer&& other) noexcept;
    XvfbServer& operator=(XvfbServer&&) = delete;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // The display name, e.g. ":3".
    const std::string& displayName() const noexcept { return name; }

private:
    XvfbServer(pid_t serverPid, std::string displayName) noexcept
        : pid(serverPid), name(std::move(displayName))
    {
    }

    pid_t pid;
    std::string name;
};

} // namespace VSTGUI::X11::Test
