// The Direct2D back end of CDrawContext, with DirectWrite for text.
//
// A frame makes one per paint over its render target, between the target's BeginDraw and EndDraw.
// Device space is the target's pixels. Images become Direct2D bitmaps of that target the first time it
// draws them (the cache belongs to the target's owner, which drops it when it makes a new target).
// Fonts: a family the system does not have is drawn with one of kFallbackFontFamilies.
#pragma once

#include "cdrawcontext.h"
#include "comptr.h"

#include <d2d1.h>
#include <dwrite.h>

#include <array>
#include <map>
#include <string>

namespace VSTGUI::Win32
{

class Win32Bitmap;

// DejaVu Sans, the stock fonts' family, is not on a stock Windows system; Verdana is the system family whose
// wide, open shapes and metrics it (after Bitstream Vera) resembles most, Tahoma its narrower sibling (and
// Wine's own sans serif face), Arial what every system has.
inline constexpr std::array<const wchar_t*, 3> kFallbackFontFamilies{L"Verdana", L"Tahoma", L"Arial"};

struct ResolvedFontFamily
{
    std::wstring family;
    DWRITE_FONT_STRETCH stretch;
};

// The family and width DirectWrite draws `requested` with: the family itself when the system has it; a
// family named with a width ("DejaVu Sans Condensed"), which DirectWrite files under the family without it
// ("DejaVu Sans") at that width; otherwise the first fallback the system has, or else any family it has.
ResolvedFontFamily resolveFontFamily(IDWriteFactory& write, const std::wstring& requested);

using D2DBitmapCache = std::map<const Win32Bitmap*, ComPtr<ID2D1Bitmap>>;

class D2DDrawContext : public CDrawContext
{
public:
    D2DDrawContext(ID2D1RenderTarget* target, IDWriteFactory* writeFactory, D2DBitmapCache& bitmaps,
                   const CRect& drawableRect);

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

private:
    class Scope;
    ComPtr<ID2D1SolidColorBrush> brush(const CColor& color, float extraAlpha = 1.f);
    ComPtr<ID2D1PathGeometry> geometry(const CGraphicsPath& path, bool evenOdd);
    ComPtr<IDWriteTextLayout> layout(const std::string& text);
    float strokeWidth() const;

    ID2D1RenderTarget* target;
    IDWriteFactory* write;
    D2DBitmapCache& bitmapCache;
};

} // namespace VSTGUI::Win32
