// The UI description reader on any document: it refuses it or builds what it can, never crashes and never
// allocates without bound. Every template the document names is built and drawn into a small offscreen
// frame, as uidesc-render does at a fixed size.
#include "cairoexit.h"
#include "offscreenframe.h"
#include "offscreenplatform.h"
#include "vstgui.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

using namespace VSTGUI;

constexpr std::size_t kMostTemplates = 4;

} // namespace

// Cairo and fontconfig keep font caches for the life of the process; released at exit, they stay out of
// the leak checker's report.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Offscreen::install();
    std::atexit([] { releaseFontCachesAtExit(); });
    return 0;
}

// Fontconfig and cairo load their configuration and grow their font caches when a document first names a
// font; the leak checker that runs after each input cannot follow their internal pointers. Allocations
// made inside those two libraries are theirs to keep; every other allocation is still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto description = makeOwned<UIDescription>(CResourceDescription("fuzz.uidesc"));
    if (!description->parseText(text))
        return 0;
    std::size_t built = 0;
    for (const std::string& name : description->getTemplateNames())
    {
        if (built++ == kMostTemplates)
            break;
        CView* view = description->createView(name.c_str(), nullptr);
        if (!view)
            continue;
        auto frame = makeOwned<CFrame>(CRect(0, 0, 64, 48), nullptr);
        if (!frame->open(nullptr, PlatformType::kOffscreen))
        {
            view->forget();
            continue;
        }
        frame->addView(view);
        Offscreen::renderFrame(frame);
    }
    return 0;
}
