// The drawing surface views paint on. The base class keeps the drawing state (colours, font, line
// width, alpha, the transform stack and the clip) and the pixel rules every back end draws by; a back
// end (cairo on Linux, Direct2D on Windows) does the painting through the operations its API needs.
//
// Coordinates: views draw in their own coordinates; the current transform maps them to device
// pixels. The clip is kept in device pixels and answered in current coordinates.
//
// Pixel rules, held here so that every back end draws a page alike:
// - the clip is snapped to whole device pixels (pixelClip), so that a pixel belongs wholly to one view
//   and zoomed view edges show no half-covered seams;
// - rectangles lie on the device pixel grid, and a rectangle's frame lies inside it and inside the
//   surface, whole device pixels wide and at least one (drawRect, drawRoundRect), so that no side of a
//   frame falls between pixels or off a window cut a pixel short;
// - a stroke is at least one device pixel wide (strokeWidth), or it would miss every pixel centre
//   when drawn aliased;
// - lines of odd width are centred on pixel centres (drawLine);
// - a line of text is aligned in its rectangle as the rectangle lies on the pixel grid, on a baseline
//   centred between the font's ascent and descent and on a whole device pixel, so that glyphs hinted
//   vertically keep their rows crisp (textOrigin); glyphs are placed where their unhinted advances put
//   them at any zoom, so a text at 65 % is 65 % as wide as at 100 %;
// - ellipses are paths (drawEllipse);
// - a bitmap is drawn from its representation that fits the drawing scale (drawBitmap).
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
class IPlatformBitmap;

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

    // Painting, in current coordinates, by the pixel rules above. Each call checks its arguments and
    // reaches the back end through the hooks below.
    void drawLine(const CPoint& start, const CPoint& end);
    void drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    // A rectangle with corners rounded by `radius`, on the pixel grid as drawRect's.
    void drawRoundRect(const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled);
    void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                            const CPoint& endPoint, bool evenOdd = false);
    // Draws the part of the bitmap that starts at `offset` into `dest`, at the bitmap's size, from the
    // representation that fits the drawing scale (the current transform's device pixels a unit): the 1x
    // image up to 100 %, the 2x image above, drawn down to the scale.
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f);
    // Draws one line of UTF-8 text vertically centred in `rect`, aligned horizontally, clipped to it.
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign = kCenterText,
                    bool antialias = true);
    // Makes `rect` transparent.
    virtual void clearRect(const CRect& rect) = 0;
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

    // The clip in device pixels, its edges snapped to the nearest pixel edge; empty when nothing would
    // be drawn.
    CRect pixelClip() const noexcept;
    // Where a line of text `textWidth` wide starts on its baseline in `rect` (current coordinates),
    // aligned by `hAlign`, for a font of `ascent` and `descent`.
    CPoint textOrigin(const CRect& rect, CHoriTxtAlign hAlign, CCoord textWidth, CCoord ascent,
                      CCoord descent) const noexcept;

    // The back end's hooks. Each draws inside the pixel clip, with the current transform unless it says
    // otherwise, in the current colours and global alpha.
    //
    // Rectangles in device pixels, drawn with no transform: a fill, and a frame whose pen, `width`
    // device pixels wide, runs along `centreLine`.
    virtual void fillPixelRect(const CRect& pixels, const CColor& color) = 0;
    virtual void strokePixelRect(const CRect& centreLine, CCoord width, const CColor& color) = 0;
    // Strokes in the frame colour, `width` wide in current coordinates.
    virtual void strokeLine(const CPoint& from, const CPoint& to, CCoord width) = 0;
    virtual void strokePath(const CGraphicsPath& path, CCoord width) = 0;
    // Fills in the fill colour or the gradient, by the even-odd rule or else the non-zero one.
    virtual void fillPath(const CGraphicsPath& path, bool evenOdd) = 0;
    virtual void fillGradient(const CGraphicsPath& path, const CGradient& gradient, const CPoint& startPoint,
                              const CPoint& endPoint, bool evenOdd) = 0;
    // drawBitmap of a bitmap's representation `image`, which has `imageScale` pixels a unit: the part from
    // `offset` (in units) on, into `dest`; drawString of a text that is not empty.
    virtual void drawImage(IPlatformBitmap& image, double imageScale, const CRect& dest, const CPoint& offset,
                           float alpha) = 0;
    virtual void drawText(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign,
                          bool antialias) = 0;

private:
    // How many device pixels one unit of current coordinates spans.
    double deviceScale() const noexcept;
    // The width of a stroke in current coordinates: the line width, but at least one device pixel.
    CCoord strokeWidth() const noexcept;
    // `rect` in device pixels, its edges snapped to the nearest pixel edge.
    CRect devicePixels(const CRect& rect) const noexcept;
    // The frame of the current line width inside `rect`: its width in whole device pixels (at least one)
    // and the line its pen runs along, in device pixels, inside the surface as well; it shows unless
    // `rect` lies wholly outside the surface.
    struct PixelFrame
    {
        CRect centreLine;
        CCoord width;
        bool shows;
    };
    PixelFrame pixelFrame(const CRect& rect) const noexcept;

    CRect surfaceRect;
    State state;
    std::vector<State> stateStack;
    std::vector<CGraphicsTransform> transformStack;
};

} // namespace VSTGUI
