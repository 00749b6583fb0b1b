// The shipped UI description under the controller: every page builds with all its controls and
// images, the Main page renders as the expected image, at a content scale of 2 from the 2x images, and
// the images are decoded at the scale drawn, once for the module.
//
// The expected image tests/gui/data/main-100.png is regenerated, when the art or the description
// changes on purpose, with:   build/bin/gui-render tests/gui/data/main-100.png
// (Main page, 100 %, the compressor's defaults, the meter settled on 0.6); look at it before committing.
#include "cvumeterex.h"
#include "shippededitor.h"
#include "testimages.h"

#include <cairo.h>

#include "cairohandles.h"
#include "cairoplatformfactory.h"
#include "offscreentimers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

struct PageContents
{
    int32_t page;
    int knobs;
    int valueEdits;
    int switches;
    int menus;
};

using ShippedPages = ShippedEditor;

// Counts the controls of a kind in the frame and checks that each drawn from an image has its image.
template <class T>
int countWithImages(const CFrame* frame, const char* page)
{
    int count = 0;
    frame->forEachDescendant(
        [&](CView* view)
        {
            auto* control = dynamic_cast<T*>(view);
            if (!control)
                return;
            ++count;
            const CBitmap* image = control->getDrawBackground();
            EXPECT_TRUE(image && image->isLoaded() && image->getWidth() >= control->getWidth())
                << page << " tag " << control->getTag();
        });
    return count;
}

TEST_F(ShippedPages, EveryPageBuildsItsControlsWithTheirImages)
{
    const PageContents pages[] = {
        // The preset menu beside the page buttons on every page.
        {kMainPage, 7, 7, 2, 1},
        {kFilterPage, 3, 3, 3, 1},
        {kOptionsPage, 0, 0, 2, 6},
        {kAboutPage, 0, 0, 2, 1},
    };
    ASSERT_TRUE(open());
    for (const auto& expected : pages)
    {
        const char* name = kPageNames[expected.page];
        showPage(frame(), expected.page);
        const auto* pageSwitch = dynamic_cast<UIViewSwitchContainer*>(
            dynamic_cast<CViewContainer*>(frame()->getView(0))->getView(0));
        ASSERT_NE(pageSwitch, nullptr);
        ASSERT_EQ(pageSwitch->getCurrentViewIndex(), expected.page) << name;
        const auto* pageView = pageSwitch->getView(0);
        ASSERT_NE(pageView, nullptr) << name;
        ASSERT_NE(pageView->getBackground(), nullptr) << name;
        EXPECT_TRUE(pageView->getBackground()->isLoaded()) << name;
        EXPECT_EQ(pageView->getBackground()->getSize(), CPoint(741, 679)) << name;

        EXPECT_EQ(countWithImages<CAnimKnob>(frame(), name), expected.knobs) << name;
        EXPECT_EQ(countWithImages<COnOffButton>(frame(), name), expected.switches) << name;
        int edits = 0;
        int menus = 0;
        frame()->forEachDescendant(
            [&](CView* view)
            {
                edits += dynamic_cast<CTextEdit*>(view) ? 1 : 0;
                menus += dynamic_cast<COptionMenu*>(view) ? 1 : 0;
            });
        EXPECT_EQ(edits, expected.valueEdits) << name;
        EXPECT_EQ(menus, expected.menus) << name;

        // One needle meter per page, made by the factory and polled by the timer.
        EXPECT_EQ(countWithImages<CVuMeter>(frame(), name), 1) << name;
        ASSERT_EQ(gui.getMeterControls().size(), 1u) << name;
        const auto* meter = dynamic_cast<const CVuMeterEx*>(gui.getMeterControls().front().get());
        ASSERT_NE(meter, nullptr) << name;
        EXPECT_TRUE(meter->isAnalog());
        EXPECT_FALSE(meter->isInverted());
        EXPECT_EQ(meter->getFrameHeight(), 65.);
        EXPECT_EQ(meter->getZeroFrame(), 52.);
        EXPECT_EQ(meter->getFrameCount(), 80.);
        EXPECT_EQ(meter->getDrawBackground()->getSize(), CPoint(122, 80 * 65));
        ASSERT_NE(meter->getOffBitmap(), nullptr);
        EXPECT_TRUE(meter->getOffBitmap()->isLoaded());
    }
}

// Pixels of two PNG files whose channels differ by more than `tolerance`; -1 when they cannot be
// compared (unreadable, or of different sizes).
long differingPixels(const std::string& actualPath, const std::string& expectedPath, int tolerance)
{
    cairo_surface_t* actual = cairo_image_surface_create_from_png(actualPath.c_str());
    cairo_surface_t* expected = cairo_image_surface_create_from_png(expectedPath.c_str());
    long count = -1;
    const int width = cairo_image_surface_get_width(actual);
    const int height = cairo_image_surface_get_height(actual);
    if (cairo_surface_status(actual) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_status(expected) == CAIRO_STATUS_SUCCESS &&
        width == cairo_image_surface_get_width(expected) &&
        height == cairo_image_surface_get_height(expected))
    {
        cairo_surface_flush(actual);
        cairo_surface_flush(expected);
        count = 0;
        for (int y = 0; y < height; ++y)
        {
            const auto* a = cairo_image_surface_get_data(actual) + y * cairo_image_surface_get_stride(actual);
            const auto* b =
                cairo_image_surface_get_data(expected) + y * cairo_image_surface_get_stride(expected);
            for (int x = 0; x < width * 4; x += 4)
            {
                int largest = 0;
                for (int channel = 0; channel < 4; ++channel)
                    largest = std::max(largest, std::abs(a[x + channel] - b[x + channel]));
                count += largest > tolerance ? 1 : 0;
            }
        }
    }
    cairo_surface_destroy(actual);
    cairo_surface_destroy(expected);
    return count;
}

TEST(ShippedRendering, TheMainPageAt100PercentLooksAsExpected)
{
    const std::string rendered = std::string(GUI_RENDER_DIR) + "/main-100-rendered.png";
    ASSERT_TRUE(renderEditorPage({kMainPage, 3, 0.6f}, rendered));
    const long differing = differingPixels(rendered, GUI_EXPECTED_MAIN_PAGE, 24);
    ASSERT_GE(differing, 0) << "compare " << rendered << " with " << GUI_EXPECTED_MAIN_PAGE;
    // A few edge pixels of text or art may round differently; the needle moving from 0.6 to 0.55 changes
    // about 180 pixels, and a knob pointer one frame over about as many.
    EXPECT_LE(differing, 50) << "compare " << rendered << " with " << GUI_EXPECTED_MAIN_PAGE;
}

// An image read from a PNG file, and its pixels.
class Image
{
public:
    explicit Image(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    explicit Image(cairo_surface_t* owned) : surface(owned) {}

    bool valid() const { return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS; }
    cairo_surface_t* get() const { return surface.get(); }
    // The channels of the pixel at x, y (premultiplied ARGB, little end first).
    const std::uint8_t* at(int x, int y) const
    {
        cairo_surface_flush(surface.get());
        return cairo_image_surface_get_data(surface.get()) +
               y * cairo_image_surface_get_stride(surface.get()) + 4 * x;
    }

private:
    Cairo::Surface surface;
};

// The 1x image drawn at twice its size, as a page looks with only the 1x images on a screen of scale 2.
Image enlarged(const Image& image)
{
    Image twice(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                           2 * cairo_image_surface_get_width(image.get()),
                                           2 * cairo_image_surface_get_height(image.get())));
    cairo_t* cr = cairo_create(twice.get());
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return twice;
}

// The sum of the differences between neighbouring pixels across a region: how much fine detail it holds.
long detail(const Image& image, const CRect& region)
{
    long sum = 0;
    for (int y = static_cast<int>(region.top); y < static_cast<int>(region.bottom); ++y)
        for (int x = static_cast<int>(region.left); x < static_cast<int>(region.right); ++x)
            for (int channel = 0; channel < 3; ++channel)
                sum += std::abs(image.at(x, y)[channel] - image.at(x + 1, y)[channel]);
    return sum;
}

TEST(ShippedRendering, AtAContentScaleOfTwoThePageShowsThe2xImages)
{
    const std::string rendered = std::string(GUI_RENDER_DIR) + "/main-100-scale2-rendered.png";
    ASSERT_TRUE(renderEditorPage({kMainPage, 3, 0.6f, 2.}, rendered));
    const Image page(rendered);
    const Image art2x(std::string(VORNIK_ART_DIR) + "/Vornik_Container_Power_2x.png");
    const Image art1x(std::string(VORNIK_ART_DIR) + "/Vornik_Container_Power.png");
    ASSERT_TRUE(page.valid() && art2x.valid() && art1x.valid());
    ASSERT_EQ(cairo_image_surface_get_width(page.get()), 1482);

    // The pedalboard left of the pedal, where no control lies: the background, pixel for pixel.
    const CRect board(20, 80, 280, 1200);
    int largest = 0;
    for (int y = static_cast<int>(board.top); y < static_cast<int>(board.bottom); ++y)
        for (int x = static_cast<int>(board.left); x < static_cast<int>(board.right); ++x)
            for (int channel = 0; channel < 4; ++channel)
                largest = std::max(largest, std::abs(page.at(x, y)[channel] - art2x.at(x, y)[channel]));
    EXPECT_LE(largest, 1);
    // Twice the detail of the 1x image enlarged, which is what the page showed before it had 2x images.
    EXPECT_GT(detail(page, board), 2 * detail(enlarged(art1x), board));
}

// The sizes of the 1x images the build drew.
std::vector<CPoint> sizesOf1xImages()
{
    std::vector<CPoint> sizes;
    for (const auto& file : std::filesystem::directory_iterator(VORNIK_ART_DIR))
    {
        if (file.path().stem().string().ends_with("_2x"))
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<std::uint8_t> header((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        if (const auto size = pngImageSize(header))
            sizes.push_back(*size);
    }
    return sizes;
}

TEST(ShippedImages, AreDecodedAtTheScaleDrawnOnceForTheModule)
{
    ASSERT_TRUE(registerShippedDescription());
    auto decoded = std::make_shared<std::vector<CPoint>>();
    auto previous = setPlatformFactory(std::make_unique<CountingPlatform>(decoded));
    const std::string rendered = std::string(GUI_RENDER_DIR) + "/main-decoded.png";
    const CPoint pageImage(741, 679);

    ASSERT_TRUE(renderEditorPage({kMainPage, 3, 0.6f, 1.}, rendered));
    const std::vector<CPoint> first = *decoded;
    // The Main page's own images at 1x: its background (not the About page's), the knobs, switches and meter.
    EXPECT_EQ(std::count(first.begin(), first.end(), pageImage), 1);
    const std::vector<CPoint> sizes1x = sizesOf1xImages();
    for (const CPoint& size : first)
        EXPECT_NE(std::ranges::find(sizes1x, size), sizes1x.end()) << size.x << " x " << size.y;

    // Opened again, and at the Tiny size, the editor draws from the same pixels.
    ASSERT_TRUE(renderEditorPage({kMainPage, 0, 0.6f, 1.}, rendered));
    EXPECT_EQ(*decoded, first);

    // At a content scale of 2 the same images at 2x, and no more.
    ASSERT_TRUE(renderEditorPage({kMainPage, 3, 0.6f, 2.}, rendered));
    ASSERT_EQ(decoded->size(), 2 * first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ((*decoded)[first.size() + i], CPoint(2 * first[i].x, 2 * first[i].y));
    setPlatformFactory(std::move(previous));
}

} // namespace
} // namespace VSTGUI::Test
