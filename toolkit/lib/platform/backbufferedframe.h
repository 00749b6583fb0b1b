// What the native window platforms' frames share: a frame is a window of whole pixels that draws the
// invalid area into a back buffer of its own size and copies the painted area to the window in one step,
// so a redraw never shows half-painted views. A platform derives its frame from BackBufferedFrame and
// supplies the back buffer, a draw context over it, the copy to the window and the window's geometry.
//
// Life time: the IPlatformFrameCallback may close the frame from any callback, which deletes it. Code
// that goes on after a callback takes a LifeGuard first and asks it afterwards.
//
// Threads: GUI thread only, like every platform frame.
#pragma once

#include "iplatformframe.h"

#include <memory>

namespace VSTGUI
{

class BackBufferedFrame : public IPlatformFrame
{
public:
    CRect getSize() const override { return placement; }
    // Takes the new size and position, moves the window and invalidates all of it.
    bool setSize(const CRect& newSize) override;

protected:
    BackBufferedFrame(IPlatformFrameCallback* frameCallback, const CRect& frameSize) noexcept;

    // Whether the frame still exists: false once a callback has closed (deleted) it.
    class LifeGuard
    {
    public:
        explicit LifeGuard(std::weak_ptr<const void> frameLife) noexcept : life(std::move(frameLife)) {}
        bool frameAlive() const noexcept { return !life.expired(); }

    private:
        std::weak_ptr<const void> life;
    };
    LifeGuard lifeGuard() const noexcept { return LifeGuard(life); }

    // A window extent in pixels: the frame's rounded to whole pixels, at least one.
    static int windowExtent(CCoord extent) noexcept;
    int windowWidth() const noexcept { return windowExtent(placement.getWidth()); }
    int windowHeight() const noexcept { return windowExtent(placement.getHeight()); }

    // The window system reports the window at `windowSize` (whole pixels). When its extents differ from
    // the frame's, the frame takes it and drops the back buffer; answers whether it did.
    bool takeWindowSize(const CRect& windowSize);

    // Draws the part of `area` (window pixels) that lies in the window, widened to whole pixels: into the
    // back buffer through the callback, clipped to it, and then onto the window. Answers false when a
    // callback closed the frame meanwhile, which deleted it.
    bool paint(const CRect& area);

    IPlatformFrameCallback& frameCallback() const noexcept { return *callback; }

    // The platform's part. The back buffer is `width` by `height` pixels; makeBackBuffer answers whether
    // it is there (made now or kept from before), dropBackBuffer lets it go when the window's size changes
    // (with whatever else follows the size).
    virtual bool makeBackBuffer(int width, int height) = 0;
    virtual void dropBackBuffer() noexcept = 0;
    // A draw context over the back buffer whose surface is `bufferRect`, for one paint. endDraw, after the
    // context is gone, answers whether the drawing reached the back buffer and may be copied.
    virtual std::unique_ptr<CDrawContext> beginDraw(const CRect& bufferRect) = 0;
    virtual bool endDraw() { return true; }
    // Copies `area` (whole pixels inside the window) of the back buffer to the window.
    virtual void copyToWindow(const CRect& area) = 0;
    // Moves and sizes the native window to getSize().
    virtual void moveWindow() = 0;

private:
    IPlatformFrameCallback* callback;
    CRect placement; // the window's size and position in its parent
    std::shared_ptr<const void> life = std::make_shared<char>();
};

} // namespace VSTGUI
