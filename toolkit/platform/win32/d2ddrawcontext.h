// The Direct2D back end of CDrawContext, with DirectWrite for text.
//
// A frame makes one per paint over its render target, between the target's BeginDraw and EndDraw.
// Device space is the target's pixels. Images become Direct2D bitmaps of that target the first time it
// draws them (the cache belongs to the target's owner, which drops it when it makes a new target).
// Fonts: a family the system does not have is drawn with one of kFallbackFontFamilies. Text is laid out
// with the font's own advances (natural measuring) and drawn where they put it, its origin not snapped to
// a pixel, so that its width follows the zoom exactly. (Wine draws each glyph's image on a whole pixel.)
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

// Arial, the stock fonts' family, is on every Windows system; where it is missing (Wine, which sees the
// fonts of the system it runs on) a face with its metrics takes its place, Liberation Sans or Arimo, so that
// texts keep the widths the descriptions were laid out for; Tahoma is Wine's own sans serif face.
inline constexpr std::array<const wchar_t*, 4> kFallbackFontFamilies{L"Arial", L"Liberation Sans", L"Arimo",
                                                                     L"Tahoma"};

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

    void clearRect(const CRect& rect) override;
    CCoord getStringWidth(const std::string& text) override;

private:
    class Scope;
    ComPtr<ID2D1SolidColorBrush> brush(const CColor& color, float extraAlpha = 1.f);

    void strokeLine(const CPoint& from, const CPoint& to, CCoord width) override;
    void fillPixelRect(const CRect& pixels, const CColor& color) override;
    void strokePixelRect(const CRect& centreLine, CCoord width, const CColor& color) override;

    // The path as a Direct2D geometry of the render target's factory; null when it cannot be made.
    ComPtr<ID2D1PathGeometry> geometry(const CGraphicsPath& path, bool evenOdd);
    void strokePath(const CGraphicsPath& path, CCoord width) override;
    void fillPath(const CGraphicsPath& path, bool evenOdd) override;
    void fillGradient(const CGraphicsPath& path, const CGradient& gradient, const CPoint& startPoint,
                      const CPoint& endPoint, bool evenOdd) override;

    // Makes the bitmap a Direct2D bitmap of the target once, in the owner's cache.
    void drawImage(IPlatformBitmap& image, double imageScale, const CRect& dest, const CPoint& offset,
                   float alpha) override;

    // One line of text in the state's font, not wrapped.
    ComPtr<IDWriteTextLayout> layout(const std::string& text);
    void drawText(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign, bool antialias) override;

    ID2D1RenderTarget* target;
    IDWriteFactory* write;
    D2DBitmapCache& bitmapCache;
};

} // namespace VSTGUI::Win32
