// The custom view factory's reading of a node's "custom-view-name": which control the name asks for
// and the numbers and modes written into it. The names are tested in a fixed order, exactly and
// case-sensitively; the first that matches decides:
//
//   1 "CustomWaveView", "CustomSpectrumView"           wave view
//   2 "CustomKnobView"                                 message-driven knob
//   3 contains "TrackPad_", "_X" n before "_Y" m       XY pad driving tags n and m (atoi); with "_Y"
//                                                      first the later tests go on, with either
//                                                      missing the name asks for nothing
//   4 "CustomKickButton" + "", "DU", "U" or "D"        kick button
//   5 "CustomTextButton" + "", "DU", "U" or "D"        text button
//   6 "KnobSwitchView", "UniversalAPIKnob"             stepped switch / film-strip knob
//   7 "UniversalAPISlider"                             slider
//   8 contains "AnalogMeterView"                       needle meter, inverted when it contains
//                                                      "InvertedAnalogMeterView"; "_H" h "_Z" z (atof)
//                                                      give the frame height and the zero frame
//   9 "InvertedMeterView", "MeterView"                 LED meter
//
// Button suffixes give the notification mode: "DU" 0 (press and release), "D" 2 (press only), "U" and
// none 1 (release only). Any other name, "UnitsEdit" and "UnitsLabel" among them, asks for nothing.
#pragma once

#include "vstgui.h"

#include <string>

namespace VSTGUI
{

enum class CustomViewKind
{
    kNone,
    kWaveView,
    kCustomKnobView,
    kTrackPad,
    kKickButton,
    kTextButton,
    kKnobSwitch,
    kUniversalKnob,
    kUniversalSlider,
    kAnalogMeter,
    kLedMeter,
};

struct CustomViewName
{
    CustomViewKind kind{CustomViewKind::kNone};
    int32_t xAxisTag{-1};                                // track pad
    int32_t yAxisTag{-1};                                // track pad
    ButtonNotification notificationMode{kNotifyRelease}; // kick and text buttons
    bool inverted{false};                                // meters
    double meterFrameHeight{0.};                         // needle meter: "_H", 0 without
    double meterZeroFrame{0.};                           // needle meter: "_Z", 0 without
};

CustomViewName parseCustomViewName(const std::string& name);

// A point written "x, y": the integers before and after the first comma (strtol, so fractions are
// dropped and blanks around the numbers allowed); 0, 0 without a comma.
CPoint readFactoryPoint(const std::string& text);

} // namespace VSTGUI
