// COM entered on the calling thread for the life of the holder, and left again only if it was entered
// here: the host's thread may or may not have entered an apartment already, and either way is left as it
// was.
#pragma once

#include <objbase.h>

namespace VSTGUI::Win32
{

class ComScope
{
public:
    ComScope() noexcept : entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() noexcept
    {
        if (entered)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool entered;
};

} // namespace VSTGUI::Win32
