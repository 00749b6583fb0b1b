// The shipped UI description under the controller: every page builds with all its controls and
// images, and the Main page renders as the expected image.
//
// The expected image tests/gui/data/main-100.png is regenerated, when the art or the description
// changes on purpose, with:   build/bin/gui-render tests/gui/data/main-100.png
// (Main page, 100 %, the compressor's defaults, the meter settled on 0.6); look at it before committing.
#include "cvumeterex.h"
#include "shippededitor.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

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
        {kMainPage, 6, 6, 2, 0},
        {kFilterPage, 3, 3, 3, 0},
        {kOptionsPage, 0, 0, 2, 5},
        {kAboutPage, 0, 0, 2, 0},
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

} // namespace
} // namespace VSTGUI::Test
