// The shipped editor's texts and frames on every page at every GUI size, as the offscreen platform measures
// and draws them: each label's title, menu entry, value a field shows and page name lies inside its frame
// with room on both sides, and each framed label and menu and the page bar show all four sides of their
// frames.
#include "cairodrawcontext.h"
#include "offscreenframe.h"
#include "scaletable.h"
#include "shippededitor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

constexpr int32_t kSizeCount = static_cast<int32_t>(kScalePercent.size());

// A text of a page as it is drawn: aligned in `textRect`, inside a frame `frameWidth` wide (0: none) along
// the edges of `frameRect`; rectangles in frame coordinates before the zoom.
struct ShownText
{
    std::string what;
    std::string text;
    CFontRef font;
    CRect textRect;
    CHoriTxtAlign align;
    CRect frameRect;
    CCoord frameWidth;
};

// A rectangle in `view`'s parent coordinates, in frame coordinates.
CRect inFrame(const CView& view, const CRect& rect)
{
    CPoint topLeft = rect.getTopLeft();
    view.localToFrame(topLeft);
    return CRect(topLeft, rect.getSize());
}

bool framed(const CParamDisplay& display)
{
    return !(display.getStyle() & (CParamDisplay::kNoFrame | CParamDisplay::kNoDrawStyle)) &&
           display.getFrameWidth() > 0;
}

// What a value field shows at both ends and the middle of its parameter's range.
std::vector<std::string> fieldTexts(int32_t tag)
{
    std::vector<std::string> texts;
    for (const auto& parameter : compressorParameters())
    {
        if (parameter->controlID != tag)
            continue;
        for (const double normalized : {0., 0.5, 1.})
        {
            parameter->setControlValueNormalized(normalized, true, true);
            texts.push_back(parameter->getDisplayText());
        }
    }
    return texts;
}

std::vector<ShownText> shownTexts(const CFrame* frame)
{
    std::vector<ShownText> shown;
    frame->forEachDescendant(
        [&](CView* view)
        {
            if (const auto* pages = dynamic_cast<const CSegmentButton*>(view))
            {
                for (const auto& segment : pages->getSegments())
                {
                    CRect textRect = segment.rect;
                    textRect.inset(pages->getTextMargin(), 0);
                    shown.push_back({"page bar", segment.name, pages->getFont(), inFrame(*pages, textRect),
                                     pages->getTextAlignment(), inFrame(*pages, segment.rect),
                                     pages->getFrameWidth()});
                }
                return;
            }
            const auto* display = dynamic_cast<const CParamDisplay*>(view);
            if (!display || (display->getStyle() & CParamDisplay::kNoTextStyle))
                return;
            std::vector<std::string> texts;
            std::string what = "label";
            if (const auto* menu = dynamic_cast<const COptionMenu*>(display))
            {
                what = "menu";
                for (int32_t i = 0; i < menu->getNbEntries(); ++i)
                {
                    texts.push_back(menu->getEntry(i)->getTitle());
                    // A preset shown as edited.
                    if (menu->getTag() == PRESET_LIST)
                        texts.push_back(menu->getEntry(i)->getTitle() + " *");
                }
            }
            else if (dynamic_cast<const CTextEdit*>(display))
            {
                what = "value field";
                texts = fieldTexts(display->getTag());
            }
            else if (const auto* label = dynamic_cast<const CTextLabel*>(display))
                texts.push_back(label->getText());
            CRect textRect = display->getViewSize();
            textRect.inset(display->getTextInset().x, display->getTextInset().y);
            for (const auto& text : texts)
                shown.push_back({what, text, display->getFont(), inFrame(*display, textRect),
                                 display->getHoriAlign(), inFrame(*display, display->getVisibleViewSize()),
                                 framed(*display) ? display->getFrameWidth() : 0.});
        });
    return shown;
}

// The frame coordinates `r` covers in window pixels, snapped as the draw context snaps them.
CRect devicePixels(double zoom, const CRect& r)
{
    const auto snap = [zoom](double v) { return std::floor(v * zoom + 0.5); };
    return CRect(snap(r.left), snap(r.top), snap(r.right), snap(r.bottom));
}

// The least room between a text and its frame, in window pixels.
constexpr double kRoom = 0.5;

double frameWidthPixels(double zoom, CCoord frameWidth)
{
    return frameWidth > 0 ? std::max(1., std::round(frameWidth * zoom)) : 0.;
}

class ShippedText : public ShippedEditor
{
protected:
    void showAt(int32_t page, int32_t sizeIndex)
    {
        showPage(frame(), page);
        gui.applyScale(sizeIndex);
    }
    double zoom() const { return frame()->getTransform().m11; }
    static std::string at(int32_t page, int32_t sizeIndex)
    {
        return std::string(kPageNames[page]) + " at " +
               std::to_string(static_cast<int>(kScalePercent[static_cast<std::size_t>(sizeIndex)])) + " %";
    }
};

// Measured with the draw context at the page's zoom, each text keeps clear of the frame (or the edge of an
// unframed field) on either side by half a window pixel, and by more than that with the glyphs' own side
// bearings: at 65 % "Sig Filter Freq" has 0.55 pixels to either side inside its 75-pixel frame.
TEST_F(ShippedText, EveryTextFitsInsideItsFrameAtEverySize)
{
    ASSERT_TRUE(open());
    const Cairo::Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    int measured = 0;
    for (int32_t page = 0; page < kPageCount; ++page)
    {
        for (int32_t size = 0; size < kSizeCount; ++size)
        {
            showAt(page, size);
            CairoDrawContext context(scratch.get(), CRect(0, 0, 1, 1));
            const CDrawContext::Transform zoomed(context, frame()->getTransform());
            for (const auto& shown : shownTexts(frame()))
            {
                context.setFont(shown.font);
                // Window pixels, the text aligned in its rectangle as it lies on the pixel grid.
                const double width = zoom() * context.getStringWidth(shown.text);
                const CRect textPixels = devicePixels(zoom(), shown.textRect);
                double left = textPixels.left;
                if (shown.align == kCenterText)
                    left = textPixels.getCenter().x - width / 2.;
                else if (shown.align == kRightText)
                    left = textPixels.right - width;
                CRect inside = devicePixels(zoom(), shown.frameRect);
                const double line = frameWidthPixels(zoom(), shown.frameWidth);
                inside.inset(line, line);
                EXPECT_GE(left, inside.left + kRoom)
                    << at(page, size) << ", " << shown.what << " \"" << shown.text << "\"";
                EXPECT_LE(left + width, inside.right - kRoom)
                    << at(page, size) << ", " << shown.what << " \"" << shown.text << "\"";
                ++measured;
            }
        }
    }
    // Labels, menu entries, value fields and page names of all four pages at six sizes.
    EXPECT_GT(measured, 400);
}

// Rendered, every framed label and menu and the page bar show their frame colour on all four sides, along
// the middle third of each.
TEST_F(ShippedText, EveryFrameShowsAllFourSidesAtEverySize)
{
    ASSERT_TRUE(open());
    const auto close = [](const CColor& a, const CColor& b)
    {
        return std::abs(a.red - b.red) <= 24 && std::abs(a.green - b.green) <= 24 &&
               std::abs(a.blue - b.blue) <= 24;
    };
    for (int32_t page = 0; page < kPageCount; ++page)
    {
        for (int32_t size = 0; size < kSizeCount; ++size)
        {
            showAt(page, size);
            Offscreen::renderFrame(frame());
            const auto* image = Offscreen::getOffscreenFrame(frame());
            int frames = 0;
            frame()->forEachDescendant(
                [&](CView* view)
                {
                    CRect framedRect;
                    CColor colour;
                    std::string what;
                    if (const auto* pages = dynamic_cast<const CSegmentButton*>(view))
                    {
                        framedRect = inFrame(*pages, pages->getViewSize());
                        colour = pages->getFrameColor();
                        what = "page bar";
                    }
                    else if (const auto* display = dynamic_cast<const CParamDisplay*>(view);
                             display && framed(*display))
                    {
                        framedRect = inFrame(*display, display->getVisibleViewSize());
                        colour = display->getFrameColor();
                        const auto* label = dynamic_cast<const CTextLabel*>(display);
                        what = label ? label->getText() : "menu";
                    }
                    else
                        return;
                    ++frames;
                    CRect pixels = devicePixels(zoom(), framedRect);
                    pixels.bound(CRect(0, 0, image->getImageWidth(), image->getImageHeight()));
                    const int left = int(pixels.left);
                    const int top = int(pixels.top);
                    const int right = int(pixels.right) - 1;
                    const int bottom = int(pixels.bottom) - 1;
                    const auto where = at(page, size) + ", " + what;
                    for (int x = left + (right - left) / 3; x <= right - (right - left) / 3; ++x)
                    {
                        EXPECT_TRUE(close(image->getPixel(x, top), colour)) << where << ": top at " << x;
                        EXPECT_TRUE(close(image->getPixel(x, bottom), colour))
                            << where << ": bottom at " << x;
                    }
                    for (int y = top + (bottom - top) / 3; y <= bottom - (bottom - top) / 3; ++y)
                    {
                        EXPECT_TRUE(close(image->getPixel(left, y), colour)) << where << ": left at " << y;
                        EXPECT_TRUE(close(image->getPixel(right, y), colour)) << where << ": right at " << y;
                    }
                });
            EXPECT_GT(frames, 0) << at(page, size);
        }
    }
}

} // namespace
} // namespace VSTGUI::Test
