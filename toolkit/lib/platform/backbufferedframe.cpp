/*
 * Keeps the frame's placement, turns it into whole window pixels, and paints invalid areas through
 * the callback into the back buffer before copying them to the window. A LifeGuard taken before
 * the callback tells whether the frame still exists afterwards.
 */
#include "backbufferedframe.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

BackBufferedFrame::BackBufferedFrame(IPlatformFrameCallback* frameCallback, const CRect& frameSize) noexcept
    : callback(frameCallback), placement(frameSize)
{
}

int BackBufferedFrame::windowExtent(CCoord extent) noexcept
{
    // Rounds to the nearest pixel, halves upward, and never below one: 0.4 gives 1 and 99.5 gives
    // 100.
    return static_cast<int>(std::max(1.0, std::round(extent)));
}

bool BackBufferedFrame::setSize(const CRect& newSize)
{
    placement = newSize;
    dropBackBuffer();
    moveWindow();
    invalidRect(CRect(0, 0, placement.getWidth(), placement.getHeight()));
    return true;
}

bool BackBufferedFrame::takeWindowSize(const CRect& windowSize)
{
    if (windowSize.getWidth() == windowWidth() && windowSize.getHeight() == windowHeight())
        return false;
    placement = windowSize;
    dropBackBuffer();
    return true;
}

bool BackBufferedFrame::paint(const CRect& area)
{
    const int width = windowWidth();
    const int height = windowHeight();
    const CRect bufferRect(0, 0, width, height);
    // The area is widened outward to whole pixels, so (1.5,2.2,10.3,20.9) becomes (1,2,11,21),
    // then cut to the buffer.
    CRect region(std::floor(area.left), std::floor(area.top), std::ceil(area.right), std::ceil(area.bottom));
    region.bound(bufferRect);
    if (region.isEmpty() || !makeBackBuffer(width, height))
        return true;
    const auto guard = lifeGuard();
    {
        const auto context = beginDraw(bufferRect);
        context->setClipRect(region);
        callback->platformDrawRect(context.get(), region);
    }
    // If the callback closed the frame, its members are gone, so the method returns without
    // touching them.
    if (!guard.frameAlive())
        return false;
    if (endDraw())
        copyToWindow(region);
    return true;
}

} // namespace VSTGUI
