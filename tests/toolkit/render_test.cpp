// Rendering on the offscreen platform, checked pixel by pixel against what the drawing must give:
// fills, zoom, clipping, film-strip frames, meters, bitmap alpha, text and gradients.
#include "testimages.h"
#include "toolkit_test_support.h"

#include <cstdlib>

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
