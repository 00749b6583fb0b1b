/*
 * Draws the About page's quick-reference card with cairo: a shadowed paper sheet, a heading and an
 * intro paragraph across the full width, then one column per section of control entries. wordsOf
 * splits text at spaces into words that each carry a font, and flow sets those words left to
 * right, wrapping when the next word would overrun the width. flow returns the last baseline it
 * used, so each block starts a fixed step below the one before. The intro's last baseline places
 * the columns, and each entry's last baseline places the next entry. All text goes through the
 * canvas helpers useFont, textWidth and drawText.
 */
#include "aboutcard.h"

#include "canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace art
{
namespace
{

using namespace geometry;
using namespace palette;

// The card lies across the pedal between the top band (the LED button) and the foot switch's panel.
constexpr Rect kCardSheet{16, 101, 709, 292};
// Text keeps kPadding from every sheet edge, and adjacent columns are kColumnGap apart.
constexpr double kPadding = 14;
constexpr double kColumnGap = 14;
// The column loop indexes sections() directly, so this must not exceed the four sections that
// sections() holds.
constexpr int kColumns = 4;
constexpr double kBodySize = 11;
// Baseline-to-baseline step used when a line wraps; each entry adds 2.5 more below its last line.
constexpr double kLineHeight = 13;

// One control's line: name is set bold and followed by a colon, then text is set in the regular
// condensed face.
struct Entry
{
    const char* name; // as the editor shows it
    const char* text;
};

// One column: title is printed in accent colour over a thin rule, and entries are listed below it
// in order.
struct Section
{
    const char* title;
    std::vector<Entry> entries;
};

// Built once on the first call and returned by reference from then on. Its order is the
// left-to-right column order.
const std::vector<Section>& sections()
{
    static const std::vector<Section> kSections{
        {"MAIN",
         {{"Input", "detector gain, -18 to +18 dB; the output level stays."},
          {"Threshold", "-60 to 0 dB, where the gain starts to move."},
          {"Attack", "1 to 300 ms, how fast it grabs."},
          {"Release", "20 to 5000 ms, how fast it lets go."},
          {"Ratio", "1 to 20 for COMP and EXPAND."},
          {"Makeup", "0 to +20 dB of output gain."},
          {"Blend", "0 % dry, 100 % effect alone."}}},
        {"FILTER",
         {{"Sig Filter Off/On", "band-pass on the detector path only; the sound is not filtered."},
          {"Sig Filter Freq", "20 to 1000 Hz, centre of the band."},
          {"Sig Filter Q", "0.5 (wide) to 10 (narrow)."},
          {"Comp Knee Width", "0 to 20 dB of soft knee around the threshold."}}},
        {"OPTIONS",
         {{"Time Constant", "Digital (99 %) or Analog (63.2 %) curves."},
          {"Signal Source", "Internal (the input) or SideChain (the side-chain input) drives the detector."},
          {"Process Type", "COMP, LIMIT, EXPAND or GATE."},
          {"Input Channel", "Left or Right, sent to both outputs."},
          {"GUI Size", "65 % to 150 %."}}},
        {"ON EVERY PAGE",
         {{"Off/On, foot switch", "effect in (lamp lit) or out (signal untouched)."},
          {"Meter", "gain reduction in dB; 0 is none. It rests on the left while the effect is out."},
          {"Main, Filter, Options, About", "the buttons below choose the page."},
          {"Preset",
           "the menu beside them picks a factory preset; a star after its name: a control moved since."}}},
    };
    return kSections;
}

// Each word carries its own font, so one wrapped paragraph can mix a bold name with regular text.
struct Word
{
    std::string text;
    Font font;
};

// Lays out `words` from the current line, wrapping at `width`; answers the baseline after the last line.
double flow(cairo_t* cr, const std::vector<Word>& words, double x, double y, double width)
{
    // pen is where the next word starts. The caller's y is taken as the first line's baseline.
    double pen = x;
    for (const Word& word : words)
    {
        useFont(cr, word.font, kBodySize);
        const double w = textWidth(cr, word.text);
        // The gap is measured in the current word's font, so the space after a bold word is a bold
        // space.
        const double space = textWidth(cr, " ");
        // Wraps only when a word would pass the right edge. The pen > x test keeps a word wider
        // than the whole width on a line of its own. Example: width 159.75 and pen at x + 120 with
        // a 50-wide word gives 170 > 159.75, so the word moves down a line.
        if (pen > x && pen + w > x + width)
        {
            pen = x;
            y += kLineHeight;
        }
        drawText(cr, word.text, pen, y, Align::Left);
        pen += w + space;
    }
    // This is the last line's baseline, not the next free one; callers add their own spacing.
    return y;
}

// Splits at single spaces. Runs of spaces yield empty pieces, which stop > start drops, and an
// empty string gives no words at all.
std::vector<Word> wordsOf(std::string_view text, Font font)
{
    std::vector<Word> words;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find(' ', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start)
            words.push_back({std::string(text.substr(start, stop - start)), font});
        // Steps past the space. When stop is the end of the text, start goes beyond it and the
        // loop ends.
        start = stop + 1;
    }
    return words;
}

// Shadow offset 3 right and 7 down, then paper shaded from kCard at the top to 45 % of the way
// toward kCardEdge at the bottom, then an accent rule 5 inside the edge.
void drawCardSheet(cairo_t* cr)
{
    softShadowRect(cr, kCardSheet.offset(3, 7), 4, 14, 0.45);
    // The gradient runs vertically in page coordinates, spanning exactly the sheet's top to
    // bottom.
    cairo_pattern_t* paper = cairo_pattern_create_linear(0, kCardSheet.y, 0, kCardSheet.bottom());
    addStop(paper, 0, kCard);
    addStop(paper, 1, mix(kCard, kCardEdge, 0.45));
    cairo_set_source(cr, paper);
    roundedRectPath(cr, kCardSheet, 4);
    cairo_fill(cr);
    cairo_pattern_destroy(paper);
    roundedRectPath(cr, kCardSheet.inset(5), 2.5);
    setColor(cr, kAccent);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

} // namespace

// The sheet is drawn first, so all text lands on top of it.
void drawAboutCard(cairo_t* cr)
{
    drawCardSheet(cr);
    // Evaluates to {30, 115, 681, 264}.
    const Rect inner = kCardSheet.inset(kPadding);

    // Heading: what the effect is.
    setColor(cr, kAccent);
    useFont(cr, Font::SansBoldOblique, 17);
    drawText(cr, "VornikV0010", inner.x, inner.y + 15, Align::Left);
    // Measured after useFont set the heading font, because textWidth uses the current face and
    // size. The tagline starts 12 past this width.
    const double nameWidth = textWidth(cr, "VornikV0010");
    setColor(cr, kInk);
    useFont(cr, Font::CondensedBold, 11.5);
    // The last argument spreads the letters 1.2 px apart.
    drawText(cr, "GUITAR COMPRESSOR BY OMBREL", inner.x + nameWidth + 12, inner.y + 14, Align::Left, 1.2);
    setColor(cr, kInk);
    const std::string intro =
        "Compressor, limiter, downward expander and gate for guitar. An RMS detector hears the input or the "
        "side-chain input, optionally through a band-pass filter; threshold, ratio and knee set the gain.";
    // The intro's first baseline is inner.y + 33 = 148, and it wraps across the full inner width.
    double y = flow(cr, wordsOf(intro, Font::Condensed), inner.x, inner.y + 33, inner.w);

    // The controls, page by page, in columns.
    const double top = y + 20;
    // Example: (681 - 14 * 3) / 4 = 159.75 per column.
    const double columnWidth = (inner.w - kColumnGap * (kColumns - 1)) / kColumns;
    for (int c = 0; c < kColumns; ++c)
    {
        const Section& section = sections()[static_cast<std::size_t>(c)];
        const double x = inner.x + c * (columnWidth + kColumnGap);
        setColor(cr, kAccent);
        useFont(cr, Font::CondensedBold, 10.5);
        drawText(cr, section.title, x, top, Align::Left, 1.4);
        // A 0.9-thick rule 3 below the title's baseline, as wide as the column, filled in the
        // accent colour still set.
        cairo_rectangle(cr, x, top + 3, columnWidth, 0.9);
        cairo_fill(cr);
        setColor(cr, kInk);
        // The first entry's baseline sits 16 below the title's.
        double line = top + 16;
        for (const Entry& entry : section.entries)
        {
            std::vector<Word> words = wordsOf(entry.name, Font::CondensedBold);
            // The colon is attached to the name's last word so it wraps with it. back() requires
            // every entry name to contain at least one word.
            words.back().text += ":";
            // The text's words follow the name's words, so the whole entry wraps as one paragraph.
            for (Word& word : wordsOf(entry.text, Font::Condensed))
                words.push_back(std::move(word));
            // The next entry starts one line height plus 2.5 below this entry's last baseline.
            line = flow(cr, words, x, line, columnWidth) + kLineHeight + 2.5;
        }
    }
}

} // namespace art
