/*
 * Draws the toolkit's primitives with Direct2D on a render target and lays out text with
 * DirectWrite. Each drawing call opens a Scope, which pushes the context's pixel clip in device
 * space, sets the state's transform and antialias mode, and undoes both when it ends. Pixel-rect
 * calls then drop the transform and draw in device pixels. Paths become Direct2D geometry through
 * FigureBuilder, which follows cairo's figure rules and approximates arcs with Béziers. Bitmaps
 * are uploaded once per Win32Bitmap into the shared cache, and the font family is resolved against
 * the system collection on every layout.
 */
#include "d2ddrawcontext.h"

#include "win32bitmap.h"
#include "win32strings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace VSTGUI::Win32
{
namespace
{

D2D1_RECT_F rectF(const CRect& r) noexcept
{
    return D2D1::RectF(float(r.left), float(r.top), float(r.right), float(r.bottom));
}

D2D1_POINT_2F pointF(double x, double y) noexcept
{
    return D2D1::Point2F(float(x), float(y));
}

// Alpha is the color's own alpha times `alpha`; the channels are passed unpremultiplied.
D2D1_COLOR_F colorF(const CColor& c, float alpha) noexcept
{
    return D2D1::ColorF(float(c.normRed()), float(c.normGreen()), float(c.normBlue()),
                        float(c.normAlpha()) * alpha);
}

D2D1_MATRIX_3X2_F matrixOf(const CGraphicsTransform& t) noexcept
{
    // Direct2D multiplies row vectors, so m21 and m12 trade places; a point then maps to (x*m11 +
    // y*m12 + dx, x*m21 + y*m22 + dy).
    return D2D1::Matrix3x2F(float(t.m11), float(t.m21), float(t.m12), float(t.m22), float(t.dx), float(t.dy));
}

// Builds a path figure by figure, as cairo does: a move starts a figure, a closed shape is a figure of its
// own, and an arc joins the figure it follows with a line.
class FigureBuilder
{
public:
    explicit FigureBuilder(ID2D1GeometrySink* geometrySink) : sink(geometrySink) {}
    // Ends a still-open figure unclosed, so each BeginFigure is matched by an EndFigure before the
    // sink is closed.
    ~FigureBuilder() { end(false); }
    FigureBuilder(const FigureBuilder&) = delete;
    FigureBuilder& operator=(const FigureBuilder&) = delete;

    void moveTo(D2D1_POINT_2F p)
    {
        // A figure that is still open is ended open, not closed, before the new one begins.
        end(false);
        sink->BeginFigure(p, D2D1_FIGURE_BEGIN_FILLED);
        open = true;
    }
    void lineTo(D2D1_POINT_2F p)
    {
        // A line with no open figure starts one at its end point instead of adding a segment.
        if (!open)
            moveTo(p);
        else
            sink->AddLine(p);
    }
    // An elliptic arc of the ellipse in `r` from `startDeg` to `endDeg` (degrees, clockwise in device
    // space when `clockwise`), as cairo draws it: cubic Bézier pieces of at most a quarter turn each, whose
    // error stays below a thousandth of the radius. (Direct2D's own arc segments are not drawn by every
    // implementation: Wine draws them as straight lines.)
    void arc(const CRect& r, double startDeg, double endDeg, bool clockwise)
    {
        const double rx = r.getWidth() / 2.;
        const double ry = r.getHeight() / 2.;
        const CPoint c = r.getCenter();
        // Sweep is taken in the drawing direction and wrapped into 0..360: clockwise from 350 to
        // 10 gives 20, and counter-clockwise from 10 to 350 also gives 20. A full 0 to 360 turn
        // stays 360.
        double sweep = clockwise ? endDeg - startDeg : startDeg - endDeg;
        while (sweep < 0)
            sweep += 360.;
        const auto radians = [](double deg) { return deg * std::numbers::pi / 180.; };
        const auto at = [&](double a) { return pointF(c.x + rx * std::cos(a), c.y + ry * std::sin(a)); };
        // Joins the arc's start point to the open figure with a line, or begins a figure there.
        lineTo(at(radians(startDeg)));
        // One piece per started quarter turn: 100 degrees makes 2 pieces of 50, and a zero sweep
        // makes none, where max keeps the division defined.
        const int pieces = static_cast<int>(std::ceil(sweep / 90.));
        const double step = radians((clockwise ? sweep : -sweep) / std::max(pieces, 1));
        // The control points lie on the tangents at the ends, k times the radius away.
        const double k = 4. / 3. * std::tan(step / 4.);
        double a0 = radians(startDeg);
        for (int i = 0; i < pieces; ++i)
        {
            const double a1 = a0 + step;
            // The tangent at angle a is (-sin a, cos a). The first control point steps forward
            // from a0 along it, the second steps back from a1, each scaled by rx and ry.
            const auto control1 = pointF(c.x + rx * (std::cos(a0) - k * std::sin(a0)),
                                         c.y + ry * (std::sin(a0) + k * std::cos(a0)));
            const auto control2 = pointF(c.x + rx * (std::cos(a1) + k * std::sin(a1)),
                                         c.y + ry * (std::sin(a1) - k * std::cos(a1)));
            sink->AddBezier(D2D1::BezierSegment(control1, control2, at(a1)));
            a0 = a1;
        }
    }
    void close() { end(true); }

private:
    void end(bool closed)
    {
        // `open` is cleared afterwards, so repeated ends do nothing.
        if (open)
            sink->EndFigure(closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
        open = false;
    }

    ID2D1GeometrySink* sink;
    bool open = false;
};

bool hasFamily(IDWriteFontCollection& fonts, const std::wstring& family) noexcept
{
    UINT32 index = 0;
    BOOL exists = FALSE;
    // A failed lookup counts as absent, the same as a name that is not found.
    return SUCCEEDED(fonts.FindFamilyName(family.c_str(), &index, &exists)) && exists;
}

struct WidthName
{
    std::wstring_view suffix;
    DWRITE_FONT_STRETCH stretch;
};

// The widths a family name may end in, longest first.
constexpr std::array kWidthNames{
    WidthName{L" Ultra Condensed", DWRITE_FONT_STRETCH_ULTRA_CONDENSED},
    WidthName{L" Extra Condensed", DWRITE_FONT_STRETCH_EXTRA_CONDENSED},
    WidthName{L" Semi Condensed", DWRITE_FONT_STRETCH_SEMI_CONDENSED},
    WidthName{L" Ultra Expanded", DWRITE_FONT_STRETCH_ULTRA_EXPANDED},
    WidthName{L" Extra Expanded", DWRITE_FONT_STRETCH_EXTRA_EXPANDED},
    WidthName{L" Semi Expanded", DWRITE_FONT_STRETCH_SEMI_EXPANDED},
    WidthName{L" Condensed", DWRITE_FONT_STRETCH_CONDENSED},
    WidthName{L" Expanded", DWRITE_FONT_STRETCH_EXPANDED},
};

} // namespace

ResolvedFontFamily resolveFontFamily(IDWriteFactory& write, const std::wstring& requested)
{
    // Tries, in order: the name as given, the name minus a trailing width word (with that width as
    // stretch), each fallback family, then the collection's first family. Example: with "Foo Semi
    // Condensed" missing but "Foo" present, the answer is Foo with semi-condensed stretch. If the
    // collection cannot be had, or nothing matches, the requested name comes back unchanged.
    ComPtr<IDWriteFontCollection> fonts;
    if (FAILED(write.GetSystemFontCollection(fonts.put(), FALSE)))
        return {requested, DWRITE_FONT_STRETCH_NORMAL};
    if (hasFamily(*fonts.get(), requested))
        return {requested, DWRITE_FONT_STRETCH_NORMAL};
    for (const auto& width : kWidthNames)
    {
        // The size check keeps a name that is only a suffix from leaving an empty base, and
        // listing longer suffixes first stops " Semi Condensed" being read as " Condensed".
        if (requested.size() > width.suffix.size() && requested.ends_with(width.suffix))
        {
            const std::wstring base = requested.substr(0, requested.size() - width.suffix.size());
            if (hasFamily(*fonts.get(), base))
                return {base, width.stretch};
        }
    }
    for (const auto* fallback : kFallbackFontFamilies)
    {
        if (hasFamily(*fonts.get(), fallback))
            return {fallback, DWRITE_FONT_STRETCH_NORMAL};
    }
    // A system without any of them (Wine without its own fonts) still shows the text in a face it has.
    ComPtr<IDWriteFontFamily> any;
    ComPtr<IDWriteLocalizedStrings> names;
    UINT32 length = 0;
    if (fonts->GetFontFamilyCount() > 0 && SUCCEEDED(fonts->GetFontFamily(0, any.put())) &&
        SUCCEEDED(any->GetFamilyNames(names.put())) && SUCCEEDED(names->GetStringLength(0, &length)))
    {
        // The reported length excludes the terminator, so the buffer holds one more character and
        // the result is cut back to `length`.
        std::wstring name(length + 1, L'\0');
        if (SUCCEEDED(names->GetString(0, name.data(), length + 1)))
            return {name.substr(0, length), DWRITE_FONT_STRETCH_NORMAL};
    }
    return {requested, DWRITE_FONT_STRETCH_NORMAL};
}

// The pixel clip and the current transform for one drawing call; `empty` when nothing would be drawn.
class D2DDrawContext::Scope
{
public:
    explicit Scope(D2DDrawContext& context) : ctx(context)
    {
        const auto& state = ctx.currentState();
        const CRect device = ctx.pixelClip();
        empty = device.isEmpty();
        // An empty clip pushes nothing, and the destructor then pops nothing, which keeps pushes
        // and pops paired.
        if (empty)
            return;
        // pixelClip() is in device pixels, so the clip is pushed under the identity transform
        // before the state's transform is set.
        ctx.target->SetTransform(D2D1::Matrix3x2F::Identity());
        ctx.target->PushAxisAlignedClip(rectF(device), D2D1_ANTIALIAS_MODE_ALIASED);
        ctx.target->SetTransform(matrixOf(state.transform));
        ctx.target->SetAntialiasMode((state.drawMode & kAntiAliasing) ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE
                                                                      : D2D1_ANTIALIAS_MODE_ALIASED);
    }
    ~Scope()
    {
        if (empty)
            return;
        // The transform is reset first because drawing calls may change it; the pop then removes
        // the one clip the constructor pushed.
        ctx.target->SetTransform(D2D1::Matrix3x2F::Identity());
        ctx.target->PopAxisAlignedClip();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool empty = true;

private:
    D2DDrawContext& ctx;
};

D2DDrawContext::D2DDrawContext(ID2D1RenderTarget* renderTarget, IDWriteFactory* writeFactory,
                               D2DBitmapCache& bitmaps, const CRect& drawableRect)
    : CDrawContext(drawableRect), target(renderTarget), write(writeFactory), bitmapCache(bitmaps)
{
}

ComPtr<ID2D1SolidColorBrush> D2DDrawContext::brush(const CColor& color, float extraAlpha)
{
    ComPtr<ID2D1SolidColorBrush> result;
    // Every brush carries the global alpha times `extraAlpha`. If creation fails the pointer stays
    // empty, and callers skip the drawing.
    target->CreateSolidColorBrush(colorF(color, getGlobalAlpha() * extraAlpha), result.put());
    return result;
}

void D2DDrawContext::strokeLine(const CPoint& from, const CPoint& to, CCoord width)
{
    const Scope scope(*this);
    const auto colour = brush(getFrameColor());
    if (scope.empty || !colour)
        return;
    target->DrawLine(pointF(from.x, from.y), pointF(to.x, to.y), colour.get(), float(width));
}

void D2DDrawContext::fillPixelRect(const CRect& pixels, const CColor& color)
{
    const Scope scope(*this);
    if (scope.empty)
        return;
    // Pixel rects are already in device space, so the transform set by the Scope is dropped; the
    // Scope resets it again on exit.
    target->SetTransform(D2D1::Matrix3x2F::Identity());
    if (const auto fill = brush(color))
        target->FillRectangle(rectF(pixels), fill.get());
}

void D2DDrawContext::strokePixelRect(const CRect& centreLine, CCoord width, const CColor& color)
{
    const Scope scope(*this);
    if (scope.empty)
        return;
    target->SetTransform(D2D1::Matrix3x2F::Identity());
    if (const auto frame = brush(color))
        target->DrawRectangle(rectF(centreLine), frame.get(), float(width));
}

void D2DDrawContext::clearRect(const CRect& rect)
{
    const Scope scope(*this);
    if (scope.empty)
        return;
    // Here `rect` is in local coordinates, so it is mapped to device space. Clear fills everything
    // inside the clips, so a second clip limits it to that area within the Scope's clip.
    const CRect device = getCurrentTransform().transform(rect);
    target->SetTransform(D2D1::Matrix3x2F::Identity());
    target->PushAxisAlignedClip(rectF(device), D2D1_ANTIALIAS_MODE_ALIASED);
    target->Clear(D2D1::ColorF(0.f, 0.f, 0.f, 0.f));
    target->PopAxisAlignedClip();
}

ComPtr<ID2D1PathGeometry> D2DDrawContext::geometry(const CGraphicsPath& path, bool evenOdd)
{
    // Builds a new geometry on the render target's factory. A failure to get the factory, or to
    // create, open or close the sink, answers an empty pointer, and callers draw nothing.
    ComPtr<ID2D1Factory> factory;
    target->GetFactory(factory.put());
    ComPtr<ID2D1PathGeometry> result;
    ComPtr<ID2D1GeometrySink> sink;
    if (!factory || FAILED(factory->CreatePathGeometry(result.put())) || FAILED(result->Open(sink.put())))
        return {};
    // The fill mode is set before the first figure begins, as the geometry sink expects.
    sink->SetFillMode(evenOdd ? D2D1_FILL_MODE_ALTERNATE : D2D1_FILL_MODE_WINDING);
    {
        // The builder lives in its own block, so its destructor ends the last figure before
        // sink->Close().
        FigureBuilder figures(sink.get());
        for (const auto& e : path.getElements())
        {
            using Kind = CGraphicsPath::Element::Kind;
            const CRect& r = e.rect;
            switch (e.kind)
            {
            case Kind::kBeginSubpath:
                figures.moveTo(pointF(e.point.x, e.point.y));
                break;
            case Kind::kLine:
                figures.lineTo(pointF(e.point.x, e.point.y));
                break;
            case Kind::kRect:
                // A rectangle is a closed figure of its own, starting at the top left and running
                // clockwise in device space.
                figures.moveTo(pointF(r.left, r.top));
                figures.lineTo(pointF(r.right, r.top));
                figures.lineTo(pointF(r.right, r.bottom));
                figures.lineTo(pointF(r.left, r.bottom));
                figures.close();
                break;
            case Kind::kRoundRect:
            {
                // The radius is capped at half the shorter side: radius 10 on a 12 x 40 rect
                // becomes 6, so opposite corners meet.
                const double rad = std::min({e.radius, r.getWidth() / 2., r.getHeight() / 2.});
                const auto corner = [&](double x, double y)
                { return CRect(x - rad, y - rad, x + rad, y + rad); };
                // Starts where the top edge meets the top-right corner; each arc's leading line
                // then draws the straight edge before it.
                figures.moveTo(pointF(r.right - rad, r.top));
                figures.arc(corner(r.right - rad, r.top + rad), -90., 0., true);
                figures.arc(corner(r.right - rad, r.bottom - rad), 0., 90., true);
                figures.arc(corner(r.left + rad, r.bottom - rad), 90., 180., true);
                figures.arc(corner(r.left + rad, r.top + rad), 180., 270., true);
                figures.close();
                break;
            }
            case Kind::kEllipse:
                // Empty or inverted ellipses add nothing to the path.
                if (r.getWidth() <= 0 || r.getHeight() <= 0)
                    break;
                // Begins at angle 0, the right end of the horizontal axis, where the full turn
                // starts.
                figures.moveTo(pointF(r.right, r.getCenter().y));
                figures.arc(r, 0., 360., true);
                figures.close();
                break;
            case Kind::kArc:
                // An arc joins the open figure from its current point, or starts a new figure.
                if (r.getWidth() > 0 && r.getHeight() > 0)
                    figures.arc(r, e.startDeg, e.endDeg, e.clockwise);
                break;
            case Kind::kClose:
                figures.close();
                break;
            }
        }
    }
    if (FAILED(sink->Close()))
        return {};
    return result;
}

void D2DDrawContext::strokePath(const CGraphicsPath& path, CCoord width)
{
    const Scope scope(*this);
    if (scope.empty)
        return;
    const auto shape = geometry(path, false);
    const auto frame = brush(getFrameColor());
    if (shape && frame)
        target->DrawGeometry(shape.get(), frame.get(), float(width));
}

void D2DDrawContext::fillPath(const CGraphicsPath& path, bool evenOdd)
{
    const Scope scope(*this);
    if (scope.empty)
        return;
    const auto shape = geometry(path, evenOdd);
    const auto fill = brush(getFillColor());
    if (shape && fill)
        target->FillGeometry(shape.get(), fill.get());
}

void D2DDrawContext::fillGradient(const CGraphicsPath& path, const CGradient& gradient,
                                  const CPoint& startPoint, const CPoint& endPoint, bool evenOdd)
{
    const Scope scope(*this);
    if (scope.empty)
        return;
    std::vector<D2D1_GRADIENT_STOP> stops;
    for (const auto& [offset, color] : gradient.getColorStops())
        stops.push_back(D2D1::GradientStop(float(offset), colorF(color, getGlobalAlpha())));
    ComPtr<ID2D1GradientStopCollection> collection;
    ComPtr<ID2D1LinearGradientBrush> fill;
    const auto shape = geometry(path, evenOdd);
    // No stops, no geometry or a failed stop collection or brush means nothing is drawn.
    if (stops.empty() || !shape ||
        FAILED(target->CreateGradientStopCollection(stops.data(), UINT32(stops.size()), collection.put())) ||
        FAILED(target->CreateLinearGradientBrush(
            D2D1::LinearGradientBrushProperties(pointF(startPoint.x, startPoint.y),
                                                pointF(endPoint.x, endPoint.y)),
            collection.get(), fill.put())))
        return;
    target->FillGeometry(shape.get(), fill.get());
}

void D2DDrawContext::drawImage(IPlatformBitmap& image, double imageScale, const CRect& dest,
                               const CPoint& offset, float alpha)
{
    // Only a Win32Bitmap can be drawn; any other bitmap is skipped.
    const auto* pixels = dynamic_cast<const Win32Bitmap*>(&image);
    if (!pixels)
        return;
    // Looked up by the bitmap's address; an empty entry means this bitmap has not been uploaded
    // for this cache yet.
    auto& cached = bitmapCache[pixels];
    if (!cached)
    {
        // Uploaded as premultiplied BGRA with a row stride of four bytes per pixel. This happens
        // even if the clip turns out empty below.
        const auto properties = D2D1::BitmapProperties(
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
        target->CreateBitmap(D2D1::SizeU(pixels->widthPx(), pixels->heightPx()), pixels->pixels().data(),
                             pixels->widthPx() * 4, properties, cached.put());
        if (!cached)
            return;
    }
    const Scope scope(*this);
    if (scope.empty)
        return;
    // Only `dest` shows, so frames of a film strip never bleed into each other.
    target->PushAxisAlignedClip(rectF(dest), D2D1_ANTIALIAS_MODE_ALIASED);
    // Places the image so `offset` falls on dest's top-left, scaled to device size. A
    // 200-pixel-wide bitmap at scale 2, with offset.x 50 and dest.left 10, spans -40 to 60.
    const CRect whole(dest.left - offset.x, dest.top - offset.y,
                      dest.left - offset.x + pixels->widthPx() / imageScale,
                      dest.top - offset.y + pixels->heightPx() / imageScale);
    target->DrawBitmap(cached.get(), rectF(whole), alpha * getGlobalAlpha(),
                       D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    target->PopAxisAlignedClip();
}

ComPtr<IDWriteTextLayout> D2DDrawContext::layout(const std::string& text)
{
    // A new text format and layout are made on every call, with the family resolved again each
    // time. The 1e6 box keeps the layout from limiting a single line.
    const auto& font = getFont();
    const auto [family, stretch] = resolveFontFamily(*write, toWide(font.getName()));
    ComPtr<IDWriteTextFormat> format;
    ComPtr<IDWriteTextLayout> result;
    const std::wstring wide = toWide(text);
    if (FAILED(write->CreateTextFormat(
            family.c_str(), nullptr,
            (font.getStyle() & kBoldFace) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL,
            (font.getStyle() & kItalicFace) ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL, stretch,
            float(font.getSize()), L"en-us", format.put())) ||
        FAILED(write->CreateTextLayout(wide.c_str(), UINT32(wide.size()), format.get(), 1e6f, 1e6f,
                                       result.put())))
        return {};
    // Wrapping is off on both the format and the layout, so the text stays on one line.
    format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    result->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    // The underline covers every UTF-16 unit of the converted text.
    if (font.getStyle() & kUnderlineFace)
        result->SetUnderline(TRUE, DWRITE_TEXT_RANGE{0, UINT32(wide.size())});
    return result;
}

void D2DDrawContext::drawText(const std::string& text, const CRect& rect, CHoriTxtAlign hAlign,
                              bool antialias)
{
    // The Scope opens before the checks so its clip and transform cover the draw; an empty clip
    // draws nothing.
    const Scope scope(*this);
    const auto textLayout = layout(text);
    const auto colour = brush(getFontColor());
    if (scope.empty || !textLayout || !colour)
        return;
    DWRITE_TEXT_METRICS metrics{};
    DWRITE_LINE_METRICS line{};
    UINT32 lines = 0;
    textLayout->GetMetrics(&metrics);
    // Only the first line's metrics are read, since wrapping is off.
    textLayout->GetLineMetrics(&line, 1, &lines);
    // The baseline's distance from the line top serves as the ascent, and height minus baseline as
    // the descent.
    const double ascent = line.baseline;
    const CPoint origin = textOrigin(rect, hAlign, metrics.widthIncludingTrailingWhitespace, ascent,
                                     line.height - line.baseline);
    target->PushAxisAlignedClip(rectF(rect), D2D1_ANTIALIAS_MODE_ALIASED);
    target->SetTextAntialiasMode(antialias ? D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE
                                           : D2D1_TEXT_ANTIALIAS_MODE_ALIASED);
    // DrawTextLayout takes the layout's top-left corner, so the baseline origin from textOrigin is
    // moved up by the ascent. NO_SNAP keeps fractional positions.
    target->DrawTextLayout(pointF(origin.x, origin.y - ascent), textLayout.get(), colour.get(),
                           D2D1_DRAW_TEXT_OPTIONS_NO_SNAP);
    target->PopAxisAlignedClip();
}

CCoord D2DDrawContext::getStringWidth(const std::string& text)
{
    const auto textLayout = layout(text);
    DWRITE_TEXT_METRICS metrics{};
    if (!textLayout || FAILED(textLayout->GetMetrics(&metrics)))
        return 0.;
    // Trailing spaces count, so "a " measures wider than "a"; a failed layout or metrics call
    // gives 0.
    return metrics.widthIncludingTrailingWhitespace;
}

} // namespace VSTGUI::Win32
