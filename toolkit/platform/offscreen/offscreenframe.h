// The offscreen platform's frame: it draws into a cairo image of its size, for tests and for
// rendering a UI description to PNG. Offscreen::install() (offscreenplatform.h) registers it under
// "Offscreen". Events are sent by calling the frame's IPlatformFrameCallback operations directly
// (CFrame::platformOnMouseDown and so on). GUI thread only.
#pragma once

#include "cairohandles.h"
#include "ccolor.h"
#include "platform/iplatformframe.h"

#include <string>

namespace VSTGUI
{
class CFrame;
}

namespace VSTGUI::Offscreen
{

class OffscreenFrame final : public IPlatformFrame
{
public:
    OffscreenFrame(IPlatformFrameCallback* frame, const CRect& size);

    PlatformType getPlatformType() const noexcept override { return PlatformType::kOffscreen; }
    void* getPlatformRepresentation() const noexcept override { return image.get(); }
    CRect getSize() const override { return size; }
    bool setSize(const CRect& newSize) override;
    void invalidRect(const CRect& rect) override;
    void redrawInvalidRegions() override;
    void setKeyboardFocus(bool wanted) override { keyboardFocus = wanted; }

    bool hasKeyboardFocus() const noexcept { return keyboardFocus; }
    // Whether a region waits for redrawing.
    bool hasInvalidRegion() const noexcept { return !invalid.isEmpty(); }
    cairo_surface_t* getImage() const noexcept { return image.get(); }
    int getImageWidth() const noexcept;
    int getImageHeight() const noexcept;
    // The pixel at x, y (window pixels), un-premultiplied; transparent black outside the image.
    CColor getPixel(int x, int y) const;
    bool writePNG(const std::string& path) const;

private:
    IPlatformFrameCallback* callback;
    CRect size;
    CRect invalid;
    Cairo::Surface image;
    bool keyboardFocus{false};
};

// The offscreen platform frame of an open frame, or null when it is on another platform.
OffscreenFrame* getOffscreenFrame(const CFrame* frame) noexcept;
// Redraws the whole frame into its image now.
void renderFrame(CFrame* frame);

} // namespace VSTGUI::Offscreen
