// Bitmaps with more than one representation: which one a drawing scale draws, where a 2x image's pixels land,
// the images a bitmap refuses as representations, and images of resources decoded once for the module, only
// at the scales that are drawn.
#include "cairodrawcontext.h"
#include "cairoplatformfactory.h"
#include "testimages.h"
#include "vstgui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

const CColor kRed(255, 0, 0);
const CColor kBlue(0, 0, 255);
const CColor kGreen(0, 255, 0);
const CColor kYellow(255, 255, 0);

// One frame of one colour, made as a strip holding a single frame of `width` by `height` pixels.
std::string solidPng(int width, int height, const CColor& color)
{
    return stripPng(width, height, {color});
}

// A view of the string's bytes with no copy, so it stays valid only while `png` lives unchanged.
std::span<const std::uint8_t> bytesOf(const std::string& png)
{
    return {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()};
}

// Decodes through whichever platform factory is installed at the time of the call. The result is a
// bare image, not a bitmap, ready to be offered to addRepresentation.
SharedPointer<IPlatformBitmap> decode(const std::string& png)
{
    return getPlatformFactory()->createBitmapFromPNG(bytesOf(png).data(), png.size());
}

// The PNG becomes the bitmap's 1x image, whose pixel size is the bitmap's size in units.
SharedPointer<CBitmap> bitmapOf(const std::string& png)
{
    return CBitmap::fromPNG(bytesOf(png).data(), png.size());
}

// Draws `bitmap` at the origin, `units` wide and high, from `offset`, through a draw context whose transform
// scales by `scale`, and answers the device pixels.
class Drawing
{
public:
    // All drawing happens here. The context lives only in this constructor, so the surface holds
    // the finished pixels before any call to at(). The 64 x 64 surface starts transparent, so
    // pixels the bitmap does not reach read back with alpha 0.
    Drawing(CBitmap& bitmap, double scale, const CRect& units, const CPoint& offset = {})
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64))
    {
        CairoDrawContext context(surface.get(), CRect(0, 0, 64, 64));
        // Units times scale give device pixels: at scale 2, the 4 x 2 rect covers 8 x 4 pixels.
        // The bitmap picks its representation by this scale.
        CGraphicsTransform zoom;
        zoom.scale(scale, scale);
        context.pushTransform(zoom);
        context.drawBitmap(&bitmap, units, offset);
    }

    // x and y must lie within the 64 x 64 surface, since nothing checks them.
    CColor at(int x, int y) const
    {
        // Writes pending drawing to memory before the raw read.
        cairo_surface_flush(surface.get());
        // Rows are `stride` bytes apart, which may be more than 4 times the width.
        const auto* row =
            cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
        std::uint32_t p = 0;
        // ARGB32 keeps each pixel as one native-endian 32-bit word: alpha in the top byte, then
        // red, green, blue. The colours are premultiplied, which the opaque test colours do not
        // show.
        std::memcpy(&p, row + 4 * x, sizeof p);
        return CColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                      static_cast<uint8_t>(p >> 24));
    }

private:
    Cairo::Surface surface;
};

// A red 1x image of 4 x 2 with a blue 2x image.
SharedPointer<CBitmap> redWithBlue2x()
{
    auto bitmap = bitmapOf(solidPng(4, 2, kRed));
    // EXPECT, not ASSERT, because a fatal assertion cannot return a value from this helper.
    EXPECT_TRUE(bitmap->addRepresentation(2., decode(solidPng(8, 4, kBlue))));
    return bitmap;
}

TEST(BitmapRepresentations, TheDrawingScalePicksTheImage)
{
    struct Case
    {
        double scale;
        CColor expected;
    };
    // The 1x image up to 100 %, the 2x image above it, drawn down below 200 % and up beyond it.
    for (const Case& c : {Case{0.65, kRed}, Case{1., kRed}, Case{1.25, kBlue}, Case{1.5, kBlue},
                          Case{2., kBlue}, Case{3., kBlue}})
    {
        SCOPED_TRACE(c.scale);
        auto bitmap = redWithBlue2x();
        // Red means the 1x image was chosen and blue the 2x image; both the chosen scale and the
        // drawn colour are checked.
        EXPECT_EQ(bitmap->representationFor(c.scale).scale, c.expected == kRed ? 1. : 2.);
        const Drawing drawing(*bitmap, c.scale, CRect(0, 0, 4, 2));
        // Device pixel (2 * scale, scale) is unit (2, 1), inside the bitmap at every scale. At
        // 0.65 it is device (1, 0); at 3 it is device (6, 3).
        EXPECT_EQ(drawing.at(static_cast<int>(2 * c.scale), static_cast<int>(c.scale)), c.expected);
    }
}

TEST(BitmapRepresentations, A2xImageAtScaleTwoLandsPixelForPixel)
{
    // A checkerboard of single pixels only survives when every image pixel meets one device pixel.
    const std::string checker = drawPng(8, 4,
                                        [](cairo_t* cr)
                                        {
                                            // Marks the cells where x + y is even. Row 0 starts at
                                            // x = 0 and row 1 at x = 1.
                                            for (int y = 0; y < 4; ++y)
                                                for (int x = (y % 2); x < 8; x += 2)
                                                    cairo_rectangle(cr, x, y, 1, 1);
                                            cairo_set_source_rgb(cr, 0, 1, 0);
                                            cairo_fill(cr);
                                        });
    auto bitmap = bitmapOf(solidPng(4, 2, kRed));
    // The checkerboard is 8 x 4, exactly twice the 4 x 2 of the 1x image, so the 2x image is
    // taken.
    ASSERT_TRUE(bitmap->addRepresentation(2., decode(checker)));
    const Drawing drawing(*bitmap, 2., CRect(0, 0, 4, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(drawing.at(x, y).green, (x + y) % 2 == 0 ? 255 : 0) << x << "," << y;
    // Device x 8 is the first column past the 8 device pixels the bitmap covers at scale 2.
    EXPECT_EQ(drawing.at(8, 0).alpha, 0) << "nothing beyond the bitmap's size";
}

TEST(BitmapRepresentations, AnOffsetInUnitsPicksTheSameFrameInEveryImage)
{
    // Two frames of 4 x 2: red over green at 1x, blue over yellow at 2x.
    const std::string strip = stripPng(4, 2, {kRed, kGreen});
    const std::string strip2x = stripPng(8, 4, {kBlue, kYellow});
    auto bitmap = bitmapOf(strip);
    ASSERT_TRUE(bitmap->addRepresentation(2., decode(strip2x)));
    for (const double scale : {1., 1.5, 2.})
    {
        SCOPED_TRACE(scale);
        const Drawing drawing(*bitmap, scale, CRect(0, 0, 4, 2), CPoint(0, 2));
        // Offset (0, 2) in units skips the first 2-unit frame in either image. At 1.5 the 2x image
        // is drawn, so the result is yellow, not green.
        EXPECT_EQ(drawing.at(1, 0), scale == 1. ? kGreen : kYellow);
        // The last device row of the frame, and nothing of the frame below or above it.
        const int lastRow = static_cast<int>(2 * scale) - 1;
        EXPECT_EQ(drawing.at(1, lastRow), scale == 1. ? kGreen : kYellow);
        EXPECT_EQ(drawing.at(1, lastRow + 1).alpha, 0);
    }
}

TEST(BitmapRepresentations, OnlyTheSamePictureAtItsScaleIsTaken)
{
    struct Case
    {
        const char* what;
        double scale;
        int width;
        int height;
        bool taken;
    };
    // Only an image of exactly the 1x size times the scale is taken: 6 x 3 at 1.5, but not 8 x 5
    // at 2. Scale 1, scale 0 and a negative scale are refused even at a matching size.
    for (const Case& c :
         {Case{"twice the size", 2., 8, 4, true}, Case{"one and a half times", 1.5, 6, 3, true},
          Case{"a row too many", 2., 8, 5, false}, Case{"the scale of the 1x image", 1., 4, 2, false},
          Case{"no scale", 0., 0, 0, false}, Case{"a negative scale", -2., 8, 4, false}})
    {
        SCOPED_TRACE(c.what);
        auto bitmap = bitmapOf(solidPng(4, 2, kRed));
        // A zero width stands for no image at all.
        const auto image = c.width > 0 ? decode(solidPng(c.width, c.height, kBlue)) : nullptr;
        EXPECT_EQ(bitmap->addRepresentation(c.scale, image), c.taken);
        // Holds whether or not the image was taken.
        EXPECT_EQ(bitmap->getSize(), CPoint(4, 2)) << "the 1x image keeps the size";
    }
    auto bitmap = redWithBlue2x();
    EXPECT_FALSE(bitmap->addRepresentation(2., decode(solidPng(8, 4, kGreen)))) << "a second 2x image";
    // A bitmap built from a resource name that is not registered is empty, so it has no 1x image
    // and refuses any representation.
    EXPECT_FALSE(makeOwned<CBitmap>(CResourceDescription("missing.png"))
                     ->addRepresentation(2., decode(solidPng(8, 4, kGreen))))
        << "an empty bitmap";
}

class ResourceImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each image the counting platform decodes adds its size to `decoded`. The factory
        // installed before is kept so TearDown can put it back.
        previous = setPlatformFactory(std::make_unique<CountingPlatform>(decoded));
        // The paths in readDescription name these resources, so the description's bitmaps read
        // these bytes.
        registerResource("count.png", bytesOf(red));
        registerResource("count_2x.png", bytesOf(blue));
    }
    void TearDown() override
    {
        unregisterResource("count.png");
        unregisterResource("count_2x.png");
        // The saved factory goes back last, after the resources are gone.
        setPlatformFactory(std::move(previous));
    }

    // A description read anew, as an editor reads its description at every open.
    static SharedPointer<UIDescription> readDescription()
    {
        auto description = makeOwned<UIDescription>(CResourceDescription("count.uidesc"));
        // "count#2x" carries the 2x image for the bitmap "count": the tests draw blue from
        // getBitmap("count") at scale 2.
        EXPECT_TRUE(description->parseText(R"(<vstgui-ui-description version="1"><bitmaps>
            <bitmap name="count" path="count.png"/><bitmap name="count#2x" path="count_2x.png"/>
            </bitmaps></vstgui-ui-description>)"));
        return description;
    }

    const std::string red = solidPng(4, 2, kRed);
    const std::string blue = solidPng(8, 4, kBlue);
    // Shared with the counting platform, so the list outlives whichever of the two goes first.
    std::shared_ptr<std::vector<CPoint>> decoded = std::make_shared<std::vector<CPoint>>();
    std::unique_ptr<IPlatformFactory> previous;
};

TEST_F(ResourceImages, AreDecodedOnceForTheModuleAndOnlyAtTheScalesDrawn)
{
    auto first = readDescription();
    CBitmap* bitmap = first->getBitmap("count");
    ASSERT_NE(bitmap, nullptr);
    // The size is known without decoding, since `decoded` is still empty on the next line.
    EXPECT_EQ(bitmap->getSize(), CPoint(4, 2)) << "from the PNG's header";
    EXPECT_TRUE(decoded->empty()) << "nothing is decoded before it is drawn";

    EXPECT_EQ(Drawing(*bitmap, 1., CRect(0, 0, 4, 2)).at(1, 0), kRed);
    // Scale 0.65 also uses the 1x image, so no second decode happens.
    EXPECT_EQ(Drawing(*bitmap, 0.65, CRect(0, 0, 4, 2)).at(1, 0), kRed);
    EXPECT_EQ(*decoded, std::vector<CPoint>{CPoint(4, 2)}) << "the 1x image, once";

    // An editor opened again reads its description again and draws from the pixels decoded before.
    auto second = readDescription();
    // A second description of the same resource reuses the pixels already decoded, so the count
    // stays at one.
    EXPECT_EQ(Drawing(*second->getBitmap("count"), 1., CRect(0, 0, 4, 2)).at(1, 0), kRed);
    EXPECT_EQ(decoded->size(), 1u);

    EXPECT_EQ(Drawing(*second->getBitmap("count"), 2., CRect(0, 0, 4, 2)).at(1, 1), kBlue);
    // Scale 2 on the second description and 1.5 on the first share one 2x decode.
    EXPECT_EQ(Drawing(*bitmap, 1.5, CRect(0, 0, 4, 2)).at(1, 1), kBlue);
    EXPECT_EQ(*decoded, (std::vector<CPoint>{CPoint(4, 2), CPoint(8, 4)})) << "the 2x image, once";
}

TEST_F(ResourceImages, OtherBytesUnderTheNameAreDecodedAgain)
{
    auto first = readDescription();
    EXPECT_EQ(Drawing(*first->getBitmap("count"), 1., CRect(0, 0, 4, 2)).at(1, 0), kRed);

    const std::string green = solidPng(4, 2, kGreen);
    // New bytes under an old name make a new decode, giving a count of 2 with the first one.
    registerResource("count.png", bytesOf(green));
    auto again = readDescription();
    EXPECT_EQ(Drawing(*again->getBitmap("count"), 1., CRect(0, 0, 4, 2)).at(1, 0), kGreen);
    // Puts the fixture's red bytes back under the name before the test ends.
    registerResource("count.png", bytesOf(red));
    EXPECT_EQ(decoded->size(), 2u);
}

TEST_F(ResourceImages, ANewPlatformFactoryDecodesAfresh)
{
    auto first = readDescription();
    // Decodes the 1x image once, counted in `decoded`.
    Drawing(*first->getBitmap("count"), 1., CRect(0, 0, 4, 2));
    auto other = std::make_shared<std::vector<CPoint>>();
    // setPlatformFactory hands back the factory it replaces, here the fixture's counting platform.
    // It is restored below so TearDown still puts the original back.
    auto counting = setPlatformFactory(std::make_unique<CountingPlatform>(other));
    auto second = readDescription();
    EXPECT_EQ(Drawing(*second->getBitmap("count"), 1., CRect(0, 0, 4, 2)).at(1, 0), kRed);
    // The pixels decoded by the earlier factory are not reused; the new factory decodes the image
    // again.
    EXPECT_EQ(other->size(), 1u);
    EXPECT_EQ(decoded->size(), 1u);
    setPlatformFactory(std::move(counting));
}

} // namespace
} // namespace VSTGUI::Test
