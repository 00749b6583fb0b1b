// The built bundle's editor on a screen of higher density, as a Linux host shows it on a private Xvfb server:
// at a content scale of 1.5 the page is drawn from the module's 2x images, down to the scale, and holds more
// detail than the 1x images enlarged.
#include "vst3host/editorwindow.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include "cairohandles.h"
#include "xvfbserver.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace
{

using VSTGUI::Cairo::Surface;

// The channels of a pixel (premultiplied ARGB, little end first).
const unsigned char* pixelOf(const Surface& image, int x, int y)
{
    cairo_surface_flush(image.get());
    return cairo_image_surface_get_data(image.get()) + y * cairo_image_surface_get_stride(image.get()) +
           4 * x;
}

// The image drawn at `scale` times its size, as the editor draws it, into a surface of `width` x `height`.
Surface drawnAt(const std::string& png, double scale, int width, int height)
{
    const Surface image(cairo_image_surface_create_from_png(png.c_str()));
    Surface drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(drawn.get());
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return drawn;
}

// The sum of the differences between neighbouring pixels across the rows of a region: its fine detail.
long detail(const Surface& image, int left, int top, int right, int bottom)
{
    long sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            for (int channel = 0; channel < 3; ++channel)
                sum += std::abs(pixelOf(image, x, y)[channel] - pixelOf(image, x + 1, y)[channel]);
    return sum;
}

TEST(EditorArt, AtAContentScaleOfOneAndAHalfThePageIsDrawnFromThe2xImages)
{
    const auto server = VSTGUI::X11::Test::XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "Xvfb is not installed";
    setenv("DISPLAY", server->displayName().c_str(), 1);
    const auto shot =
        std::filesystem::temp_directory_path() / ("vornik-art-" + std::to_string(::getpid()) + ".png");
    {
        vst3host::Module module(VORNIK_BUNDLE_PATH);
        vst3host::Plugin plugin(module);
        vst3host::EditorWindow window(plugin, "art", vst3host::EditorWindow::FrameOrder::kFrameFirst, 1.5);
        window.run(std::chrono::milliseconds(300));
        ASSERT_EQ(window.windowSize().right, 1111);
        window.screenshot(shot);
    }
    const Surface page(cairo_image_surface_create_from_png(shot.c_str()));
    std::filesystem::remove(shot);
    ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS);

    // The pedalboard left of the pedal, where no control lies.
    constexpr int kLeft = 15;
    constexpr int kTop = 60;
    constexpr int kRight = 210;
    constexpr int kBottom = 900;
    const std::string art = std::string(VORNIK_ART_DIR) + "/Vornik_Container_Power";
    const Surface from2x = drawnAt(art + "_2x.png", 0.75, 1111, 1050);
    int largest = 0;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x)
            for (int channel = 0; channel < 3; ++channel)
                largest = std::max(largest,
                                   std::abs(pixelOf(page, x, y)[channel] - pixelOf(from2x, x, y)[channel]));
    EXPECT_LE(largest, 2);
    const Surface from1x = drawnAt(art + ".png", 1.5, 1111, 1050);
    EXPECT_GT(detail(page, kLeft, kTop, kRight, kBottom), detail(from1x, kLeft, kTop, kRight, kBottom));
}

} // namespace
