// The drawing surface views paint on. The base class keeps the drawing state (colours, font, line
// width, alpha, the transform stack and the clip); a back end (cairo here) does the painting.
//
// Coordinates: views draw in their own coordinates; the current transform maps them to device
// pixels. The clip is kept in device pixels and answered in current coordinates.
#pragma once

#include "ccolor.h"
#include "cfont.h"
#include "cgradient.h"
#include "cgraphicspath.h"
#include "cgraphicstransform.h"
#include "crect.h"
#include "vstguibase.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class CBitmap;

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked
};

enum CDrawModeFlags : int32_t
{
    kAliasing = 0,
    kAntiAliasing = 1,
};

class CDrawContext : public CBaseObject
{
public:
    enum PathDrawMode
    {
        kPathFilled,
        kPathFilledEvenOdd,
        kPathStroked
    };

    // Saves the current transform and multiplies `transform` onto it for the life of this object.
    class Transform
    {
    public:
        Transform(CDrawContext& context, const CGraphicsTransform& transform) : ctx(context)
        {
            ctx.pushTransform(transform);
        }
        ~Transform() noexcept { ctx.popTransform(); }
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& ctx;
    };

    explicit CDrawContext(const CRect& surfaceRect);

    // Drawing state.
    void setLineWidth(CCoord width) noexcept { state.lineWidth = width; }
    CCoord getLineWidth() const noexcept { return state.lineWidth; }
    void setDrawMode(int32_t mode) noexcept { state.drawMode = mode; }
    int32_t getDrawMode() const noexcept { return state.drawMode; }
    void setFillColor(const CColor& color) noexcept { state.fillColor = color; }
    CColor getFillColor() const noexcept { return state.fillColor; }
    void setFrameColor(const CColor& color) noexcept { state.frameColor = color; }
    CColor getFrameColor() const noexcept { return state.frameColor; }
    void setFontColor(const CColor& color) noexcept { state.fontColor = color; }
    CColor getFontColor() const noexcept { return state.fontColor; }
    void setFont(const CFontDesc* font, CCoord size = 0, int32_t style = -1);
    const CFontDesc& getFont() const noexcept { return state.font; }
    void setGlobalAlpha(float alpha) noexcept { state.globalAlpha = alpha; }
    float getGlobalAlpha() const noexcept { return state.globalAlpha; }

    // The clip, set in current coordinates and bounded by the surface.
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();

    void pushTransform(const CGraphicsTransform& transform);
    void popTransform();
    const CGraphicsTransform& getCurrentTransform() const noexcept { return state.transform; }

    // Saves and restores the whole drawing state, clip and transform included.
    void saveGlobalState();
    void restoreGlobalState();

    const CRect& getSurfaceRect() const noexcept { return surfaceRect; }

    // Painting, in current coordinates.
    virtual void drawLine(const CPoint& start, const CPoint& end) = 0;
    virtual void drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines);
    virtual void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    virtual void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    virtual void clearRect(const CRect& rect) = 0;
    virtual void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled) = 0;
    virtual void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                                    const CPoint& endPoint, bool evenOdd = false) = 0;
    // Draws the bitmap's pixels starting at `offset` into `dest`, unscaled.
    virtual void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                            float alpha = 1.f) = 0;
    // Draws one line of UTF-8 text vertically centred in `rect`, aligned horizontally, clipped to it.
    virtual void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign = kCenterText,
                            bool antialias = true) = 0;
    virtual CCoord getStringWidth(const std::string& text) = 0;

    CGraphicsPath* createGraphicsPath() { return new CGraphicsPath; }
    CGraphicsPath* createRoundRectGraphicsPath(const CRect& rect, CCoord radius);

protected:
    struct State
    {
        CColor fillColor{kWhiteCColor};
        CColor frameColor{kBlackCColor};
        CColor fontColor{kBlackCColor};
        CFontDesc font;
        CCoord lineWidth{1.};
        int32_t drawMode{kAliasing};
        float globalAlpha{1.f};
        CGraphicsTransform transform;
        CRect clipDevice;
    };
    const State& currentState() const noexcept { return state; }

private:
    CRect surfaceRect;
    State state;
    std::vector<State> stateStack;
    std::vector<CGraphicsTransform> transformStack;
};

} // namespace VSTGUI
