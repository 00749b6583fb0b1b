/*
 * Holds the process-wide platform factory, the table of frame factories keyed by platform type
 * name, and the list of run loops of open frames, each in a function-local static that is built on
 * first use. setPlatformFactory swaps in a new factory and returns the old one.
 * createPlatformFrame looks a name up and calls the factory stored under it. CFrame pairs
 * addFrameRunLoop with removeFrameRunLoop, and getCurrentRunLoop answers the last entry still in
 * the list.
 */
#include "iplatformfactory.h"
#include "iplatformrunloop.h"

#include <map>
#include <utility>
#include <vector>

namespace VSTGUI
{
namespace
{

std::unique_ptr<IPlatformFactory>& platformFactory() noexcept
{
    static std::unique_ptr<IPlatformFactory> factory;
    return factory;
}

std::map<std::string, PlatformFrameFactory>& frameFactories()
{
    static std::map<std::string, PlatformFrameFactory> table;
    return table;
}

// The SharedPointer keeps the run loop referenced for as long as its owner's entry stays in the
// list.
struct FrameRunLoop
{
    const void* owner;
    SharedPointer<IPlatformRunLoop> runLoop;
};

std::vector<FrameRunLoop>& frameRunLoops()
{
    static std::vector<FrameRunLoop> list;
    return list;
}

} // namespace

std::unique_ptr<IPlatformFactory> setPlatformFactory(std::unique_ptr<IPlatformFactory> factory) noexcept
{
    // The previous factory goes back to the caller, who owns it and may reinstall it later;
    // passing null leaves no factory installed.
    return std::exchange(platformFactory(), std::move(factory));
}

const IPlatformFactory* getPlatformFactory() noexcept
{
    return platformFactory().get();
}

const char* platformTypeName(PlatformType type) noexcept
{
    switch (type)
    {
    case PlatformType::kHWND:
        return kPlatformTypeNameHWND;
    case PlatformType::kX11EmbedWindowID:
        return kPlatformTypeNameX11;
    case PlatformType::kOffscreen:
        return kPlatformTypeNameOffscreen;
    // The default falls through to the build's native name: HWND on Windows builds,
    // X11EmbedWindowID on all others.
    case PlatformType::kDefaultNative:
        break;
    }
#ifdef _WIN32
    return kPlatformTypeNameHWND;
#else
    return kPlatformTypeNameX11;
#endif
}

void registerPlatformFrameFactory(const std::string& platformTypeName, PlatformFrameFactory factory)
{
    // A second registration under the same name replaces the first.
    frameFactories()[platformTypeName] = std::move(factory);
}

std::unique_ptr<IPlatformFrame> createPlatformFrame(const std::string& platformTypeName,
                                                    IPlatformFrameCallback* frame, const CRect& size,
                                                    void* parent, IPlatformFrameConfig* config)
{
    const auto it = frameFactories().find(platformTypeName);
    // An unknown name and a name registered with an empty std::function both answer null, so
    // CFrame::open can fail without calling anything.
    if (it == frameFactories().end() || !it->second)
        return nullptr;
    return it->second(frame, size, parent, config);
}

IPlatformRunLoop* getCurrentRunLoop() noexcept
{
    auto& list = frameRunLoops();
    // The last one added wins: with frames A and then B open, B's loop is current; after B closes,
    // A's is current again.
    return list.empty() ? nullptr : list.back().runLoop.get();
}

void addFrameRunLoop(const void* owner, IPlatformRunLoop* runLoop)
{
    // A null run loop adds no entry, so such a frame never becomes the source of the current run
    // loop.
    if (runLoop)
        frameRunLoops().push_back({owner, runLoop});
}

void removeFrameRunLoop(const void* owner) noexcept
{
    auto& list = frameRunLoops();
    // Every entry of `owner` is erased, so a frame added twice is fully removed, and the other
    // frames keep their order.
    std::erase_if(list, [owner](const FrameRunLoop& entry) { return entry.owner == owner; });
}

} // namespace VSTGUI
