// The controls' film strips: knobs, the LED button, the foot switch, the mini toggle and the small
// images the description carries without showing them.
#include "images.h"

#include <cmath>

namespace art
{
namespace
{

using namespace geometry;
using namespace palette;

// Converts degrees to radians. Every angle in this file is in degrees and, because cairo's y axis
// points down, grows clockwise on screen.
double radians(double deg) noexcept
{
    return deg * M_PI / 180;
}

// How much a surface facing `deg` (screen angle) is lit: 0 facing away, 1 facing the light.
double facing(double deg) noexcept
{
    // For example, a surface facing kLightFromDeg gives 1, one facing 90 degrees away gives 0.5,
    // and one facing the opposite way gives 0.
    return 0.5 + 0.5 * std::cos(radians(deg - kLightFromDeg));
}

// The knob's printed scale: eleven ticks over the sweep, the ends and the centre heavier.
void drawKnobScale(cairo_t* cr, double cx, double cy)
{
    // Saved restores the line cap, width and colour on return, so the caller's settings are
    // untouched.
    Saved saved(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kInk);
    for (int i = 0; i <= 10; ++i)
    {
        // Tick i sits at i tenths of the sweep, so tick 0 marks kKnobStartDeg and tick 10 marks
        // kKnobStartDeg plus kKnobRangeDeg.
        const double a = radians(kKnobStartDeg + kKnobRangeDeg * i / 10.);
        const bool major = i == 0 || i == 5 || i == 10;
        // Minor ticks start one unit further out, so they are shorter than the major ones while
        // all of them end at the same outer radius.
        const double inner = major ? kKnobScaleInner : kKnobScaleInner + 1;
        const double outer = kKnobScaleOuter;
        cairo_set_line_width(cr, major ? 1.9 : 1.2);
        cairo_move_to(cr, cx + inner * std::cos(a), cy + inner * std::sin(a));
        cairo_line_to(cr, cx + outer * std::cos(a), cy + outer * std::sin(a));
        cairo_stroke(cr);
    }
}

// A black fluted knob with a glossy top and a white pointer line at `pointerDeg` (screen angle).
// The flutes turn with the pointer; light, shading and shadow stay where they are.
void drawKnob(cairo_t* cr, double cx, double cy, double pointerDeg)
{
    // Layers are painted back to front: scale, shadow, skirt, flutes, rim, top, pointer, gloss.
    // Each later fill covers the earlier ones, so reordering them changes the picture.
    drawKnobScale(cr, cx, cy);
    softShadowCircle(cr, cx + 1.6, cy + 3.2, kKnobSkirtRadius - 1, 5, 0.55);

    cairo_pattern_t* body =
        domePattern(cx, cy, kKnobSkirtRadius, hex(0x4a4b50), hex(0x1c1c1f), hex(0x060607));
    cairo_set_source(cr, body);
    circlePath(cr, cx, cy, kKnobSkirtRadius);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Flutes: a lit edge and a dark groove each, lit according to the way the edge faces.
    for (int i = 0; i < kKnobFlutes; ++i)
    {
        // Flute centres sit half a flute off the pointer. Adding half a flute again at b puts the
        // groove of flute kKnobFlutes-1 exactly on the pointer angle, since pointerDeg plus 360 is
        // the same direction.
        const double deg = pointerDeg + 360. * (i + 0.5) / kKnobFlutes;
        const double a = radians(deg);
        const double lit = facing(deg);
        // da is 26% of one flute's angular pitch. The outer corners use 1.2 times that, so each
        // ridge is a quadrilateral that widens from the top to the skirt.
        const double da = radians(360. / kKnobFlutes) * 0.26;
        cairo_move_to(cr, cx + (kKnobTopRadius + 0.5) * std::cos(a - da),
                      cy + (kKnobTopRadius + 0.5) * std::sin(a - da));
        cairo_line_to(cr, cx + kKnobSkirtRadius * std::cos(a - da * 1.2),
                      cy + kKnobSkirtRadius * std::sin(a - da * 1.2));
        cairo_line_to(cr, cx + kKnobSkirtRadius * std::cos(a + da * 1.2),
                      cy + kKnobSkirtRadius * std::sin(a + da * 1.2));
        cairo_line_to(cr, cx + (kKnobTopRadius + 0.5) * std::cos(a + da),
                      cy + (kKnobTopRadius + 0.5) * std::sin(a + da));
        cairo_close_path(cr);
        setColor(cr, mix(hex(0x000000), kKnobRidge, lit), 0.85);
        cairo_fill(cr);
        const double b = a + radians(360. / kKnobFlutes) * 0.5;
        cairo_move_to(cr, cx + (kKnobTopRadius + 1) * std::cos(b), cy + (kKnobTopRadius + 1) * std::sin(b));
        cairo_line_to(cr, cx + (kKnobSkirtRadius - 0.5) * std::cos(b),
                      cy + (kKnobSkirtRadius - 0.5) * std::sin(b));
        cairo_set_line_width(cr, 0.9);
        // The groove highlight's alpha follows lit squared: 0.65 facing the light, 0.275 at 90
        // degrees and 0.15 facing away.
        setColor(cr, hex(0x8d8f96), 0.15 + 0.5 * lit * lit);
        cairo_stroke(cr);
    }
    // Rim light on the skirt's edge, bright towards the light.
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx - kKnobSkirtRadius, cy - kKnobSkirtRadius,
                                                       cx + kKnobSkirtRadius, cy + kKnobSkirtRadius);
    // The rim gradient runs along the top-left to bottom-right diagonal. The stroke is therefore
    // brightest at the upper left and darkest at the lower right, whatever the pointer angle.
    addStop(rim, 0, hex(0xc9cbd2), 0.9);
    addStop(rim, 0.5, hex(0x5a5c63), 0.3);
    addStop(rim, 1, hex(0x000000), 0.6);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1.2);
    circlePath(cr, cx, cy, kKnobSkirtRadius - 0.6);
    cairo_stroke(cr);

    // The top: a shallow dome with a bevelled edge.
    cairo_pattern_t* bevel = cairo_pattern_create_linear(cx - kKnobTopRadius, cy - kKnobTopRadius,
                                                         cx + kKnobTopRadius, cy + kKnobTopRadius);
    // The bevel disc fills the full top radius, and the dome is filled 1.6 units smaller over it.
    // That leaves a 1.6-unit gradient ring as the bevelled edge.
    addStop(bevel, 0, hex(0x9a9ca3));
    addStop(bevel, 0.45, hex(0x2a2b2f));
    addStop(bevel, 1, hex(0x050506));
    cairo_set_source(cr, bevel);
    circlePath(cr, cx, cy, kKnobTopRadius);
    cairo_fill(cr);
    cairo_pattern_t* top =
        domePattern(cx, cy, kKnobTopRadius - 1.6, hex(0x3d3e43), hex(0x1a1a1d), hex(0x0b0b0c));
    cairo_set_source(cr, top);
    circlePath(cr, cx, cy, kKnobTopRadius - 1.6);
    cairo_fill(cr);
    cairo_pattern_destroy(top);
    cairo_pattern_destroy(bevel);
    cairo_pattern_destroy(rim);

    // Pointer: an inlaid white line from near the centre over the edge of the skirt.
    const double a = radians(pointerDeg);
    // The pointer is stroked twice. First comes a wider translucent black line, shifted 0.6 right
    // and 0.9 down, as its inlay shadow. Then the kPointer line is drawn on top along the same
    // radius, from 6 units out to 1.5 inside the skirt's edge.
    const double ux = std::cos(a);
    const double uy = std::sin(a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + 6 * ux + 0.6, cy + 6 * uy + 0.9);
    cairo_line_to(cr, cx + (kKnobSkirtRadius - 1.5) * ux + 0.6, cy + (kKnobSkirtRadius - 1.5) * uy + 0.9);
    cairo_set_line_width(cr, 3.4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 6 * ux, cy + 6 * uy);
    cairo_line_to(cr, cx + (kKnobSkirtRadius - 1.5) * ux, cy + (kKnobSkirtRadius - 1.5) * uy);
    cairo_set_line_width(cr, 2.8);
    setColor(cr, kPointer);
    cairo_stroke(cr);

    // Gloss on the top, fixed towards the light.
    cairo_pattern_t* gloss =
        cairo_pattern_create_radial(cx - 6, cy - 8, 1, cx - 4, cy - 5, kKnobTopRadius - 3);
    // The gloss circles are centred up and left of the knob and do not depend on pointerDeg. The
    // highlight therefore stays put in every frame while the flutes and pointer turn.
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gloss);
    circlePath(cr, cx, cy, kKnobTopRadius - 1.6);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
}

// A jewel lamp in a chrome bezel, dark red when off and glowing when on.
void drawJewelLamp(cairo_t* cr, double cx, double cy, double bezel, bool on)
{
    // The lens is 70% of the bezel radius. For a bezel of 10, the lens is 7 and the dark seat ring
    // behind it is 7.8.
    const double lens = bezel * 0.7;
    if (on)
        glow(cr, cx, cy, bezel * 2.1, kLedGlow, 0.45);
    softShadowCircle(cr, cx + 0.6, cy + 1.2, bezel, 1.8, 0.45);
    cairo_pattern_t* ring = cairo_pattern_create_linear(cx - bezel, cy - bezel, cx + bezel, cy + bezel);
    addStop(ring, 0, kChromeLight);
    addStop(ring, 0.5, kChrome);
    addStop(ring, 1, kChromeDark);
    cairo_set_source(cr, ring);
    circlePath(cr, cx, cy, bezel);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);
    fillCircle(cr, cx, cy, lens + 0.8, kChromeDeep);

    // When lit, the core is a pale highlight over kLedRedOn. When unlit, the core lies only 35% of
    // the way from the off red to the on red, so the glass still shows some depth.
    const Rgb core = on ? hex(0xffd2b0) : mix(kLedRedOff, kLedRedOn, 0.35);
    const Rgb mid = on ? kLedRedOn : kLedRedOff;
    const Rgb edge = on ? hex(0x9e0c06) : hex(0x1e0506);
    // The inner circle of the radial gradient is moved down by 15% of the lens, which places the
    // brightest spot below the centre.
    cairo_pattern_t* glass = cairo_pattern_create_radial(cx, cy + lens * 0.15, 0, cx, cy, lens);
    addStop(glass, 0, core);
    addStop(glass, 0.55, mid);
    addStop(glass, 1, edge);
    cairo_set_source(cr, glass);
    circlePath(cr, cx, cy, lens);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    // Facets: a ring of small light and dark wedges.
    for (int i = 0; i < 8; ++i)
    {
        // Eight wedges of 22.5 degrees, one every 45 degrees, are lightened. The gaps between them
        // keep the glass colour, which gives the alternating facets.
        const double a0 = radians(i * 45.);
        const double a1 = radians(i * 45. + 22.5);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, lens, a0, a1);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, on ? 0.10 : 0.06);
        cairo_fill(cr);
    }
    // Specular spot.
    fillCircle(cr, cx - lens * 0.35, cy - lens * 0.4, lens * 0.28, hex(0xffffff), on ? 0.85 : 0.55);
}

} // namespace

void drawKnobStrip(Image& image)
{
    cairo_t* cr = image.cr();
    // Frames are stacked vertically, kKnobSize apart, and frame i is centred at (kKnobSize/2,
    // i*kKnobSize + kKnobSize/2).
    for (int frame = 0; frame < kKnobFrames; ++frame)
    {
        // The angle runs linearly from kKnobStartDeg at frame 0 to kKnobStartDeg + kKnobRangeDeg
        // at the last frame, which needs kKnobFrames above 1.
        const double deg = kKnobStartDeg + kKnobRangeDeg * frame / (kKnobFrames - 1);
        drawKnob(cr, kKnobSize / 2., frame * kKnobSize + kKnobSize / 2., deg);
    }
}

void drawSmallKnobStrip(Image& image)
{
    cairo_t* cr = image.cr();
    // The small knob reuses drawKnob's full-size geometry. The context is moved to the frame
    // centre and scaled by kSmallKnobSize / kKnobSize, which shrinks line widths, shadows and
    // gradients alike.
    const double scale = static_cast<double>(kSmallKnobSize) / kKnobSize;
    for (int frame = 0; frame < kKnobFrames; ++frame)
    {
        const double deg = kKnobStartDeg + kKnobRangeDeg * frame / (kKnobFrames - 1);
        // Saved undoes this frame's translate and scale before the next frame; without it the
        // transforms would compound frame after frame.
        Saved saved(cr);
        cairo_translate(cr, kSmallKnobSize / 2., frame * kSmallKnobSize + kSmallKnobSize / 2.);
        cairo_scale(cr, scale, scale);
        drawKnob(cr, 0, 0, deg);
    }
}

void drawRedLedButton(Image& image)
{
    cairo_t* cr = image.cr();
    for (int frame = 0; frame < 2; ++frame)
        drawJewelLamp(cr, kLedLampX, frame * kLedButtonSize + kLedLampY, kLedLampRadius, frame == 1);
}

namespace
{

// A 3PDT foot switch seen from above: hex nut, threaded bushing and the round actuator, raised or pressed.
void drawStompSwitch(cairo_t* cr, double cx, double cy, bool pressed)
{
    // kNut is the nut's corner radius. Vertices at 30 + 60i degrees put corners at the top and
    // bottom.
    constexpr double kNut = 21;
    // Hex nut.
    softShadowCircle(cr, cx + 1.5, cy + 3, kNut - 1, 4, 0.5);
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i)
    {
        const double a = radians(i * 60. + 30);
        cairo_line_to(cr, cx + kNut * std::cos(a), cy + kNut * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* nut = cairo_pattern_create_linear(cx - kNut, cy - kNut, cx + kNut, cy + kNut);
    addStop(nut, 0, kChromeLight);
    addStop(nut, 0.5, kChrome);
    addStop(nut, 1, kChromeDark);
    cairo_set_source(cr, nut);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(nut);
    setColor(cr, kChromeDark, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Facet shading on the nut's six faces.
    for (int i = 0; i < 6; ++i)
    {
        const double a0 = radians(i * 60. + 30);
        const double a1 = radians(i * 60. + 90);
        // Face i lies between the corners at 30 + 60i and 90 + 60i, so it faces 60 + 60i degrees.
        // A band 4 units deep inside that edge is tinted.
        const double mid = i * 60. + 60;
        cairo_move_to(cr, cx + kNut * std::cos(a0), cy + kNut * std::sin(a0));
        cairo_line_to(cr, cx + kNut * std::cos(a1), cy + kNut * std::sin(a1));
        cairo_line_to(cr, cx + (kNut - 4) * std::cos(a1), cy + (kNut - 4) * std::sin(a1));
        cairo_line_to(cr, cx + (kNut - 4) * std::cos(a0), cy + (kNut - 4) * std::sin(a0));
        cairo_close_path(cr);
        const double lit = facing(mid);
        // Faces towards the light are whitened and faces away are darkened, with alpha |lit - 0.5|
        // * 0.7: 0.35 at full facing either way and nothing at 90 degrees.
        setColor(cr, lit > 0.5 ? hex(0xffffff) : hex(0x000000), std::abs(lit - 0.5) * 0.7);
        cairo_fill(cr);
    }
    // Threaded bushing.
    cairo_pattern_t* bushing = cairo_pattern_create_radial(cx, cy, 8, cx, cy, 15.5);
    // The radial gradient spans radii 8 to 15.5, so its chrome peak at offset 0.6 sits at 12.5,
    // among the thread rings drawn next.
    addStop(bushing, 0, kChromeDark);
    addStop(bushing, 0.6, kChrome);
    addStop(bushing, 1, kChromeDark);
    cairo_set_source(cr, bushing);
    circlePath(cr, cx, cy, 15.5);
    cairo_fill(cr);
    cairo_pattern_destroy(bushing);
    for (int ring = 0; ring < 3; ++ring)
    {
        circlePath(cr, cx, cy, 11.8 + ring * 1.3);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    fillCircle(cr, cx, cy, 11.6, kChromeDeep);
    // Actuator: stands proud and casts a shadow when up; sits low, smaller and darker when pressed.
    const double cap = pressed ? 9.3 : 10.6;
    // Raised, the actuator has radius 10.6, a shadow offset of (1.44, 2.4) with spread 3.2, and a
    // centre lifted 0.8. Pressed, it has radius 9.3, offset (0.24, 0.4), spread 1.2 and no lift,
    // so it looks lower.
    const double lift = pressed ? 0.4 : 2.4;
    softShadowCircle(cr, cx + lift * 0.6, cy + lift, cap, pressed ? 1.2 : 3.2, 0.6);
    cairo_pattern_t* dome = domePattern(cx, cy - (pressed ? 0 : 0.8), cap, pressed ? kChrome : kChromeLight,
                                        pressed ? mix(kChrome, kChromeDark, 0.5) : kChrome, kChromeDark);
    cairo_set_source(cr, dome);
    circlePath(cr, cx, cy - (pressed ? 0 : 0.8), cap);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
    circlePath(cr, cx, cy - (pressed ? 0 : 0.8), cap - 0.5);
    setColor(cr, hex(0xffffff), pressed ? 0.15 : 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// A small status LED in a black holder.
void drawStatusLed(cairo_t* cr, double cx, double cy, bool on)
{
    if (on)
        glow(cr, cx, cy, 16, kLedGlow, 0.55);
    fillCircle(cr, cx, cy + 0.8, 5.6, hex(0x000000), 0.35);
    fillCircle(cr, cx, cy, 5.2, hex(0x141416));
    cairo_pattern_t* lens = cairo_pattern_create_radial(cx - 1, cy - 1.2, 0.3, cx, cy, 3.8);
    addStop(lens, 0, on ? hex(0xfff0e0) : mix(kLedRedOff, kLedRedOn, 0.4));
    addStop(lens, 0.45, on ? kLedRedOn : kLedRedOff);
    addStop(lens, 1, on ? hex(0xa00d08) : hex(0x220607));
    cairo_set_source(cr, lens);
    circlePath(cr, cx, cy, 3.8);
    cairo_fill(cr);
    cairo_pattern_destroy(lens);
    fillCircle(cr, cx - 1.2, cy - 1.4, 1.1, hex(0xffffff), on ? 0.9 : 0.5);
}

} // namespace

void drawPedalSwitch(Image& image)
{
    cairo_t* cr = image.cr();
    // The meter shows through a window in the switch's image; the frame coordinates of that window.
    const Rect window{kMeter.x - kFootSwitchButton.x, kMeter.y - kFootSwitchButton.y, kMeter.w, kMeter.h};
    // The bezel is the window grown 7 units each way. The panel reaches 50 past the window on each
    // side, and runs from 38 above the bezel down to 2 above the frame's bottom.
    const Rect bezel = window.inset(-7);
    const Rect panel{window.x - 50, bezel.y - 38, window.w + 100, kPedalSwitchHeight - (bezel.y - 38) - 2};
    const double cx = window.centreX();
    // The switch centre lies 28 below the bezel, on the window's vertical centre line.
    const double switchY = bezel.bottom() + 28;
    for (int frame = 0; frame < 2; ++frame)
    {
        Saved saved(cr);
        // Each state gets its own frame, kPedalSwitchHeight tall; Saved undoes the translate
        // before the next frame.
        cairo_translate(cr, 0, frame * kPedalSwitchHeight);
        const bool on = frame == 1;

        // A dark printed panel carries the meter and the switch, with a fine pinstripe.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // With even-odd filling, the window rectangle inside the panel outline becomes a hole, so
        // the meter behind the switch image shows through. The fill rule is set back to winding
        // before the outline stroke.
        roundedRectPath(cr, panel, 16);
        cairo_rectangle(cr, window.x, window.y, window.w, window.h);
        cairo_pattern_t* ink = cairo_pattern_create_linear(0, panel.y, 0, panel.bottom());
        addStop(ink, 0, kPanel);
        addStop(ink, 1, kPanelDark);
        cairo_set_source(cr, ink);
        cairo_fill(cr);
        cairo_pattern_destroy(ink);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        roundedRectPath(cr, panel.inset(4), 12);
        setColor(cr, kPanelInk, 0.55);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);

        // Meter bezel: a black frame with a chrome lip, its window left clear.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // The same even-odd approach keeps the window clear in both the chrome lip and the black
        // frame filled 2 units inside it.
        roundedRectPath(cr, bezel, 7);
        cairo_rectangle(cr, window.x, window.y, window.w, window.h);
        cairo_pattern_t* lip = cairo_pattern_create_linear(0, bezel.y, 0, bezel.bottom());
        addStop(lip, 0, kChromeLight);
        addStop(lip, 0.5, kChrome);
        addStop(lip, 1, kChromeDark);
        cairo_set_source(cr, lip);
        cairo_fill(cr);
        cairo_pattern_destroy(lip);
        roundedRectPath(cr, bezel.inset(2), 5);
        cairo_rectangle(cr, window.x, window.y, window.w, window.h);
        setColor(cr, hex(0x0e0e10));
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

        // Captions in the panel's light ink.
        setColor(cr, kPanelInk);
        useFont(cr, Font::CondensedBold, 10);
        drawText(cr, "GAIN REDUCTION", cx, bezel.y - 10, Align::Centre, 2.0);
        cairo_set_line_width(cr, 0.9);
        // The two rules run from 7 past each end of the tracked caption to 16 short of the panel
        // edge, and both are stroked in one call.
        const double captionHalf = trackedWidth(cr, "GAIN REDUCTION", 2.0) / 2;
        for (const double dir : {-1.0, 1.0})
        {
            cairo_move_to(cr, cx + dir * (captionHalf + 7), bezel.y - 13.5);
            cairo_line_to(cr, cx + dir * (panel.w / 2 - 16), bezel.y - 13.5);
        }
        cairo_stroke(cr);

        // In frame 1 the switch is drawn pressed and the LED lit; frame 0 shows the switch raised
        // and the LED dark.
        drawStompSwitch(cr, cx, switchY, on);
        drawStatusLed(cr, cx + 44, switchY, on);

        // The legend of the current state is lit, the other one dimmed.
        useFont(cr, Font::CondensedBold, 9.5);
        // Frame 1 lights ON in kLedGlow at full alpha and dims BYPASS to 0.35; frame 0 does the
        // reverse, with BYPASS in kPanelInk.
        setColor(cr, on ? kLedGlow : kPanelInk, on ? 1.0 : 0.35);
        drawText(cr, "ON", cx + 55, switchY + 3.4, Align::Left, 1.4);
        setColor(cr, kPanelInk, on ? 0.35 : 1.0);
        drawText(cr, "BYPASS", cx - 32, switchY + 3.4, Align::Right, 1.4);
    }
}

namespace
{

// A miniature bat-handle toggle: nut and bushing, lever up or down.
void drawToggle(cairo_t* cr, double cx, double cy, bool up)
{
    softShadowCircle(cr, cx + 1, cy + 2, 10.5, 3, 0.45);
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i)
    {
        const double a = radians(i * 60.);
        cairo_line_to(cr, cx + 11 * std::cos(a), cy + 11 * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* nut = cairo_pattern_create_linear(cx - 11, cy - 11, cx + 11, cy + 11);
    addStop(nut, 0, kChromeLight);
    addStop(nut, 0.5, kChrome);
    addStop(nut, 1, kChromeDark);
    cairo_set_source(cr, nut);
    cairo_fill(cr);
    cairo_pattern_destroy(nut);
    cairo_pattern_t* bushing = domePattern(cx, cy, 7, kChromeLight, kChrome, kChromeDark);
    cairo_set_source(cr, bushing);
    circlePath(cr, cx, cy, 7);
    cairo_fill(cr);
    cairo_pattern_destroy(bushing);
    fillCircle(cr, cx, cy, 4, kChromeDeep);

    // The lever, foreshortened, leaning towards its end; its shadow falls down and right.
    const double dir = up ? -1 : 1;
    // dir is -1 for up, so the tip sits 13.5 units above the pivot when on and 13.5 below it when
    // off.
    const double tipY = cy + dir * 13.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The shadow line runs from just right of the pivot to 3 below the tip, offset down and to the
    // right. It is stroked before the lever so that the lever covers it.
    cairo_move_to(cr, cx + 2, cy + 2);
    cairo_line_to(cr, cx + 2.5, tipY + 3);
    cairo_set_line_width(cr, 4.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_pattern_t* lever = cairo_pattern_create_linear(cx - 3, 0, cx + 3, 0);
    addStop(lever, 0, kChromeDark);
    addStop(lever, 0.35, kChromeLight);
    addStop(lever, 1, kChromeDark);
    cairo_set_source(cr, lever);
    // The lever widens from 4.4 at the pivot to 6 at the tip, and a ball of radius 3.6 then caps
    // the end.
    cairo_move_to(cr, cx - 2.2, cy);
    cairo_line_to(cr, cx - 3, tipY);
    cairo_line_to(cr, cx + 3, tipY);
    cairo_line_to(cr, cx + 2.2, cy);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(lever);
    cairo_pattern_t* ball = domePattern(cx, tipY, 3.6, kChromeLight, kChrome, kChromeDark);
    cairo_set_source(cr, ball);
    circlePath(cr, cx, tipY, 3.6);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
}

} // namespace

void drawToggleSwitch(Image& image)
{
    // Off: lever down; on: lever up.
    cairo_t* cr = image.cr();
    // Frame 0 has the lever down and frame 1 has it up. The pivot sits kTogglePivotY below each
    // frame's top rather than at the frame's centre.
    for (int frame = 0; frame < 2; ++frame)
        drawToggle(cr, kToggleSize / 2., frame * kToggleSize + kTogglePivotY, frame == 1);
}

namespace
{

// A column of rectangular LEDs, green at the bottom through amber to red at the top.
void drawLedColumn(Image& image, bool lit)
{
    // Draws a single image, not a strip: a dark rounded backing, then ten segments each
    // (kLedStripHeight - 4) / 10 tall, starting 2 units from the top.
    cairo_t* cr = image.cr();
    constexpr int kSegments = 10;
    roundedRectPath(cr, {0, 0, static_cast<double>(kLedStripWidth), static_cast<double>(kLedStripHeight)}, 2);
    setColor(cr, hex(0x101012));
    cairo_fill(cr);
    const double pitch = (kLedStripHeight - 4.) / kSegments;
    for (int i = 0; i < kSegments; ++i)
    {
        const double y = 2 + i * pitch;
        // fromBottom counts segments from the bottom, so i = 0 is the top segment with fromBottom
        // 9. Values 8 and 9 are red, 6 and 7 amber, and 0 to 5 green.
        const int fromBottom = kSegments - 1 - i;
        const Rgb on = fromBottom >= 8 ? kLedRedOn : (fromBottom >= 6 ? hex(0xffc21f) : kLedGreenOn);
        const Rgb off = mix(on, hex(0x000000), 0.78);
        const Rect segment{3, y + 1, kLedStripWidth - 6., pitch - 2};
        if (lit)
        {
            roundedRectPath(cr, segment.inset(-1.5), 2);
            setColor(cr, on, 0.3);
            cairo_fill(cr);
        }
        roundedRectPath(cr, segment, 1);
        setColor(cr, lit ? on : off);
        cairo_fill(cr);
        cairo_rectangle(cr, segment.x + 1, segment.y + 0.8, segment.w - 2, 1.2);
        cairo_set_source_rgba(cr, 1, 1, 1, lit ? 0.45 : 0.12);
        cairo_fill(cr);
    }
}

} // namespace

void drawLedStripOff(Image& image)
{
    drawLedColumn(image, false);
}

void drawLedStripOn(Image& image)
{
    drawLedColumn(image, true);
}

void drawSmallButton(Image& image)
{
    // A square push button with a lamp in its cap: up and dark, then pressed and lit.
    cairo_t* cr = image.cr();
    for (int frame = 0; frame < 2; ++frame)
    {
        const bool on = frame == 1;
        const double top = frame * kSmallButtonHeight;
        const Rect well{1.5, top + 4, kSmallButtonWidth - 3., kSmallButtonHeight - 8.};
        roundedRectPath(cr, well, 3);
        setColor(cr, hex(0x0d0d0f));
        cairo_fill(cr);
        // Pressed, the cap shrinks by another 0.6 per side and sits 0.8 lower. Raised, it sits 0.4
        // higher, so a press moves it down by 1.2 in all.
        const Rect cap = well.inset(on ? 2.6 : 2.0).offset(0, on ? 0.8 : -0.4);
        cairo_pattern_t* face = cairo_pattern_create_linear(0, cap.y, 0, cap.bottom());
        addStop(face, 0, on ? hex(0xe9e3d6) : hex(0xf4efe4));
        addStop(face, 1, on ? hex(0xb9b2a3) : hex(0xc9c2b2));
        cairo_set_source(cr, face);
        roundedRectPath(cr, cap, 2);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        // The lamp is a 4-unit band across the top of the cap, inset 3. The glow is painted after
        // it, over the lamp, and only when pressed.
        const Rect lamp{cap.x + 3, cap.y + 3, cap.w - 6, 4};
        roundedRectPath(cr, lamp, 1.5);
        setColor(cr, on ? kLedRedOn : kLedRedOff);
        cairo_fill(cr);
        if (on)
            glow(cr, lamp.centreX(), lamp.centreY(), 8, kLedGlow, 0.35);
    }
}

void drawConsoleKnobStrip(Image& image)
{
    // A small blue console knob: coloured cap, dark skirt, white line; same sweep as the big knob.
    cairo_t* cr = image.cr();
    // Uses the same frame layout and angle formula as drawKnobStrip, with kConsoleKnobSize and
    // kConsoleKnobFrames. The pointer line spans radii 5 to 16, crossing the 11.5 cap and most of
    // the 17 skirt.
    for (int frame = 0; frame < kConsoleKnobFrames; ++frame)
    {
        const double cx = kConsoleKnobSize / 2.;
        const double cy = frame * kConsoleKnobSize + kConsoleKnobSize / 2.;
        const double deg = kKnobStartDeg + kKnobRangeDeg * frame / (kConsoleKnobFrames - 1);
        softShadowCircle(cr, cx + 0.8, cy + 1.8, 15.5, 3, 0.5);
        cairo_pattern_t* skirt = domePattern(cx, cy, 17, hex(0x55575d), hex(0x202124), hex(0x08080a));
        cairo_set_source(cr, skirt);
        circlePath(cr, cx, cy, 17);
        cairo_fill(cr);
        cairo_pattern_destroy(skirt);
        cairo_pattern_t* cap = domePattern(cx, cy, 11.5, mix(kSslBlue, hex(0xffffff), 0.45), kSslBlue,
                                           mix(kSslBlue, hex(0x000000), 0.5));
        cairo_set_source(cr, cap);
        circlePath(cr, cx, cy, 11.5);
        cairo_fill(cr);
        cairo_pattern_destroy(cap);
        const double a = radians(deg);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx + 5 * std::cos(a), cy + 5 * std::sin(a));
        cairo_line_to(cr, cx + 16 * std::cos(a), cy + 16 * std::sin(a));
        cairo_set_line_width(cr, 2);
        setColor(cr, kPointer);
        cairo_stroke(cr);
    }
}

} // namespace art
