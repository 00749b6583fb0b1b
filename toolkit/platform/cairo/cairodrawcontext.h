// The cairo back end of CDrawContext.
//
// A platform makes one per paint: the X11 side wraps an xlib surface of its window, the offscreen
// side an image surface. Device space is the surface's pixels; `drawableRect` is the part of the
// surface the context may draw on (normally 0, 0, width, height).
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

    void drawLine(const CPoint& start, const CPoint& end) override;
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void clearRect(const CRect& rect) override;
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled) override;
    void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                            const CPoint& endPoint, bool evenOdd = false) override;
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f) override;
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign = kCenterText,
                    bool antialias = true) override;
    CCoord getStringWidth(const std::string& text) override;

    // Flushes pending drawing to the surface.
    void flush() noexcept;
    cairo_t* getCairo() const noexcept { return cr.get(); }

private:
    // Applies the current transform and clip to the cairo context; answers false when the clip is
    // empty and nothing would be drawn.
    bool prepare();
    void setSourceColor(const CColor& color, float extraAlpha = 1.f);
    void applyLineWidth();
    void selectFont();
    void addPath(const CGraphicsPath& path);

    Cairo::Surface surface;
    Cairo::Context cr;
};

} // namespace VSTGUI
