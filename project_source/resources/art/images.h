// Every image of the editor, one drawing function each, and the table that names, sizes and files them.
#pragma once

#include "canvas.h"

#include <array>

namespace art
{

// Page backgrounds (741 x 679).
void drawContainerBackground(Image& image);
void drawAboutBackground(Image& image);

// Film strips and small images; each draws all of its frames, top to bottom.
void drawKnobStrip(Image& image);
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
    const char* name;     // the bitmap's name in the UI description
    const char* fileName; // the PNG written for it
    int width;
    int height;
    int frameHeight; // the height of one film-strip frame; the full height for a single image
    void (*draw)(Image&);
};

inline constexpr std::array kImages{
    ImageSpec{"Vornik_Container_Power", "Vornik_Container_Power.png", geometry::kPageWidth,
              geometry::kPageHeight, geometry::kPageHeight, drawContainerBackground},
    ImageSpec{"Vornik_About_Power", "Vornik_About_Power.png", geometry::kPageWidth, geometry::kPageHeight,
              geometry::kPageHeight, drawAboutBackground},
    ImageSpec{"Knobs", "Knobs.png", geometry::kKnobSize, geometry::kKnobSize* geometry::kKnobFrames,
              geometry::kKnobSize, drawKnobStrip},
    ImageSpec{"Red", "Red.png", geometry::kLedButtonSize, geometry::kLedButtonSize * 2,
              geometry::kLedButtonSize, drawRedLedButton},
    ImageSpec{"Transparent_Pedal_Switch", "Transparent_Pedal_Switch.png", geometry::kPedalSwitchWidth,
              geometry::kPedalSwitchHeight * 2, geometry::kPedalSwitchHeight, drawPedalSwitch},
    ImageSpec{"medtoggleswitch", "medtoggleswitch.png", geometry::kToggleSize, geometry::kToggleSize * 2,
              geometry::kToggleSize, drawToggleSwitch},
    ImageSpec{"medanalogvumeter", "medanalogvumeter.png", geometry::kMeterWidth,
              geometry::kMeterHeight* geometry::kMeterFrames, geometry::kMeterHeight, drawNeedleMeter},
    ImageSpec{"vuledoff", "vuledoff.png", geometry::kLedStripWidth, geometry::kLedStripHeight,
              geometry::kLedStripHeight, drawLedStripOff},
    ImageSpec{"vuledon", "vuledon.png", geometry::kLedStripWidth, geometry::kLedStripHeight,
              geometry::kLedStripHeight, drawLedStripOn},
    ImageSpec{"medprophetbutton", "medprophetbutton.png", geometry::kSmallButtonWidth,
              geometry::kSmallButtonHeight * 2, geometry::kSmallButtonHeight, drawSmallButton},
    ImageSpec{"sslblue", "sslblue.png", geometry::kConsoleKnobSize,
              geometry::kConsoleKnobSize* geometry::kConsoleKnobFrames, geometry::kConsoleKnobSize,
              drawConsoleKnobStrip},
};

} // namespace art
