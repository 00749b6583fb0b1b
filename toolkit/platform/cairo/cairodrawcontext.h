// The cairo back end of CDrawContext.
//
// A platform makes one per paint over an image surface: the X11 frame over its back buffer, the
// offscreen frame over its image. Device space is the surface's pixels; `drawableRect` is the part of
// the surface the context may draw on (normally 0, 0, width, height).
#pragma once

#include "cairohandles.h"
#include "cdrawcontext.h"

namespace VSTGUI
{

class CairoDrawContext : public CDrawContext
{
public:
    // Shares the surface (adds a reference) and creates its own cairo_t on it.
    CairoDrawContext(cairo_surface_t* surface, const CRect& drawableRect);
    ~CairoDrawContext() noexcept override;

    void clearRect(const CRect& rect) override;
    CCoord getStringWidth(const std::string& text) override;

    // Flushes pending drawing to the surface.
    void flush() noexcept;
    cairo_t* getCairo() const noexcept { return cr.get(); }

private:
    // Applies the current transform and clip to the cairo context; answers false when the clip is
    // empty and nothing would be drawn.
    bool prepare();
    void setSourceColor(const CColor& color, float extraAlpha = 1.f);

    // prepare(), then the rectangle `pixels` as the path under a saved state with no transform, which the
    // caller restores once it has drawn; false when nothing would be drawn.
    bool preparePixelRect(const CRect& pixels);
    void fillPixelRect(const CRect& pixels, const CColor& color) override;
    void strokePixelRect(const CRect& centreLine, CCoord width, const CColor& color) override;
    void strokeLine(const CPoint& from, const CPoint& to, CCoord width) override;

    // Makes `path` cairo's current path.
    void addPath(const CGraphicsPath& path);
    void strokePath(const CGraphicsPath& path, CCoord width) override;
    void fillPath(const CGraphicsPath& path, bool evenOdd) override;
    void fillGradient(const CGraphicsPath& path, const CGradient& gradient, const CPoint& startPoint,
                      const CPoint& endPoint, bool evenOdd) override;

    void drawImage(IPlatformBitmap& image, double imageScale, const CRect& dest, const CPoint& offset,
                   float alpha) override;

    // Makes the state's font cairo's, with the options every text is measured and drawn with.
    void selectFont(bool antialias);
    void drawText(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign, bool antialias) override;

    Cairo::Surface surface;
    Cairo::Context cr;
};

} // namespace VSTGUI
