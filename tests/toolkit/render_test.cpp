// Rendering on the offscreen platform, checked pixel by pixel against what the drawing must give:
// fills, zoom, clipping, film-strip frames, meters, bitmap alpha, text and gradients.
#include "cairodrawcontext.h"
#include "testimages.h"
#include "toolkit_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

class FillView : public CView
{
public:
    FillView(const CRect& r, CColor c) : CView(r), color(c) {}
    void draw(CDrawContext* context) override
    {
        context->setFillColor(color);
        context->drawRect(size, kDrawFilled);
        setDirty(false);
    }
    CColor color;
};

bool near(const CColor& a, const CColor& b, int tolerance = 2)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

::testing::AssertionResult pixelIs(const CColor& actual, const CColor& expected, int tolerance = 2)
{
    if (near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << int(actual.red) << "," << int(actual.green) << "," << int(actual.blue) << ","
           << int(actual.alpha) << " expected " << int(expected.red) << "," << int(expected.green) << ","
           << int(expected.blue) << "," << int(expected.alpha);
}

const CColor kFrameColors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};

class RenderTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        openFrame(100, 100);
        frame->setBackgroundColor(kBlackCColor);
    }
};

TEST_F(RenderTest, FilledRectCoversExactlyItsPixelsAndZoomScalesIt)
{
    add(new FillView(CRect(5, 5, 15, 15), kWhiteCColor));
    render();
    EXPECT_TRUE(pixelIs(pixel(5, 5), kWhiteCColor));
    EXPECT_TRUE(pixelIs(pixel(14, 14), kWhiteCColor));
    EXPECT_TRUE(pixelIs(pixel(4, 10), kBlackCColor));
    EXPECT_TRUE(pixelIs(pixel(15, 10), kBlackCColor));

    frame->setTransform(CGraphicsTransform().scale(2., 2.));
    render();
    EXPECT_TRUE(pixelIs(pixel(10, 10), kWhiteCColor));
    EXPECT_TRUE(pixelIs(pixel(29, 29), kWhiteCColor));
    EXPECT_TRUE(pixelIs(pixel(9, 20), kBlackCColor));
    EXPECT_TRUE(pixelIs(pixel(30, 20), kBlackCColor));
}

TEST_F(RenderTest, OnePixelFramesKeepAllFourSidesWhenZoomedOut)
{
    class FrameView : public CView
    {
    public:
        using CView::CView;
        void draw(CDrawContext* context) override
        {
            context->setFrameColor(kWhiteCColor);
            context->setLineWidth(1);
            context->drawRect(size, kDrawStroked);
            setDirty(false);
        }
    };
    add(new FrameView(CRect(10, 10, 90, 40)));
    frame->setTransform(CGraphicsTransform().scale(0.65, 0.65));
    render();
    auto whiteIn = [this](int x0, int x1, int y0, int y1)
    {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (near(pixel(x, y), kWhiteCColor))
                    return true;
        return false;
    };
    EXPECT_TRUE(whiteIn(32, 32, 4, 9));   // top
    EXPECT_TRUE(whiteIn(32, 32, 23, 28)); // bottom
    EXPECT_TRUE(whiteIn(4, 9, 16, 16));   // left
    EXPECT_TRUE(whiteIn(55, 61, 16, 16)); // right
}

TEST_F(RenderTest, ContainersClipTheirChildrenAndDrawTheirBackground)
{
    auto* container = add(new CViewContainer(CRect(10, 10, 30, 30)));
    container->setBackgroundColor(CColor(0, 0, 255));
    container->addView(new FillView(CRect(10, 10, 40, 40), kWhiteCColor));
    render();
    EXPECT_TRUE(pixelIs(pixel(12, 12), CColor(0, 0, 255)));
    EXPECT_TRUE(pixelIs(pixel(25, 25), kWhiteCColor));
    EXPECT_TRUE(pixelIs(pixel(32, 32), kBlackCColor));

    container->setTransparency(true);
    render();
    EXPECT_TRUE(pixelIs(pixel(12, 12), kBlackCColor));
}

TEST_F(RenderTest, APartialRedrawShowsTheFrameBackgroundBitmapInPlace)
{
    frame->setBackground(makeStrip(100, 50, {kRedCColor, kBlueCColor}));
    auto* view = add(new CView(CRect(10, 60, 20, 70)));
    render();
    view->invalid();
    frame->idle();
    EXPECT_TRUE(pixelIs(pixel(15, 65), kBlueCColor));
}

TEST_F(RenderTest, HiddenAndHalfTransparentViews)
{
    auto* hidden = add(new FillView(CRect(0, 0, 10, 10), kWhiteCColor));
    hidden->setVisible(false);
    auto* faint = add(new FillView(CRect(20, 0, 30, 10), kWhiteCColor));
    faint->setAlphaValue(0.5f);
    render();
    EXPECT_TRUE(pixelIs(pixel(5, 5), kBlackCColor));
    EXPECT_TRUE(pixelIs(pixel(25, 5), CColor(128, 128, 128)));
}

TEST_F(RenderTest, KnobShowsTheFilmStripFrameOfItsValue)
{
    auto strip = makeStrip(20, 20, {std::begin(kFrameColors), std::end(kFrameColors)});
    ASSERT_TRUE(strip);
    auto* knob = add(new CAnimKnob(CRect(0, 0, 20, 20), nullptr, 1, 5, 20, strip));
    struct Case
    {
        float value;
        int frameIndex;
        int inverseFrameIndex;
    };
    const Case cases[] = {{0.f, 0, 4},  {0.24f, 0, 3}, {0.25f, 1, 3},
                          {0.6f, 2, 1}, {0.99f, 3, 0}, {1.f, 4, 0}};
    for (const auto& [value, frameIndex, inverseFrameIndex] : cases)
    {
        knob->setValue(value);
        knob->setInverseBitmap(false);
        render();
        EXPECT_TRUE(pixelIs(pixel(10, 10), kFrameColors[frameIndex])) << value;
        knob->setInverseBitmap(true);
        render();
        EXPECT_TRUE(pixelIs(pixel(10, 10), kFrameColors[inverseFrameIndex])) << value << " inverse";
    }
}

TEST_F(RenderTest, OnOffButtonShowsItsSecondFrameWhenOn)
{
    // The frame height defaults to the view's height when none is set, as for a button made by a
    // description without "height-of-one-image".
    auto strip = makeStrip(10, 10, {CColor(60, 0, 0), CColor(255, 40, 40)});
    auto* button = add(new COnOffButton(CRect(0, 0, 0, 0), nullptr, 1, strip));
    button->setViewSize(CRect(0, 0, 10, 10));
    render();
    EXPECT_TRUE(pixelIs(pixel(5, 5), CColor(60, 0, 0)));
    button->setValue(1.f);
    render();
    EXPECT_TRUE(pixelIs(pixel(5, 5), CColor(255, 40, 40)));
}

TEST_F(RenderTest, VuMeterLightsFromTheBottomAndFallsByTheDecreaseStep)
{
    auto on = makeStrip(10, 50, {CColor(0, 220, 0)});
    auto off = makeStrip(10, 50, {CColor(0, 50, 0)});
    auto* meter = add(new CVuMeter(CRect(0, 0, 10, 50), on, off, 10, kVertical));
    meter->setDecreaseStepValue(0.2f);
    meter->setValue(0.6f);
    render();
    EXPECT_TRUE(pixelIs(pixel(5, 19), CColor(0, 50, 0)));
    EXPECT_TRUE(pixelIs(pixel(5, 20), CColor(0, 220, 0)));
    EXPECT_TRUE(pixelIs(pixel(5, 49), CColor(0, 220, 0)));

    meter->setValue(0.f);
    render(); // 0.6 - 0.2
    EXPECT_TRUE(pixelIs(pixel(5, 29), CColor(0, 50, 0)));
    EXPECT_TRUE(pixelIs(pixel(5, 30), CColor(0, 220, 0)));
    frame->idle(); // still falling, so still dirty: 0.2
    EXPECT_TRUE(pixelIs(pixel(5, 39), CColor(0, 50, 0)));
    EXPECT_TRUE(pixelIs(pixel(5, 40), CColor(0, 220, 0)));
}

TEST_F(RenderTest, HorizontalVuMeterLightsFromTheLeft)
{
    auto on = makeStrip(50, 10, {CColor(0, 220, 0)});
    auto off = makeStrip(50, 10, {CColor(0, 50, 0)});
    auto* meter = add(new CVuMeter(CRect(0, 0, 50, 10), on, off, 5, kHorizontal));
    meter->setValue(0.4f);
    render();
    EXPECT_TRUE(pixelIs(pixel(19, 5), CColor(0, 220, 0)));
    EXPECT_TRUE(pixelIs(pixel(20, 5), CColor(0, 50, 0)));
}

TEST_F(RenderTest, TextButtonUsesTheHighlightedGradientAtItsMaximum)
{
    auto* button = add(new CTextButton(CRect(0, 0, 60, 20), nullptr, 1, "", CTextButton::kOnOffStyle));
    button->setGradient(owned(CGradient::create(0, 1, CColor(200, 200, 200), CColor(200, 200, 200))));
    button->setGradientHighlighted(owned(CGradient::create(0, 1, CColor(90, 0, 0), CColor(90, 0, 0))));
    render();
    EXPECT_TRUE(pixelIs(pixel(30, 10), CColor(200, 200, 200)));
    button->setValue(1.f);
    render();
    EXPECT_TRUE(pixelIs(pixel(30, 10), CColor(90, 0, 0)));
}

TEST_F(RenderTest, BitmapOffsetAndAlpha)
{
    auto strip = makeStrip(10, 10, {kWhiteCColor, CColor(0, 0, 255)});
    class BitmapView : public CView
    {
    public:
        using CView::CView;
        void draw(CDrawContext* context) override
        {
            getBackground()->draw(context, size, CPoint(0, 10), 0.5f);
            setDirty(false);
        }
    };
    auto* view = add(new BitmapView(CRect(0, 0, 10, 10)));
    view->setBackground(strip);
    render();
    EXPECT_TRUE(pixelIs(pixel(5, 5), CColor(0, 0, 128)));
}

TEST_F(RenderTest, LabelTextStaysInsideItsRectangle)
{
    auto* label = add(new CTextLabel(CRect(10, 40, 40, 60), "WWWWWWWWWWWW"));
    label->setTransparency(true);
    label->setStyle(CParamDisplay::kNoFrame);
    label->setFontColor(kWhiteCColor);
    render();
    bool inside = false;
    for (int x = 10; x < 40; ++x)
        for (int y = 40; y < 60; ++y)
            inside = inside || pixel(x, y).red > 128;
    EXPECT_TRUE(inside);
    for (int y = 40; y < 60; ++y)
    {
        EXPECT_TRUE(pixelIs(pixel(9, y), kBlackCColor));
        EXPECT_TRUE(pixelIs(pixel(40, y), kBlackCColor));
    }
}

TEST_F(RenderTest, SegmentButtonFillsTheSelectedSegmentWithTheHighlightedGradient)
{
    auto* segments = add(new CSegmentButton(CRect(0, 0, 100, 20)));
    segments->setSegmentNames("a,b");
    segments->setGradient(owned(CGradient::create(0, 1, CColor(200, 200, 200), CColor(200, 200, 200))));
    segments->setGradientHighlighted(
        owned(CGradient::create(0, 1, CColor(100, 100, 100), CColor(100, 100, 100))));
    segments->setSelectedSegment(1);
    render();
    EXPECT_TRUE(pixelIs(pixel(8, 5), CColor(200, 200, 200)));
    EXPECT_TRUE(pixelIs(pixel(58, 5), CColor(100, 100, 100)));
}

// Frames drawn whole: a white frame one device pixel wide lies on the edge pixels of `device` (window
// pixels), along the middle third of each side, and the pixels just outside it stay black.
void expectWholeFrame(const Offscreen::OffscreenFrame& image, const CRect& device, const std::string& what)
{
    const int left = int(device.left);
    const int top = int(device.top);
    const int right = int(device.right) - 1;
    const int bottom = int(device.bottom) - 1;
    // Beyond the image's edge there is nothing to leave black.
    const auto blackOrBeyond = [&image](int x, int y)
    {
        const bool beyond = x < 0 || y < 0 || x >= image.getImageWidth() || y >= image.getImageHeight();
        return beyond || pixelIs(image.getPixel(x, y), kBlackCColor);
    };
    for (int x = left + (right - left) / 3; x <= right - (right - left) / 3; ++x)
    {
        EXPECT_TRUE(pixelIs(image.getPixel(x, top), kWhiteCColor)) << what << ": top at " << x;
        EXPECT_TRUE(pixelIs(image.getPixel(x, bottom), kWhiteCColor)) << what << ": bottom at " << x;
        EXPECT_TRUE(blackOrBeyond(x, top - 1)) << what << ": above at " << x;
        EXPECT_TRUE(blackOrBeyond(x, bottom + 1)) << what << ": below at " << x;
    }
    for (int y = top + (bottom - top) / 3; y <= bottom - (bottom - top) / 3; ++y)
    {
        EXPECT_TRUE(pixelIs(image.getPixel(left, y), kWhiteCColor)) << what << ": left at " << y;
        EXPECT_TRUE(pixelIs(image.getPixel(right, y), kWhiteCColor)) << what << ": right at " << y;
        EXPECT_TRUE(blackOrBeyond(left - 1, y)) << what << ": left of " << y;
        EXPECT_TRUE(blackOrBeyond(right + 1, y)) << what << ": right of " << y;
    }
}

constexpr double kGuiZooms[] = {0.65, 0.75, 0.85, 1., 1.25, 1.5};

// A label with a frame and no text, as the editor's labels and menus have them.
CTextLabel* framedLabel(const CRect& r, bool roundRect)
{
    auto* label = new CTextLabel(r, "");
    label->setTransparency(true);
    label->setFrameColor(kWhiteCColor);
    if (roundRect)
    {
        label->setStyle(CParamDisplay::kRoundRectStyle);
        label->setRoundRectRadius(6);
    }
    return label;
}

class FrameEdgeTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        openFrame(kSide, kSide);
        frame->setBackgroundColor(kBlackCColor);
    }
    static constexpr int kSide = 200;
};

// Round frames on the pixel grid like square ones, a label reaching past its container framed where the
// container shows it, and a label cut by the window's edge framed inside the window: all four sides on whole
// pixels at every GUI zoom.
TEST_F(FrameEdgeTest, FramesShowAllFourSidesOnWholePixelsAtEveryZoom)
{
    add(framedLabel(CRect(10, 10, 90, 40), true));
    auto* container = add(new CViewContainer(CRect(10, 60, 90, 100)));
    container->setTransparency(true);
    container->addView(framedLabel(CRect(-5, 5, 85, 30), false));
    auto* cut = add(framedLabel(CRect(), false));
    for (const double zoom : kGuiZooms)
    {
        const auto device = [zoom](const CRect& r)
        {
            const auto snap = [zoom](double v)
            { return std::min(double(kSide), std::floor(v * zoom + 0.5)); };
            return CRect(snap(r.left), snap(r.top), snap(r.right), snap(r.bottom));
        };
        const std::string at = " at " + std::to_string(zoom);
        cut->setViewSize(CRect(100, kSide / zoom - 20, 125, kSide / zoom + 10));
        frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
        render();
        const auto& image = *Offscreen::getOffscreenFrame(frame);
        expectWholeFrame(image, device(CRect(10, 10, 90, 40)), "round" + at);
        expectWholeFrame(image, device(CRect(10, 65, 90, 90)), "past its container" + at);
        expectWholeFrame(image, device(cut->getViewSize()), "cut by the window" + at);
    }
}

// Draws one text in white, left-aligned in its rectangle, in the normal stock font.
class TextView : public CView
{
public:
    TextView(const CRect& r, std::string shown) : CView(r), text(std::move(shown)) {}
    void setText(std::string shown) { text = std::move(shown); }
    void draw(CDrawContext* context) override
    {
        context->setFont(kNormalFont());
        context->setFontColor(kWhiteCColor);
        context->drawString(text, size, kLeftText);
        setDirty(false);
    }

private:
    std::string text;
};

class TextRenderTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        openFrame(240, 40);
        frame->setBackgroundColor(kBlackCColor);
    }

    // Where the ink of the rendered image lies across: the column (with its fraction) left of which lies
    // `share` of the ink. Antialiased edges make a text's first and last inked columns vary by a pixel; the
    // share of the ink moves with the glyphs to a fraction of a pixel.
    double inkAt(double share)
    {
        render();
        std::vector<double> columns(240, 0.);
        for (int x = 0; x < 240; ++x)
            for (int y = 0; y < 40; ++y)
                columns[std::size_t(x)] += pixel(x, y).red;
        double total = 0.;
        for (const double column : columns)
            total += column;
        double before = 0.;
        for (std::size_t x = 0; x < columns.size(); ++x)
        {
            if (columns[x] > 0. && before + columns[x] >= share * total)
                return double(x) + (share * total - before) / columns[x];
            before += columns[x];
        }
        return double(columns.size());
    }
    double inkWidth() { return inkAt(0.98) - inkAt(0.02); }
    // The column the ink is centred on, weighted by its levels.
    double inkCentre()
    {
        render();
        double weighted = 0.;
        double total = 0.;
        for (int x = 0; x < 240; ++x)
        {
            for (int y = 0; y < 40; ++y)
            {
                weighted += x * double(pixel(x, y).red);
                total += pixel(x, y).red;
            }
        }
        return total > 0. ? weighted / total : 0.;
    }
};

// The stock fonts draw in Arial or a face with its advances (Liberation Sans where Arial is missing), the
// widths the editor's descriptions were laid out for: each text measures the sum of Arial's advances.
TEST_F(TextRenderTest, TheStockFontsMeasureTextsWithArialsAdvances)
{
    struct Case
    {
        const char* text;
        int advanceUnits; // Arial's advances, 2048 units to the em
    };
    const Case cases[] = {{"Sig Filter Freq", 12860}, {"SideChain", 9450}, {"Threshold", 9107}};
    auto* offscreen = Offscreen::getOffscreenFrame(frame);
    CairoDrawContext context(offscreen->getImage(), CRect(0, 0, 240, 40));
    context.setFont(kNormalFont());
    for (const auto& [text, units] : cases)
        EXPECT_NEAR(context.getStringWidth(text), units * kNormalFont()->getSize() / 2048., 0.01) << text;
}

// A text drawn at a GUI zoom is that much as wide as at 100 %: its glyphs are placed by their unhinted
// advances, not whole pixels apart.
TEST_F(TextRenderTest, ATextIsAsWideAsTheZoomMakesIt)
{
    add(new TextView(CRect(10, 5, 230, 25), "Sig Filter Freq"));
    const double normal = inkWidth();
    ASSERT_GT(normal, 50.);
    for (const double zoom : kGuiZooms)
    {
        frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
        EXPECT_NEAR(inkWidth(), zoom * normal, 0.25) << zoom;
    }
}

// A glyph lies where the advances before it put it, not on the nearest whole pixel (which spaces letters
// unevenly at small sizes: "Thres hold"): behind spaces (3.06 pixels each), its ink moves by their width.
TEST_F(TextRenderTest, GlyphsLieWhereTheAdvancesBeforeThemPutThem)
{
    auto* text = add(new TextView(CRect(10, 5, 230, 25), "H"));
    const double start = inkCentre();
    auto* offscreen = Offscreen::getOffscreenFrame(frame);
    CairoDrawContext context(offscreen->getImage(), CRect(0, 0, 240, 40));
    context.setFont(kNormalFont());
    for (const std::string spaces : {" ", "  ", "    ", "       "})
    {
        text->setText(spaces + "H");
        EXPECT_NEAR(inkCentre() - start, context.getStringWidth(spaces), 0.05) << spaces.size() << " spaces";
    }
}

TEST(Bitmap, UndecodableBytesGiveNoBitmap)
{
    const std::uint8_t notPng[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    EXPECT_FALSE(CBitmap::fromPNG(notPng, sizeof notPng));
    EXPECT_FALSE(CBitmap::fromPNG(nullptr, 0));
    const std::uint8_t truncated[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    EXPECT_FALSE(CBitmap::fromPNG(truncated, sizeof truncated));
    EXPECT_FALSE(makeOwned<CBitmap>(CResourceDescription("missing.png"))->isLoaded());
}

} // namespace
} // namespace VSTGUI::Test
