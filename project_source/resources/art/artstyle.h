// The palette, the sizes of every image and the places of the editor's controls: everything a drawing
// function needs to know about the editor, named here once. Change a value, rebuild, and every image that
// uses it follows.
#pragma once

#include <cstdint>

namespace art
{

struct Rgb
{
    double r;
    double g;
    double b;
};

constexpr Rgb hex(std::uint32_t rgb) noexcept
{
    return {static_cast<double>((rgb >> 16) & 0xFFu) / 255., static_cast<double>((rgb >> 8) & 0xFFu) / 255.,
            static_cast<double>(rgb & 0xFFu) / 255.};
}

constexpr Rgb mix(Rgb a, Rgb b, double t) noexcept
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Rect
{
    double x;
    double y;
    double w;
    double h;

    constexpr double right() const noexcept { return x + w; }
    constexpr double bottom() const noexcept { return y + h; }
    constexpr double centreX() const noexcept { return x + w / 2; }
    constexpr double centreY() const noexcept { return y + h / 2; }
    constexpr Rect inset(double d) const noexcept { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    constexpr Rect offset(double dx, double dy) const noexcept { return {x + dx, y + dy, w, h}; }
};

namespace palette
{
// The pedalboard the pedal stands on: black loop fabric.
constexpr Rgb kBoard = hex(0x17171a);
constexpr Rgb kBoardFibre = hex(0x2b2b30);
// The enclosure: cream enamel over a die-cast body.
constexpr Rgb kEnamel = hex(0xebe1c6);
constexpr Rgb kEnamelShade = hex(0xcdbf9c);
constexpr Rgb kEnamelLight = hex(0xf8f1de);
constexpr Rgb kRimLight = hex(0xfffaea);
constexpr Rgb kRimDark = hex(0x7d7058);
// Printing on the enamel.
constexpr Rgb kInk = hex(0x2b2623);
constexpr Rgb kInkSoft = hex(0x6b6156);
constexpr Rgb kAccent = hex(0xa4262c);
constexpr Rgb kAccentDark = hex(0x6f1519);
// Bright metal: screws, jacks, bezels, the foot switch.
constexpr Rgb kChromeLight = hex(0xf7f8fa);
constexpr Rgb kChrome = hex(0xb9bdc2);
constexpr Rgb kChromeDark = hex(0x4a4e54);
constexpr Rgb kChromeDeep = hex(0x202226);
// The knobs: black bakelite with a white pointer.
constexpr Rgb kKnobRidge = hex(0x3a3b40);
constexpr Rgb kPointer = hex(0xf4f1e8);
// LEDs.
constexpr Rgb kLedRedOff = hex(0x4a0d0f);
constexpr Rgb kLedRedOn = hex(0xff2a1e);
constexpr Rgb kLedGlow = hex(0xff6a3c);
constexpr Rgb kLedGreenOn = hex(0x49f25a);
// The needle meter: a back-lit cream face, black needle, red top of the scale.
constexpr Rgb kMeterFace = hex(0xf6e9c2);
constexpr Rgb kMeterFaceEdge = hex(0xd8c28e);
constexpr Rgb kMeterInk = hex(0x231f1b);
constexpr Rgb kMeterRed = hex(0xc0262b);
// The printed panel around the meter and the foot switch.
constexpr Rgb kPanel = hex(0x2a2623);
constexpr Rgb kPanelDark = hex(0x1a1715);
constexpr Rgb kPanelInk = hex(0xf1e7cc);
// The about card.
constexpr Rgb kCard = hex(0xfbf7ec);
constexpr Rgb kCardEdge = hex(0xd9cfb6);
// The unreferenced console knob is blue.
constexpr Rgb kSslBlue = hex(0x2f6fc4);
} // namespace palette

namespace geometry
{
// Page images: the whole area of a page.
constexpr int kPageWidth = 741;
constexpr int kPageHeight = 679;

// The enclosure, centred on the column of controls (x 190 to 535) and the foot switch (222 to 508).
constexpr Rect kEnclosure{157, 20, 416, 646};
constexpr double kEnclosureRadius = 34;
constexpr double kBevel = 13;
constexpr Rect kFace = kEnclosure.inset(kBevel);
constexpr double kFaceRadius = kEnclosureRadius - kBevel + 2;

// Where the controls of the Main, Filter and Options pages lie, page coordinates. Printing on the
// background stays out of all of them.
constexpr Rect kControlField{186, 52, 356, 288};
// The top band (above the knobs) beside the small LED button and its label.
constexpr Rect kLedGroup{295, 55, 143, 41};
// The foot switch button and the needle meter it frames.
constexpr Rect kFootSwitchButton{222, 375, 286, 214};
constexpr Rect kMeter{305, 460, 122, 65};

// Light falls from the upper left: the screen angle (degrees, y down) it comes from.
constexpr double kLightFromDeg = 225;

// Film strips: frame sizes and counts.
constexpr int kKnobSize = 96;
constexpr int kKnobFrames = 63;
constexpr double kKnobStartDeg = 135;
constexpr double kKnobRangeDeg = 270;
// The knob, centred in its frame where the toolkit measures drag angles: printed scale, skirt, top.
constexpr double kKnobScaleInner = 31;
constexpr double kKnobScaleOuter = 35.5;
constexpr double kKnobSkirtRadius = 27.5;
constexpr double kKnobTopRadius = 19.5;
constexpr int kKnobFlutes = 28;
// The Blend knob on the Main page, between the knobs and the meter: the same knob two thirds the size, with
// as many frames.
constexpr int kSmallKnobSize = 64;
constexpr int kLedButtonSize = 32;
// The button's "Off/On" label covers its cell from x 15, y 13 on: the lamp sits left of it, on the
// label's text line.
constexpr double kLedLampX = 7.4;
constexpr double kLedLampY = 19.5;
constexpr double kLedLampRadius = 7.2;
constexpr int kPedalSwitchWidth = 290;
constexpr int kPedalSwitchHeight = 214;
constexpr int kToggleSize = 42;
// The toggle's pivot; its bottom rows stay clear for the label drawn over them.
constexpr double kTogglePivotY = 19.5;
constexpr int kMeterWidth = 122;
constexpr int kMeterHeight = 65;
constexpr int kMeterFrames = 80;
constexpr int kLedStripWidth = 17;
constexpr int kLedStripHeight = 85;
constexpr int kSmallButtonWidth = 25;
constexpr int kSmallButtonHeight = 35;
constexpr int kConsoleKnobSize = 42;
constexpr int kConsoleKnobFrames = 80;

// The meter's scale: the needle shows the value 0.84 + 0.05 * gain dB as a fraction of its sweep.
constexpr double kMeterZeroFraction = 0.84;
constexpr double kMeterFractionPerDb = 0.05;
constexpr double kMeterSweepDeg = 76;
// The needle turns about a pivot below the face; the scale is an arc about the same point.
constexpr double kMeterPivotX = kMeterWidth / 2.;
constexpr double kMeterPivotY = 100;
constexpr double kMeterScaleRadius = 68;
} // namespace geometry

} // namespace art
