// The Direct2D back end draws what the cairo back end draws: shapes on the device pixel grid under the
// zoom transform, clipped to the view, film-strip frames without bleeding and from the image that fits the
// scale, and text in the stock family.
// Renders into a WIC bitmap and reads the pixels back.
#include "cbitmap.h"
#include "cfont.h"
#include "comptr.h"
#include "d2ddrawcontext.h"
#include "win32bitmap.h"
#include "win32platform.h"

#include "../tinypng.h"

#include <wincodec.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{

using namespace VSTGUI;
using Win32::ComPtr;

constexpr UINT kWidth = 40;
constexpr UINT kHeight = 24;

struct Pixel
{
    std::uint8_t b, g, r, a;
    bool operator==(const Pixel&) const = default;
};

class D2DRender : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Win32::install(GetModuleHandleW(nullptr));
    }

    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IWICImagingFactory,
                                                  reinterpret_cast<void**>(wic.put())));
        ASSERT_HRESULT_SUCCEEDED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory),
                                                   nullptr, reinterpret_cast<void**>(d2d.put())));
        ASSERT_HRESULT_SUCCEEDED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                                     reinterpret_cast<IUnknown**>(write.put())));
    }

    // Draws on a white image and answers its pixels, top row first.
    std::vector<Pixel> render(const std::function<void(CDrawContext&)>& draw)
    {
        ComPtr<IWICBitmap> image;
        ComPtr<ID2D1RenderTarget> target;
        EXPECT_HRESULT_SUCCEEDED(wic->CreateBitmap(kWidth, kHeight, GUID_WICPixelFormat32bppPBGRA,
                                                   WICBitmapCacheOnLoad, image.put()));
        EXPECT_HRESULT_SUCCEEDED(
            d2d->CreateWicBitmapRenderTarget(image.get(), D2D1::RenderTargetProperties(), target.put()));
        if (!target)
            return {};
        Win32::D2DBitmapCache bitmaps;
        target->BeginDraw();
        target->Clear(D2D1::ColorF(1.f, 1.f, 1.f, 1.f));
        {
            Win32::D2DDrawContext context(target.get(), write.get(), bitmaps, CRect(0, 0, kWidth, kHeight));
            draw(context);
        }
        EXPECT_HRESULT_SUCCEEDED(target->EndDraw());
        bitmaps.clear();
        std::vector<Pixel> pixels(kWidth * kHeight);
        EXPECT_HRESULT_SUCCEEDED(image->CopyPixels(nullptr, kWidth * 4, UINT(pixels.size() * 4),
                                                   reinterpret_cast<BYTE*>(pixels.data())));
        return pixels;
    }

    static Pixel at(const std::vector<Pixel>& pixels, int x, int y) { return pixels[y * kWidth + x]; }

    ComPtr<IWICImagingFactory> wic;
    ComPtr<ID2D1Factory> d2d;
    ComPtr<IDWriteFactory> write;
};

constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{0, 0, 255, 255};
constexpr Pixel kBlue{255, 0, 0, 255};

TEST_F(D2DRender, FilledRectanglesLandOnWholePixelsUnderTheZoomAndInsideTheClip)
{
    const auto pixels = render(
        [](CDrawContext& context)
        {
            // 1.5 times zoom: 2..10 becomes 3..15; the clip cuts it at 12 horizontally.
            const CDrawContext::Transform zoom(context, CGraphicsTransform().scale(1.5, 1.5));
            context.setClipRect(CRect(0, 0, 8, 20));
            context.setFillColor(kRedCColor);
            context.drawRect(CRect(2, 2, 10, 10), kDrawFilled);
        });
    ASSERT_EQ(pixels.size(), std::size_t(kWidth * kHeight));
    EXPECT_EQ(at(pixels, 3, 3), kRed);
    EXPECT_EQ(at(pixels, 11, 14), kRed);
    EXPECT_EQ(at(pixels, 2, 3), kWhite);
    EXPECT_EQ(at(pixels, 3, 2), kWhite);
    EXPECT_EQ(at(pixels, 12, 3), kWhite); // clipped
    EXPECT_EQ(at(pixels, 3, 15), kWhite);
}

// Pixels inside a curve but outside the chord of its quarter turn show that the curve is drawn, not cut
// short by straight lines.
TEST_F(D2DRender, CirclesAndRoundedCornersFollowTheirCurves)
{
    const auto pixels = render(
        [](CDrawContext& context)
        {
            context.setFillColor(kRedCColor);
            context.drawEllipse(CRect(2, 2, 22, 22), kDrawFilled); // centre 12, 12, radius 10
            SharedPointer<CGraphicsPath> corners =
                owned(context.createRoundRectGraphicsPath(CRect(24, 2, 40, 22), 8));
            context.drawGraphicsPath(corners, CDrawContext::kPathFilled);
        });
    ASSERT_EQ(pixels.size(), std::size_t(kWidth * kHeight));
    EXPECT_EQ(at(pixels, 12, 12), kRed);
    EXPECT_EQ(at(pixels, 18, 18), kRed) << "9.2 from the centre, beyond the chord";
    EXPECT_EQ(at(pixels, 20, 20), kWhite) << "12 from the centre";
    EXPECT_EQ(at(pixels, 3, 12), kRed);
    EXPECT_EQ(at(pixels, 26, 4), kRed) << "7.8 from the corner's centre, beyond the chord";
    EXPECT_EQ(at(pixels, 24, 2), kWhite) << "the corner itself";
    EXPECT_EQ(at(pixels, 32, 2), kRed) << "the straight top edge";
}

TEST_F(D2DRender, AFilmStripFrameShowsOnlyItself)
{
    const auto strip = CBitmap::fromPNG(VSTGUI::Test::kTinyPNG, sizeof VSTGUI::Test::kTinyPNG);
    ASSERT_TRUE(strip);
    const auto pixels = render(
        [&](CDrawContext& context)
        {
            // The second of two 1-pixel frames (blue) into a 4 x 4 area at 5, 5.
            strip->draw(&context, CRect(5, 5, 9, 9), CPoint(1, 0));
        });
    ASSERT_EQ(pixels.size(), std::size_t(kWidth * kHeight));
    EXPECT_EQ(at(pixels, 5, 5), kBlue);
    EXPECT_EQ(at(pixels, 4, 5), kWhite); // the red frame would be here
    EXPECT_EQ(at(pixels, 6, 5), kWhite);
    EXPECT_EQ(at(pixels, 5, 6), kWhite);
}

TEST_F(D2DRender, AboveScaleOneAStripIsDrawnFromIts2xImage)
{
    const auto strip = CBitmap::fromPNG(VSTGUI::Test::kTinyPNG, sizeof VSTGUI::Test::kTinyPNG);
    ASSERT_TRUE(strip);
    // The same two frames at 2x, 2 x 2 pixels each: green, then yellow.
    constexpr Pixel kGreen{0, 255, 0, 255};
    constexpr Pixel kYellow{0, 255, 255, 255};
    std::vector<std::uint8_t> bgra;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const Pixel p = x < 2 ? kGreen : kYellow;
            bgra.insert(bgra.end(), {p.b, p.g, p.r, p.a});
        }
    ASSERT_TRUE(strip->addRepresentation(2., makeOwned<Win32::Win32Bitmap>(4u, 2u, std::move(bgra))));
    for (const double scale : {1., 2.})
    {
        SCOPED_TRACE(scale);
        const auto pixels = render(
            [&](CDrawContext& context)
            {
                // The second frame into the unit square at 2, 2: device pixels 4, 4 to 6, 6 at scale 2.
                const CDrawContext::Transform zoom(context, CGraphicsTransform().scale(scale, scale));
                strip->draw(&context, CRect(2, 2, 3, 3), CPoint(1, 0));
            });
        ASSERT_EQ(pixels.size(), std::size_t(kWidth * kHeight));
        if (scale == 1.)
        {
            EXPECT_EQ(at(pixels, 2, 2), kBlue);
            continue;
        }
        EXPECT_EQ(at(pixels, 4, 4), kYellow);
        EXPECT_EQ(at(pixels, 5, 5), kYellow);
        EXPECT_EQ(at(pixels, 3, 4), kWhite) << "the green frame would be here";
        EXPECT_EQ(at(pixels, 6, 4), kWhite);
    }
}

TEST_F(D2DRender, TextIsDrawnInsideItsRectangleAndMeasured)
{
    const CFontDesc font("DejaVu Sans", 12);
    double width = 0.;
    const auto pixels = render(
        [&](CDrawContext& context)
        {
            context.setFont(&font);
            context.setFontColor(kBlackCColor);
            width = context.getStringWidth("Hg");
            context.drawString("Hg", CRect(0, 0, 20, 24), kLeftText);
        });
    ASSERT_EQ(pixels.size(), std::size_t(kWidth * kHeight));
    // Two glyphs of a 12-point sans face: wider than 12 pixels, narrower than 20.
    EXPECT_GT(width, 12.);
    EXPECT_LT(width, 20.);
    int inked = 0;
    for (int y = 0; y < int(kHeight); ++y)
    {
        for (int x = 0; x < int(kWidth); ++x)
        {
            if (at(pixels, x, y).g < 128)
            {
                ++inked;
                EXPECT_LT(x, 20) << "ink outside the rectangle at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(inked, 20);
}

// The stock fonts name a width in the family ("DejaVu Sans Condensed"), which DirectWrite files under the
// family without it; a family the system lacks falls back to one it has. Either way the text shows.
TEST_F(D2DRender, FamiliesNamedWithAWidthOrMissingStillDrawText)
{
    const auto widthAndInk = [&](const char* family)
    {
        const CFontDesc font(family, 12);
        double width = 0.;
        const auto pixels = render(
            [&](CDrawContext& context)
            {
                context.setFont(&font);
                context.setFontColor(kBlackCColor);
                width = context.getStringWidth("Threshold");
                context.drawString("Threshold", CRect(0, 0, kWidth, kHeight), kLeftText);
            });
        const auto inked =
            std::count_if(pixels.begin(), pixels.end(), [](const Pixel& p) { return p.g < 128; });
        return std::make_pair(width, inked);
    };
    const auto [regular, regularInk] = widthAndInk("DejaVu Sans");
    const auto [condensed, condensedInk] = widthAndInk("DejaVu Sans Condensed");
    const auto [missing, missingInk] = widthAndInk("No Such Family");
    EXPECT_GT(regularInk, 20);
    EXPECT_GT(condensedInk, 20);
    EXPECT_GT(missingInk, 20);
    EXPECT_LT(condensed, regular * 0.95) << "the condensed width, not the family's normal one";
    EXPECT_GT(missing, 0.);

    ComPtr<IDWriteFactory> factory;
    ASSERT_HRESULT_SUCCEEDED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                                 reinterpret_cast<IUnknown**>(factory.put())));
    const auto resolved = Win32::resolveFontFamily(*factory.get(), L"DejaVu Sans Condensed");
    EXPECT_EQ(resolved.family, L"DejaVu Sans");
    EXPECT_EQ(resolved.stretch, DWRITE_FONT_STRETCH_CONDENSED);
}

// The stock fonts draw in Arial or, where it is missing (under Wine), a face with its advances, measured by
// the font's own advances (natural measuring, not rounded for the size): each text measures the sum of
// Arial's advances, as on Linux.
TEST_F(D2DRender, TheStockFontsMeasureTextsWithArialsAdvances)
{
    struct Case
    {
        const char* text;
        int advanceUnits; // Arial's advances, 2048 units to the em
    };
    // Texts without pairs DirectWrite kerns.
    const Case cases[] = {{"Sig Filter Freq", 12860}, {"SideChain", 9450}, {"Threshold", 9107}};
    std::vector<double> widths;
    render(
        [&](CDrawContext& context)
        {
            context.setFont(kNormalFont());
            for (const auto& c : cases)
                widths.push_back(context.getStringWidth(c.text));
        });
    ASSERT_EQ(widths.size(), std::size(cases));
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], cases[i].advanceUnits * kNormalFont()->getSize() / 2048., 0.01)
            << cases[i].text;
}

} // namespace
