// The composed UI description as the editor reads it, with the images it names: every bitmap decodes with its
// size and frame count and has its picture at twice the size, the knob's pointer and the meter's needle turn
// in even steps across their strips, and every page builds with all of its controls and no missing image.
#include "cairobitmap.h"
#include "cairoexit.h"
#include "offscreenplatform.h"
#include "vstgui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace VSTGUI;

// Un-premultiplied pixels of a decoded bitmap, and the luminance of one.
class Pixels
{
public:
    // The image of `scale` pixels a unit.
    explicit Pixels(CBitmap* bitmap, double scale = 1.)
    {
        auto* cairoBitmap = dynamic_cast<CairoBitmap*>(bitmap->representationFor(scale).image);
        cairo_surface_t* surface = cairoBitmap->getSurface();
        cairo_surface_flush(surface);
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
        stride = cairo_image_surface_get_stride(surface) / 4;
        data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    }

    // Luminance 0..255 over black, so transparent pixels count as dark.
    double luminance(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        const std::uint32_t p = data[y * stride + x];
        return 0.2126 * ((p >> 16) & 0xFF) + 0.7152 * ((p >> 8) & 0xFF) + 0.0722 * (p & 0xFF);
    }

    int alpha(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return static_cast<int>(data[y * stride + x] >> 24);
    }

    // The largest difference of one premultiplied channel between two pixels.
    int difference(int x, int y, int otherX, int otherY) const
    {
        const std::uint32_t a = data[y * stride + x];
        const std::uint32_t b = data[otherY * stride + otherX];
        int largest = 0;
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                 static_cast<int>((b >> shift) & 0xFF)));
        return largest;
    }

    int width{0};
    int height{0};

private:
    int stride{0};
    const std::uint32_t* data{nullptr};
};

class ComposedDescription : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Offscreen::install();
        // The images, registered under their file names as the module registers its copies.
        for (const auto& file : std::filesystem::directory_iterator(VORNIK_ART_DIR))
        {
            std::ifstream in(file.path(), std::ios::binary);
            const std::string& png =
                images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            registerResource(file.path().filename().string(),
                             {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
        }
        description = new UIDescription(CResourceDescription(VORNIK_UIDESC_FILE));
        parsed = description->parseFile(VORNIK_UIDESC_FILE);
    }
    static void TearDownTestSuite()
    {
        description->forget();
        description = nullptr;
        releaseFontCachesAtExit();
    }
    void SetUp() override { ASSERT_TRUE(parsed) << VORNIK_UIDESC_FILE; }

    static inline std::deque<std::string> images;
    static inline UIDescription* description{nullptr};
    static inline bool parsed{false};
};

struct ImageRow
{
    const char* name;
    int width;
    int height;
    int frames;
};

constexpr std::array kImageTable{
    ImageRow{"Vornik_Container_Power", 741, 679, 1},
    ImageRow{"Vornik_About_Power", 741, 679, 1},
    ImageRow{"Knobs", 96, 6048, 63},
    ImageRow{"KnobsSmall", 64, 4032, 63},
    ImageRow{"Red", 32, 64, 2},
    ImageRow{"Transparent_Pedal_Switch", 290, 428, 2},
    ImageRow{"medtoggleswitch", 42, 84, 2},
    ImageRow{"medanalogvumeter", 122, 5200, 80},
    ImageRow{"vuledoff", 17, 85, 1},
    ImageRow{"vuledon", 17, 85, 1},
    ImageRow{"medprophetbutton", 25, 70, 2},
    ImageRow{"sslblue", 42, 3360, 80},
};

// Width, height, bit depth and colour type from a PNG file's header.
struct PngHeader
{
    std::uint32_t width{0};
    std::uint32_t height{0};
    int bitDepth{0};
    int colorType{0};
};

PngHeader readPngHeader(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 26> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    auto be32 = [&](std::size_t at)
    {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    if (!file || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return {};
    return {be32(16), be32(20), bytes[24], bytes[25]};
}

TEST_F(ComposedDescription, EveryBitmapDecodesWithItsSizeAndFrames)
{
    for (const ImageRow& row : kImageTable)
    {
        SCOPED_TRACE(row.name);
        CBitmap* bitmap = description->getBitmap(row.name);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->getWidth(), row.width);
        EXPECT_EQ(bitmap->getHeight(), row.height);
        EXPECT_EQ(row.height % row.frames, 0);

        // The 2x representation: twice the pixels each way, so the same frames at the same places.
        const auto doubled = bitmap->representationFor(2.);
        ASSERT_NE(doubled.image, nullptr);
        EXPECT_EQ(doubled.scale, 2.);
        EXPECT_EQ(doubled.image->getSize(), CPoint(2 * row.width, 2 * row.height));
        EXPECT_EQ(bitmap->representationFor(1.).image->getSize(), CPoint(row.width, row.height));

        // Written as 8-bit RGBA (colour type 6).
        for (const auto& [suffix, scale] : {std::pair{"", 1}, std::pair{"_2x", 2}})
        {
            const PngHeader header =
                readPngHeader(std::string(VORNIK_ART_DIR) + "/" + row.name + suffix + ".png");
            EXPECT_EQ(header.width, static_cast<std::uint32_t>(scale * row.width)) << suffix;
            EXPECT_EQ(header.height, static_cast<std::uint32_t>(scale * row.height)) << suffix;
            EXPECT_EQ(header.bitDepth, 8);
            EXPECT_EQ(header.colorType, 6);
        }
    }
}

double wrapDeg(double deg)
{
    deg = std::fmod(deg, 360.);
    return deg < 0 ? deg + 360. : deg;
}

double angleBetweenDeg(double a, double b)
{
    const double d = std::abs(wrapDeg(a) - wrapDeg(b));
    return std::min(d, 360. - d);
}

// The screen angle (degrees, y down) of the brightest ray from the frame's centre, sampled over the
// knob's radius: where its white pointer lies.
double pointerAngleDeg(const Pixels& pixels, int frameTop, int size)
{
    const double cx = size / 2.;
    const double cy = frameTop + size / 2.;
    double best = 0;
    double bestScore = -1;
    for (int step = 0; step < 720; ++step)
    {
        const double deg = step * 0.5;
        const double a = deg * std::numbers::pi / 180;
        double score = 0;
        for (double r = 0.1 * size; r <= 0.27 * size; r += 0.5)
            score += pixels.luminance(static_cast<int>(std::lround(cx + r * std::cos(a) - 0.5)),
                                      static_cast<int>(std::lround(cy + r * std::sin(a) - 0.5)));
        if (score > bestScore)
        {
            bestScore = score;
            best = deg;
        }
    }
    return best;
}

CAnimKnob* firstKnob(CView* view)
{
    CAnimKnob* knob = nullptr;
    if (auto* container = dynamic_cast<CViewContainer*>(view))
        container->forEachDescendant(
            [&](CView* child)
            {
                if (!knob)
                    knob = dynamic_cast<CAnimKnob*>(child);
            });
    return knob;
}

TEST_F(ComposedDescription, KnobPointerSweepsTheKnobsAngleInEvenSteps)
{
    // The sweep is the one the knobs are given, so a circular drag lands where the pointer shows: the
    // large knobs' strip and the Blend knob's smaller one, read from its 2x image, where its pointer is about
    // as many pixels long as the large one's at 1x (a frame off would be 4.4 degrees).
    struct Case
    {
        const char* assembly;
        const char* strip;
        int scale;
        double toleranceDeg;
    };
    for (const Case& c :
         {Case{"Knob Assembly0", "Knobs", 1, 2.0}, Case{"Blend Assembly", "KnobsSmall", 2, 2.5}})
    {
        SCOPED_TRACE(c.assembly);
        CView* assembly = description->createView(c.assembly, nullptr);
        ASSERT_NE(assembly, nullptr);
        CAnimKnob* knob = firstKnob(assembly);
        ASSERT_NE(knob, nullptr);
        const double startDeg = knob->getStartAngle();
        const double rangeDeg = knob->getRangeAngle();
        const int frames = knob->getNumSubPixmaps();
        const int size = static_cast<int>(knob->getHeightOfOneImage());
        const CBitmap* drawn = knob->getDrawBackground();
        assembly->forget();
        ASSERT_EQ(frames, 63);

        CBitmap* bitmap = description->getBitmap(c.strip);
        ASSERT_EQ(drawn, bitmap);
        ASSERT_EQ(bitmap->getHeight(), frames * size);
        const Pixels pixels(bitmap, c.scale);
        ASSERT_EQ(pixels.height, frames * size * c.scale);
        const int pixelSize = size * c.scale;
        for (int frame = 0; frame < frames; ++frame)
        {
            const double expected = startDeg + rangeDeg * frame / (frames - 1);
            EXPECT_LE(angleBetweenDeg(pointerAngleDeg(pixels, frame * pixelSize, pixelSize), expected),
                      c.toleranceDeg)
                << "frame " << frame << " should point at " << wrapDeg(expected) << " degrees";
        }
    }
}

// The needle's angle from upright (clockwise positive) in each frame of a meter strip: the pixels much
// darker than the per-pixel median over all frames are the needle's; their principal axis is its line.
std::vector<double> needleAnglesDeg(const Pixels& pixels, int frameHeight)
{
    const int frames = pixels.height / frameHeight;
    std::vector<double> median(static_cast<std::size_t>(pixels.width * frameHeight));
    std::vector<double> column(static_cast<std::size_t>(frames));
    for (int y = 0; y < frameHeight; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            for (int f = 0; f < frames; ++f)
                column[static_cast<std::size_t>(f)] = pixels.luminance(x, f * frameHeight + y);
            std::nth_element(column.begin(), column.begin() + frames / 2, column.end());
            median[static_cast<std::size_t>(y * pixels.width + x)] =
                column[static_cast<std::size_t>(frames / 2)];
        }
    }
    std::vector<double> angles;
    for (int f = 0; f < frames; ++f)
    {
        // Weighted by how much darker than the median each pixel is.
        double n = 0;
        double sx = 0;
        double sy = 0;
        double sxx = 0;
        double syy = 0;
        double sxy = 0;
        for (int y = 0; y < frameHeight; ++y)
        {
            for (int x = 0; x < pixels.width; ++x)
            {
                const double darker = median[static_cast<std::size_t>(y * pixels.width + x)] -
                                      pixels.luminance(x, f * frameHeight + y);
                const double w = darker - 40;
                if (w <= 0)
                    continue;
                n += w;
                sx += w * x;
                sy += w * y;
                sxx += w * x * x;
                syy += w * y * y;
                sxy += w * x * y;
            }
        }
        if (n < 1000)
        {
            angles.push_back(std::nan(""));
            continue;
        }
        const double cxx = sxx / n - (sx / n) * (sx / n);
        const double cyy = syy / n - (sy / n) * (sy / n);
        const double cxy = sxy / n - (sx / n) * (sy / n);
        // Principal axis angle from the x axis; the needle points up, so measure it from upright.
        const double axis = 0.5 * std::atan2(2 * cxy, cxx - cyy);
        double vx = std::cos(axis);
        double vy = std::sin(axis);
        if (vy > 0)
        {
            vx = -vx;
            vy = -vy;
        }
        angles.push_back(std::atan2(vx, -vy) * 180 / std::numbers::pi);
    }
    return angles;
}

TEST_F(ComposedDescription, MeterNeedleMovesFromRestInEvenSteps)
{
    const Pixels pixels(description->getBitmap("medanalogvumeter"));
    const std::vector<double> angles = needleAnglesDeg(pixels, 65);
    ASSERT_EQ(angles.size(), 80u);
    const double first = angles.front();
    const double last = angles.back();
    // Frame 0 rests at the left end of the sweep; the last frame is the right end.
    EXPECT_LT(first, -20.);
    EXPECT_GT(last, 20.);
    const double stepDeg = (last - first) / 79;
    for (std::size_t f = 0; f < angles.size(); ++f)
        EXPECT_NEAR(angles[f], first + stepDeg * static_cast<double>(f), 0.75) << "frame " << f;
}

TEST_F(ComposedDescription, FootSwitchLeavesTheMeterItCoversVisible)
{
    // Where the meter lies under the foot switch, from the page's layout.
    CView* page = description->createView("Main", nullptr);
    ASSERT_NE(page, nullptr);
    CRect meterRect;
    CRect switchRect;
    const auto* root = dynamic_cast<CViewContainer*>(page);
    for (int32_t i = 0; i < root->getNbViews(); ++i)
    {
        CView* child = root->getView(i);
        if (dynamic_cast<CVuMeter*>(child))
            meterRect = child->getViewSize();
        if (const auto* assembly = dynamic_cast<CViewContainer*>(child))
        {
            for (int32_t j = 0; j < assembly->getNbViews(); ++j)
            {
                CView* control = assembly->getView(j);
                if (control->getBackground() == description->getBitmap("Transparent_Pedal_Switch"))
                    switchRect = CRect(control->getViewSize()).offset(assembly->getViewSize().getTopLeft());
            }
        }
    }
    page->forget();
    ASSERT_FALSE(meterRect.isEmpty());
    ASSERT_FALSE(switchRect.isEmpty());

    const Pixels pixels(description->getBitmap("Transparent_Pedal_Switch"));
    const int frameHeight = pixels.height / 2;
    for (int frame = 0; frame < 2; ++frame)
    {
        int covered = 0;
        for (int y = static_cast<int>(meterRect.top); y < static_cast<int>(meterRect.bottom); ++y)
            for (int x = static_cast<int>(meterRect.left); x < static_cast<int>(meterRect.right); ++x)
                covered += pixels.alpha(x - static_cast<int>(switchRect.left),
                                        frame * frameHeight + y - static_cast<int>(switchRect.top)) != 0;
        EXPECT_EQ(covered, 0) << "frame " << frame;
    }
}

TEST_F(ComposedDescription, TwoStateImagesLookDifferentOffAndOn)
{
    for (const char* name : {"Red", "Transparent_Pedal_Switch", "medtoggleswitch", "medprophetbutton"})
    {
        const Pixels pixels(description->getBitmap(name));
        const int frameHeight = pixels.height / 2;
        int changed = 0;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < pixels.width; ++x)
                changed += pixels.difference(x, y, x, y + frameHeight) > 48;
        // At least a small lamp's worth of pixels changes clearly between the states.
        EXPECT_GE(changed, 50) << name;
    }
}

struct PageRow
{
    const char* name;
    int knobs;
    int buttons;
    int meters;
    int menus;
};

TEST_F(ComposedDescription, EveryPageBuildsAllItsControlsWithTheirImages)
{
    constexpr std::array kPages{
        PageRow{"Main", 7, 2, 1, 0},
        PageRow{"Filter", 3, 3, 1, 0},
        PageRow{"Options", 0, 2, 1, 5},
        PageRow{"About", 0, 2, 1, 0},
    };
    for (const PageRow& row : kPages)
    {
        SCOPED_TRACE(row.name);
        CView* page = description->createView(row.name, nullptr);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getViewSize(), CRect(0, 0, 741, 679));
        EXPECT_NE(page->getBackground(), nullptr);
        PageRow found{row.name, 0, 0, 0, 0};
        dynamic_cast<CViewContainer*>(page)->forEachDescendant(
            [&](CView* view)
            {
                if (dynamic_cast<CAnimKnob*>(view))
                {
                    ++found.knobs;
                    EXPECT_NE(view->getBackground(), nullptr) << "knob";
                }
                if (dynamic_cast<COnOffButton*>(view))
                {
                    ++found.buttons;
                    EXPECT_NE(view->getBackground(), nullptr) << "button";
                }
                if (auto* meter = dynamic_cast<CVuMeter*>(view))
                {
                    ++found.meters;
                    EXPECT_NE(meter->getOnBitmap(), nullptr) << "meter";
                    EXPECT_NE(meter->getOffBitmap(), nullptr) << "meter";
                }
                if (dynamic_cast<COptionMenu*>(view))
                    ++found.menus;
            });
        EXPECT_EQ(found.knobs, row.knobs);
        EXPECT_EQ(found.buttons, row.buttons);
        EXPECT_EQ(found.meters, row.meters);
        EXPECT_EQ(found.menus, row.menus);
        page->forget();
    }
    CView* editor = description->createView("Editor", nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getViewSize(), CRect(0, 0, 741, 700));
    editor->forget();
}

} // namespace
