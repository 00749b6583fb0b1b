#include "x11errortrap.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace VSTGUI::X11
{

namespace
{

struct TrappedDisplay
{
    Display* display;
    bool errorSeen;
};

// Xlib calls the error handler on whichever thread reads the error, so the registry is locked; only GUI
// code and X error paths take the lock.
struct Registry
{
    std::mutex mutex;
    std::vector<TrappedDisplay> displays;
    XErrorHandler previous = nullptr;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

int onXError(Display* display, XErrorEvent* error)
{
    XErrorHandler previous = nullptr;
    {
        auto& r = registry();
        const std::lock_guard lock(r.mutex);
        const auto found = std::find_if(r.displays.begin(), r.displays.end(),
                                        [display](const TrappedDisplay& t) { return t.display == display; });
        if (found != r.displays.end())
        {
            found->errorSeen = true;
            return 0;
        }
        previous = r.previous;
    }
    return previous != nullptr ? previous(display, error) : 0;
}

} // namespace

ErrorTrap::ErrorTrap(Display* trapped) : display(trapped)
{
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    if (r.displays.empty())
    {
        const auto before = XSetErrorHandler(onXError);
        if (before != onXError)
            r.previous = before;
    }
    r.displays.push_back({display, false});
}

ErrorTrap::~ErrorTrap()
{
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    std::erase_if(r.displays, [this](const TrappedDisplay& t) { return t.display == display; });
    if (!r.displays.empty())
        return;
    // Hand the process its previous handler back, unless someone replaced ours meanwhile.
    const auto current = XSetErrorHandler(r.previous);
    if (current != onXError)
        XSetErrorHandler(current);
    r.previous = nullptr;
}

bool ErrorTrap::takeError() noexcept
{
    auto& r = registry();
    const std::lock_guard lock(r.mutex);
    for (auto& t : r.displays)
    {
        if (t.display == display)
            return std::exchange(t.errorSeen, false);
    }
    return false;
}

} // namespace VSTGUI::X11
