// The custom view factory: PluginGUI::createView turns the custom-view names of the UI description
// into the editor's own controls. The toolkit goes on to apply the node's class attributes to what it
// returns (the description's bitmaps then replace the ones loaded here by name), and builds the node's
// class itself when it returns nothing.
#include "customviewfactory.h"

#include "cvumeterex.h"
#include "plugingui.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace VSTGUI
{
namespace
{

constexpr const char* kAttrCustomViewName = "custom-view-name";
constexpr const char* kAttrOrigin = "origin";
constexpr const char* kAttrSize = "size";
constexpr const char* kAttrControlTag = "control-tag";
constexpr const char* kAttrBitmap = "bitmap";
constexpr const char* kAttrOffBitmap = "off-bitmap";
constexpr const char* kAttrNumLed = "num-led";

// Meters step their ballistics once per redraw, which the controller's timer drives 20 times a second.
constexpr float kMeterRateHz = 20.f;

bool contains(std::string_view text, std::string_view part) noexcept
{
    return text.find(part) != std::string_view::npos;
}

// The text from `begin` up to `end` (or to the end of the name when `end` does not follow `begin`).
std::string textBetween(const std::string& name, std::size_t begin, std::size_t end)
{
    return end != std::string::npos && end >= begin ? name.substr(begin, end - begin) : name.substr(begin);
}

// The notification mode of a button name that is `stem` plus a suffix; -1 for any other name.
int32_t buttonMode(std::string_view name, std::string_view stem) noexcept
{
    if (!name.starts_with(stem))
        return -1;
    const std::string_view suffix = name.substr(stem.size());
    if (suffix.empty() || suffix == "U")
        return 1;
    if (suffix == "DU")
        return 0;
    if (suffix == "D")
        return 2;
    return -1;
}

enum class PadName
{
    kPad,
    kNoPad,
    kLeftToLaterTests,
};

// Reads "_X" n "_Y" m. A name without "_X" or "_Y" names no pad; with "_Y" first it is left to the
// tests after the pad's.
PadName readTrackPad(const std::string& name, CustomViewName& result)
{
    const auto x = name.find("_X");
    const auto y = name.find("_Y");
    if (x == std::string::npos || y == std::string::npos)
        return PadName::kNoPad;
    if (y < x)
        return PadName::kLeftToLaterTests;
    result.kind = CustomViewKind::kTrackPad;
    result.xAxisTag = std::atoi(name.substr(x + 2, y - x - 2).c_str());
    result.yAxisTag = std::atoi(name.substr(y + 2).c_str());
    return PadName::kPad;
}

void readAnalogMeter(const std::string& name, CustomViewName& result)
{
    result.kind = CustomViewKind::kAnalogMeter;
    result.inverted = contains(name, "InvertedAnalogMeterView");
    const auto h = name.find("_H");
    const auto z = name.find("_Z");
    if (h != std::string::npos)
        result.meterFrameHeight = std::atof(textBetween(name, h + 2, z).c_str());
    if (z != std::string::npos)
        result.meterZeroFrame = std::atof(name.substr(z + 2).c_str());
}

long readLong(const std::string& text) noexcept
{
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

CPoint readFactoryPoint(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return CPoint(0, 0);
    return CPoint(static_cast<CCoord>(readLong(text.substr(0, comma))),
                  static_cast<CCoord>(readLong(text.substr(comma + 1))));
}

CustomViewName parseCustomViewName(const std::string& name)
{
    CustomViewName result;
    if (name == "CustomWaveView" || name == "CustomSpectrumView")
    {
        result.kind = CustomViewKind::kWaveView;
        return result;
    }
    if (name == "CustomKnobView")
    {
        result.kind = CustomViewKind::kCustomKnobView;
        return result;
    }
    if (contains(name, "TrackPad_") && readTrackPad(name, result) != PadName::kLeftToLaterTests)
        return result;
    if (const int32_t mode = buttonMode(name, "CustomKickButton"); mode >= 0)
    {
        result.kind = CustomViewKind::kKickButton;
        result.notificationMode = mode;
    }
    else if (const int32_t textMode = buttonMode(name, "CustomTextButton"); textMode >= 0)
    {
        result.kind = CustomViewKind::kTextButton;
        result.notificationMode = textMode;
    }
    else if (name == "KnobSwitchView")
        result.kind = CustomViewKind::kKnobSwitch;
    else if (name == "UniversalAPIKnob")
        result.kind = CustomViewKind::kUniversalKnob;
    else if (name == "UniversalAPISlider")
        result.kind = CustomViewKind::kUniversalSlider;
    else if (contains(name, "AnalogMeterView"))
        readAnalogMeter(name, result);
    else if (name == "InvertedMeterView" || name == "MeterView")
    {
        result.kind = CustomViewKind::kLedMeter;
        result.inverted = name == "InvertedMeterView";
    }
    return result;
}

CView* PluginGUI::createView(const UIAttributes& attributes, const IUIDescription* uiDescription)
{
    const auto* customName = attributes.getAttributeValue(kAttrCustomViewName);
    if (!customName || customName->empty() || !uiDescription)
        return nullptr;
    const CustomViewName name = parseCustomViewName(*customName);
    switch (name.kind)
    {
    case CustomViewKind::kAnalogMeter:
    case CustomViewKind::kLedMeter:
        return createMeter(attributes, *uiDescription, name);
    // The wave view, the message-driven knob, the pad, the buttons, the stepped knob and the slider
    // arrive with the custom views and extended controls; until then their nodes build their class.
    case CustomViewKind::kWaveView:
    case CustomViewKind::kCustomKnobView:
    case CustomViewKind::kTrackPad:
    case CustomViewKind::kKickButton:
    case CustomViewKind::kTextButton:
    case CustomViewKind::kKnobSwitch:
    case CustomViewKind::kUniversalKnob:
    case CustomViewKind::kUniversalSlider:
    case CustomViewKind::kNone:
        break;
    }
    return nullptr;
}

CView* PluginGUI::createMeter(const UIAttributes& attributes, const IUIDescription& uiDescription,
                              const CustomViewName& name)
{
    constexpr std::array kRequired{kAttrSize,      kAttrOrigin, kAttrBitmap,
                                   kAttrOffBitmap, kAttrNumLed, kAttrControlTag};
    for (const char* required : kRequired)
    {
        if (!attributes.hasAttribute(required))
            return nullptr;
    }
    const CPoint origin = readFactoryPoint(*attributes.getAttributeValue(kAttrOrigin));
    const CPoint size = readFactoryPoint(*attributes.getAttributeValue(kAttrSize));
    const CRect rect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
    const auto onBitmap =
        makeOwned<CBitmap>(CResourceDescription(*attributes.getAttributeValue(kAttrBitmap) + ".png"));
    const auto offBitmap =
        makeOwned<CBitmap>(CResourceDescription(*attributes.getAttributeValue(kAttrOffBitmap) + ".png"));
    const std::string& ledText = *attributes.getAttributeValue(kAttrNumLed);
    const bool analog = name.kind == CustomViewKind::kAnalogMeter;

    auto meter = makeOwned<CVuMeterEx>(rect, onBitmap, offBitmap, static_cast<int32_t>(readLong(ledText)),
                                       name.inverted, analog, kVertical);
    meter->setFrameCount(std::atof(ledText.c_str()));
    if (analog)
    {
        meter->setFrameHeight(name.meterFrameHeight);
        meter->setZeroFrame(name.meterZeroFrame);
    }
    const PluginParameter* parameter =
        findGuiParameter(uiDescription.getTagForName(attributes.getAttributeValue(kAttrControlTag)->c_str()));
    if (!parameter)
        return nullptr;
    meter->setupBallistics(kMeterRateHz, static_cast<float>(parameter->meterAttackMs),
                           static_cast<float>(parameter->meterReleaseMs), true,
                           static_cast<int32_t>(parameter->detectorMode), parameter->logMeter);
    meter->remember();
    return meter;
}

} // namespace VSTGUI
