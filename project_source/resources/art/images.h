// Every image of the editor, one drawing function each, and the table that names, sizes and files them.
#pragma once

#include "canvas.h"

#include <array>
#include <string>

namespace art
{

// Page backgrounds (741 x 679).
void drawContainerBackground(Image& image);
void drawAboutBackground(Image& image);
// The black loop fabric the pedal stands on, over the whole image (darker towards its edges).
void drawPedalboard(Image& image);

// Film strips and small images; each draws all of its frames, top to bottom.
void drawKnobStrip(Image& image);
void drawSmallKnobStrip(Image& image);
void drawRedLedButton(Image& image);
void drawPedalSwitch(Image& image);
void drawToggleSwitch(Image& image);
void drawNeedleMeter(Image& image);
void drawLedStripOff(Image& image);
void drawLedStripOn(Image& image);
void drawSmallButton(Image& image);
void drawConsoleKnobStrip(Image& image);

struct ImageSpec
{
    const char* name; // the bitmap's name in the UI description
    int width;
    int height;
    int frameHeight; // the height of one film-strip frame; the full height for a single image
    void (*draw)(Image&);
};

// Every image is drawn at each of these scales: at 1 for the description's bitmaps, and at 2 for the
// screens and sizes that draw more than one pixel a unit (a host's content scale, the larger GUI sizes).
inline constexpr std::array kScales{1, 2};

// The PNG of an image at a scale: NAME.png, and NAME_2x.png for scale 2.
std::string fileName(const char* name, int scale);

inline constexpr std::array kImages{
    ImageSpec{"Vornik_Container_Power", geometry::kPageWidth, geometry::kPageHeight, geometry::kPageHeight,
              drawContainerBackground},
    ImageSpec{"Vornik_About_Power", geometry::kPageWidth, geometry::kPageHeight, geometry::kPageHeight,
              drawAboutBackground},
    ImageSpec{"Knobs", geometry::kKnobSize, geometry::kKnobSize* geometry::kKnobFrames, geometry::kKnobSize,
              drawKnobStrip},
    ImageSpec{"KnobsSmall", geometry::kSmallKnobSize, geometry::kSmallKnobSize* geometry::kKnobFrames,
              geometry::kSmallKnobSize, drawSmallKnobStrip},
    ImageSpec{"Red", geometry::kLedButtonSize, geometry::kLedButtonSize * 2, geometry::kLedButtonSize,
              drawRedLedButton},
    ImageSpec{"Transparent_Pedal_Switch", geometry::kPedalSwitchWidth, geometry::kPedalSwitchHeight * 2,
              geometry::kPedalSwitchHeight, drawPedalSwitch},
    ImageSpec{"medtoggleswitch", geometry::kToggleSize, geometry::kToggleSize * 2, geometry::kToggleSize,
              drawToggleSwitch},
    ImageSpec{"medanalogvumeter", geometry::kMeterWidth, geometry::kMeterHeight* geometry::kMeterFrames,
              geometry::kMeterHeight, drawNeedleMeter},
    ImageSpec{"vuledoff", geometry::kLedStripWidth, geometry::kLedStripHeight, geometry::kLedStripHeight,
              drawLedStripOff},
    ImageSpec{"vuledon", geometry::kLedStripWidth, geometry::kLedStripHeight, geometry::kLedStripHeight,
              drawLedStripOn},
    ImageSpec{"medprophetbutton", geometry::kSmallButtonWidth, geometry::kSmallButtonHeight * 2,
              geometry::kSmallButtonHeight, drawSmallButton},
    ImageSpec{"sslblue", geometry::kConsoleKnobSize, geometry::kConsoleKnobSize* geometry::kConsoleKnobFrames,
              geometry::kConsoleKnobSize, drawConsoleKnobStrip},
};

} // namespace art
