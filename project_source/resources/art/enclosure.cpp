// The page backgrounds: a cream die-cast pedal on a black pedalboard, patched in at its sides.
#include "aboutcard.h"
#include "images.h"

#include <algorithm>
#include <cmath>

namespace art
{
namespace
{

using namespace geometry;
using namespace palette;

// Where the jacks leave the enclosure, page y.
constexpr double kMainJackY = 352;
// The legends, plugs and cables all place themselves from these two heights, so moving a jack
// needs only a change to its constant.
constexpr double kSideChainJackY = 470;

// Maps a 0..1 channel value to a byte with rounding and clamping. For example, 1.02 gives 260,
// which is clamped to 255, and -0.1 gives 0.
std::uint8_t channel(double v) noexcept
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.), 0L, 255L));
}

// A patch cable: a black rubber run with a faint sheen along its upper side.
void drawCableRun(cairo_t* cr, double x0, double y0, double c1x, double c1y, double c2x, double c2y,
                  double x1, double y1)
{
    // cairo transforms coordinates as they are added to a path, so the path is rebuilt after each
    // translate. The shadow is 13 wide at (3, 6), the rubber 9 wide at the origin, and the sheen 2
    // wide at (-1, -2).
    auto path = [&]
    {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, x1, y1);
    };
    Saved saved(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_translate(cr, 3, 6);
    path();
    cairo_set_line_width(cr, 13);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    cairo_translate(cr, -3, -6);
    path();
    cairo_set_line_width(cr, 9);
    setColor(cr, hex(0x0c0c0d));
    cairo_stroke(cr);
    cairo_translate(cr, -1, -2);
    path();
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x6b6e75), 0.55);
    cairo_stroke(cr);
}

// A jack socket's nut on the side wall and a straight plug in it, pointing away from the enclosure.
// `direction` is -1 on the left wall and +1 on the right.
void drawJackAndPlug(cairo_t* cr, double wallX, double y, double direction)
{
    // scale(direction, 1) mirrors x on the left wall, so the same local drawing always points the
    // plug away from the enclosure. Locally the nut spans 0 to 7, the barrel 7 to 47 with grip
    // rings from 24, and the boot 47 to 80.
    Saved saved(cr);
    cairo_translate(cr, wallX, y);
    cairo_scale(cr, direction, 1);
    // Shadow of the plug on the board.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    // The shadow rectangle reaches 18 below the plug's axis but only 6 above it, so it falls
    // downward.
    roundedRectPath(cr, {2, -6, 88, 24}, 6);
    cairo_fill(cr);
    // Hex nut.
    cairo_pattern_t* nut = cairo_pattern_create_linear(0, -13, 0, 13);
    addStop(nut, 0, kChromeLight);
    addStop(nut, 0.45, kChrome);
    addStop(nut, 1, kChromeDark);
    cairo_set_source(cr, nut);
    cairo_rectangle(cr, 0, -13, 7, 26);
    cairo_fill(cr);
    cairo_pattern_destroy(nut);
    // Plug sleeve: a chrome barrel with knurled grip rings.
    cairo_pattern_t* barrel = cairo_pattern_create_linear(0, -9, 0, 9);
    addStop(barrel, 0, kChromeDark);
    addStop(barrel, 0.22, kChromeLight);
    addStop(barrel, 0.5, kChrome);
    addStop(barrel, 1, kChromeDeep);
    cairo_set_source(cr, barrel);
    roundedRectPath(cr, {7, -9, 40, 18}, 3);
    cairo_fill(cr);
    cairo_pattern_destroy(barrel);
    for (int i = 0; i < 6; ++i)
    {
        cairo_rectangle(cr, 24 + i * 3.5, -9, 1.2, 18);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
        cairo_fill(cr);
    }
    // Rubber strain relief tapering to the cable.
    cairo_pattern_t* boot = cairo_pattern_create_linear(0, -8, 0, 8);
    // The boot narrows from 16 tall at the barrel to 10 tall at its end.
    addStop(boot, 0, hex(0x3b3c40));
    addStop(boot, 0.3, hex(0x1d1e21));
    addStop(boot, 1, hex(0x070708));
    cairo_set_source(cr, boot);
    cairo_move_to(cr, 47, -8);
    cairo_line_to(cr, 80, -5);
    cairo_line_to(cr, 80, 5);
    cairo_line_to(cr, 47, 8);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(boot);
}

// The 9 V socket on the top wall.
void drawDcJack(cairo_t* cr)
{
    // The cable is drawn first so that the jack body covers its end. Its far end rises to y = -30,
    // above the page.
    const double cx = kEnclosure.centreX();
    const double top = kEnclosure.y;
    drawCableRun(cr, cx, top - 14, cx, top - 30, cx + 6, -10, cx + 14, -30);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - 11, 0, cx + 11, 0);
    addStop(body, 0, hex(0x111113));
    addStop(body, 0.35, hex(0x3a3b3f));
    addStop(body, 1, hex(0x0b0b0c));
    cairo_set_source(cr, body);
    roundedRectPath(cr, {cx - 9, top - 18, 18, 20}, 3);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
}

void drawScrew(cairo_t* cr, double cx, double cy, double slotDeg)
{
    softShadowCircle(cr, cx + 0.8, cy + 1.4, 6.6, 2.5, 0.35);
    cairo_pattern_t* head = domePattern(cx, cy, 6.8, kChromeLight, kChrome, kChromeDark);
    cairo_set_source(cr, head);
    circlePath(cr, cx, cy, 6.8);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    Saved saved(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, slotDeg * M_PI / 180);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 2; ++arm)
    {
        cairo_move_to(cr, -4, 0.5);
        cairo_line_to(cr, 4, 0.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_move_to(cr, -4, 0);
        cairo_line_to(cr, 4, 0);
        setColor(cr, kChromeDeep, 0.85);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_rotate(cr, M_PI / 2);
    }
}

// The die-cast box: shadow on the board, lit rim, enamelled face with a faint orange-peel grain.
void drawBody(Image& image)
{
    // Layers go in this order: board shadow, rim gradient, shoulder, face outline, face, sheen,
    // grain, screws. The grain pass edits pixels already drawn, so everything it should texture
    // must come before it and the screws after it.
    cairo_t* cr = image.cr();
    // The shadow is the enclosure moved 5 right and 11 down, with 26 units of spread.
    softShadowRect(cr, kEnclosure.offset(5, 11), kEnclosureRadius, 26, 0.55);

    cairo_pattern_t* rim =
        cairo_pattern_create_linear(kEnclosure.x, kEnclosure.y, kEnclosure.right(), kEnclosure.bottom());
    addStop(rim, 0, kRimLight);
    addStop(rim, 0.35, kEnamel);
    addStop(rim, 0.72, kEnamelShade);
    addStop(rim, 1, kRimDark);
    cairo_set_source(cr, rim);
    roundedRectPath(cr, kEnclosure, kEnclosureRadius);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);

    // The rounded shoulder between rim and face: a light top edge and a shaded lower edge.
    cairo_pattern_t* shoulder = cairo_pattern_create_linear(0, kEnclosure.y, 0, kEnclosure.bottom());
    // The shoulder highlight fades out within the top 4% of the height, and the shade starts in
    // the bottom 4%, leaving the middle transparent.
    addStop(shoulder, 0, kRimLight, 0.9);
    addStop(shoulder, 0.04, kRimLight, 0);
    addStop(shoulder, 0.96, kRimDark, 0);
    addStop(shoulder, 1, kRimDark, 0.6);
    cairo_set_source(cr, shoulder);
    roundedRectPath(cr, kEnclosure, kEnclosureRadius);
    cairo_fill(cr);
    cairo_pattern_destroy(shoulder);

    // Face.
    roundedRectPath(cr, kFace.inset(-1.5), kFaceRadius + 1.5);
    // A dark ring 1.5 wider than the face separates the face from the rim.
    setColor(cr, kRimDark, 0.35);
    cairo_fill(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, kFace.y, 0, kFace.bottom());
    addStop(face, 0, kEnamelLight);
    addStop(face, 0.45, kEnamel);
    addStop(face, 1, mix(kEnamel, kEnamelShade, 0.55));
    cairo_set_source(cr, face);
    roundedRectPath(cr, kFace, kFaceRadius);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // A broad sheen across the upper left, as from a soft box.
    cairo_pattern_t* sheen =
        cairo_pattern_create_radial(kFace.x + 80, kFace.y + 40, 10, kFace.x + 120, kFace.y + 120, 360);
    addStop(sheen, 0, hex(0xffffff), 0.32);
    addStop(sheen, 1, hex(0xffffff), 0);
    cairo_set_source(cr, sheen);
    roundedRectPath(cr, kFace, kFaceRadius);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);

    // Orange-peel grain of the enamel, face and rim alike.
    std::uint32_t* px = image.pixels();
    const int stride = image.stridePixels();
    // The loops run in pixels over the enclosure's bounds, converted with unit, which truncates
    // before scaling: 40.7 at scale 2 gives 80.
    const int pixelsPerUnit = image.scale();
    const auto unit = [pixelsPerUnit](double v) { return static_cast<int>(v) * pixelsPerUnit; };
    for (int y = unit(kEnclosure.y); y < unit(kEnclosure.bottom()); ++y)
    {
        for (int x = unit(kEnclosure.x); x < unit(kEnclosure.right()); ++x)
        {
            std::uint32_t& p = px[y * stride + x];
            // Only fully opaque pixels are regrained. For those, premultiplied and straight colour
            // are equal, so each channel can be scaled directly.
            if ((p >> 24) != 0xFF)
                continue;
            // Noise is sampled in page units with cells of 2.2, so the grain has the same size at
            // every scale; the fixed seed of 21 makes it repeatable.
            const double grain = smoothNoise(static_cast<double>(x) / pixelsPerUnit,
                                             static_cast<double>(y) / pixelsPerUnit, 2.2, 21);
            // A grain value in [0, 1) gives g in [0.9825, 1.0175). For example, a channel of 200
            // with grain near 1 becomes about 203.5, which rounds to 204.
            const double g = 1 + (grain - 0.5) * 0.035;
            const auto scale = [g](std::uint32_t v) { return std::uint32_t{channel(v / 255. * g)}; };
            p = 0xFF000000u | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
                scale(p & 0xFF);
        }
    }
    // markDirty tells cairo that the pixels changed outside its drawing calls. It must come before
    // the screws are drawn through cairo.
    image.markDirty();

    const double inset = 15;
    // Each screw sits 15 in from a face corner, and each slot is turned 45 degrees further than
    // the one before.
    drawScrew(cr, kFace.x + inset, kFace.y + inset, 20);
    drawScrew(cr, kFace.right() - inset, kFace.y + inset, 65);
    drawScrew(cr, kFace.x + inset, kFace.bottom() - inset, 110);
    drawScrew(cr, kFace.right() - inset, kFace.bottom() - inset, 155);
}

void drawPatchCables(cairo_t* cr)
{
    // Cables are drawn first so that the plugs cover their ends. Each cable starts 78 out from the
    // wall, inside the plug's boot, which reaches 80; the left cable ends past the page's left
    // edge.
    const double left = kEnclosure.x;
    const double right = kEnclosure.right();
    drawCableRun(cr, left - 78, kMainJackY, left - 140, kMainJackY, left - 120, 560, -20, 640);
    drawCableRun(cr, right + 78, kMainJackY, right + 135, kMainJackY, right + 160, 470, 760, 520);
    drawCableRun(cr, right + 78, kSideChainJackY, right + 120, kSideChainJackY, right + 110, 620, 700, 700);
    drawJackAndPlug(cr, left, kMainJackY, -1);
    drawJackAndPlug(cr, right, kMainJackY, 1);
    drawJackAndPlug(cr, right, kSideChainJackY, 1);
    drawDcJack(cr);
}

// The legends beside the sockets and the 9 V socket.
void printJackLegends(cairo_t* cr)
{
    setColor(cr, kInk);
    useFont(cr, Font::CondensedBold, 8);
    const double left = kFace.x + 8;
    const double right = kFace.right() - 8;
    drawText(cr, "OUTPUT", left, kMainJackY + 3, Align::Left, 0.8);
    drawText(cr, "INPUT", right, kMainJackY + 3, Align::Right, 0.8);
    drawText(cr, "SIDE", right, kSideChainJackY - 1, Align::Right, 0.8);
    drawText(cr, "CHAIN", right, kSideChainJackY + 8, Align::Right, 0.8);
    drawText(cr, "9V DC", kEnclosure.centreX(), kFace.y + 12, Align::Centre, 0.8);
    // Arrows point the way the signal goes.
    cairo_set_line_width(cr, 1);
    // Draws a 10-long shaft with a filled head 3 deep and 5 wide at its far end. All three calls
    // pass -1, so every arrow points left.
    auto arrow = [cr](double x, double y, double dir)
    {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 10 * dir, y);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 10 * dir, y);
        cairo_line_to(cr, x + 7 * dir, y - 2.5);
        cairo_line_to(cr, x + 7 * dir, y + 2.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    arrow(left + 10, kMainJackY + 9, -1);
    arrow(right - 10, kMainJackY + 9, -1);
    arrow(right - 10, kSideChainJackY + 15, -1);
}

// The maker's mark in the top band and the product name under the foot switch.
void printBrand(cairo_t* cr)
{
    // Maker: a red roundel with the initial, and the name in spaced capitals.
    const double markX = kControlField.x + 18;
    // The maker's roundel sits 18 inside the control field, level with the LED group, and the name
    // starts 19 to the right of its centre.
    const double markY = kLedGroup.centreY() - 4;
    fillCircle(cr, markX, markY, 12.5, kAccent);
    circlePath(cr, markX, markY, 10.5);
    setColor(cr, kEnamelLight);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    setColor(cr, kEnamelLight);
    useFont(cr, Font::SerifBoldItalic, 15);
    drawText(cr, "O", markX - 0.5, markY + 5.5, Align::Centre);
    setColor(cr, kInk);
    useFont(cr, Font::SansBold, 13);
    drawText(cr, "OMBREL", markX + 19, markY + 5, Align::Left, 2.2);
    useFont(cr, Font::Condensed, 7.5);
    setColor(cr, kInkSoft);
    drawText(cr, "AUDIO DEVICES", markX + 19, markY + 15, Align::Left, 1.6);

    // Product: the name large, with a rule and the effect's kind beneath.
    const double cx = kFootSwitchButton.centreX();
    const double baseline = kFootSwitchButton.bottom() + 36;
    useFont(cr, Font::SansBoldOblique, 31);
    // The product name is drawn twice: first a translucent copy 1 right and 1.2 down as a drop
    // shadow, then the name itself.
    setColor(cr, kAccentDark, 0.35);
    drawText(cr, "VornikV0010", cx + 1, baseline + 1.2, Align::Centre, 0.5);
    setColor(cr, kAccent);
    drawText(cr, "VornikV0010", cx, baseline, Align::Centre, 0.5);
    useFont(cr, Font::CondensedBold, 9);
    setColor(cr, kInk);
    const char* kind = "GUITAR  COMPRESSOR  \xC2\xB7  LIMITER  \xC2\xB7  GATE";
    // The kind line's tracked width places two 20-unit rules, each 6 clear of the text, at 3 above
    // its baseline.
    const double kindWidth = trackedWidth(cr, kind, 1.4);
    drawText(cr, kind, cx, baseline + 15, Align::Centre, 1.4);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, cx - kindWidth / 2 - 26, baseline + 12);
    cairo_line_to(cr, cx - kindWidth / 2 - 6, baseline + 12);
    cairo_move_to(cr, cx + kindWidth / 2 + 6, baseline + 12);
    cairo_line_to(cr, cx + kindWidth / 2 + 26, baseline + 12);
    cairo_stroke(cr);
}

void drawPedal(Image& image)
{
    // drawPedalboard writes every pixel as opaque, so it must run first. The cables and plugs lie
    // under the body, and the legends go over the face.
    drawPedalboard(image);
    cairo_t* cr = image.cr();
    drawPatchCables(cr);
    drawBody(image);
    printJackLegends(cr);
}

} // namespace

void drawPedalboard(Image& image)
{
    // Writes every pixel directly as opaque ARGB, replacing whatever the image held before.
    std::uint32_t* px = image.pixels();
    const int stride = image.stridePixels();
    const double scale = image.scale();
    const double cx = image.width() / 2.;
    const double cy = image.height() / 2.;
    const double maxDistance = std::hypot(cx, cy);
    for (int y = 0; y < image.pixelHeight(); ++y)
    {
        for (int x = 0; x < image.pixelWidth(); ++x)
        {
            // The weave in page units; the finest grain is one pixel at every scale.
            const double u = x / scale;
            const double v = y / scale;
            // fibre blends 60% smooth noise with 40% per-pixel noise. Adding the tufts,
            // subtracting 0.25 and clamping sets how far each pixel moves from kBoard towards
            // kBoardFibre.
            const double fibre = smoothNoise(u, v, 1.6, 11) * 0.6 + noise(x, y, 12) * 0.4;
            const double tuft = smoothNoise(u, v, 9, 13);
            const double t = std::clamp(fibre * 0.8 + tuft * 0.35 - 0.25, 0., 1.);
            const double d = std::hypot(u - cx, v - cy) / maxDistance;
            // The light forms a vignette: 1.08 at the centre and 0.63 at the corners, where d
            // reaches 1. channel clamps any result above 255.
            const double light = 1.08 - 0.45 * d * d;
            const Rgb c = mix(kBoard, kBoardFibre, t);
            px[y * stride + x] = 0xFF000000u | (std::uint32_t{channel(c.r * light)} << 16) |
                                 (std::uint32_t{channel(c.g * light)} << 8) | channel(c.b * light);
        }
    }
    image.markDirty();
}

void drawContainerBackground(Image& image)
{
    drawPedal(image);
    printBrand(image.cr());
}

// Draws the same page as the container background, with drawAboutCard painted on top last.
void drawAboutBackground(Image& image)
{
    drawPedal(image);
    printBrand(image.cr());
    drawAboutCard(image.cr());
}

} // namespace art
