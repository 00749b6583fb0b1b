// The custom view factory: PluginGUI::createView turns the custom-view names of the UI description
// into the editor's own controls. The toolkit goes on to apply the node's class attributes to what it
// returns (the description's bitmaps then replace the ones loaded here by name), and builds the node's
// class itself when it returns nothing.
#include "customviewfactory.h"

#include "canimknobex.h"
#include "cbuttonsex.h"
#include "csliderex.h"
#include "customknobview.h"
#include "cvumeterex.h"
#include "cxypadex.h"
#include "knoblinkcontroller.h"
#include "plugingui.h"
#include "waveview.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>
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
constexpr const char* kAttrBackgroundOffset = "background-offset";
constexpr const char* kAttrHandleBitmap = "handle-bitmap";
constexpr const char* kAttrHandleOffset = "handle-offset";
constexpr const char* kAttrHeightOfOneImage = "height-of-one-image";
constexpr const char* kAttrSubPixmaps = "sub-pixmaps";
constexpr const char* kAttrTitle = "title";
constexpr const char* kAttrOrientation = "orientation";
// Matched anywhere inside the sub-controller name in createSubController, so any name containing
// it gets a KnobLinkController.
constexpr const char* kSubControllerKnobLink = "KnobLinkController";

// Meters step their ballistics once per redraw, which the controller's timer drives 20 times a second.
constexpr float kMeterRateHz = 20.f;

bool contains(std::string_view text, std::string_view part) noexcept
{
    return text.find(part) != std::string_view::npos;
}

// The text from `begin` up to `end` (or to the end of the name when `end` does not follow `begin`).
std::string textBetween(const std::string& name, std::size_t begin, std::size_t end)
{
    // For "AnalogMeterView_H40_Z12", with begin just past "_H" and end at "_Z", this gives "40";
    // when end is npos or lies before begin, everything from begin on is returned, and the
    // caller's atof reads only its leading number.
    return end != std::string::npos && end >= begin ? name.substr(begin, end - begin) : name.substr(begin);
}

// The notification mode of a button name that is `stem` plus a suffix; none for any other name.
std::optional<ButtonNotification> buttonMode(std::string_view name, std::string_view stem) noexcept
{
    // A name that only starts with the stem, such as "CustomKickButtonX", gives none and the
    // caller goes on to its next test; "CustomKickButtonDU" gives press and release.
    if (!name.starts_with(stem))
        return std::nullopt;
    const std::string_view suffix = name.substr(stem.size());
    if (suffix.empty() || suffix == "U")
        return kNotifyRelease;
    if (suffix == "DU")
        return kNotifyPressAndRelease;
    if (suffix == "D")
        return kNotifyPress;
    return std::nullopt;
}

// The three outcomes of readTrackPad: only kLeftToLaterTests lets parseCustomViewName continue, so
// kNoPad ends parsing with the untouched result.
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
    // For "TrackPad_X12_Y34" the text between "_X" and "_Y" ("12") and all after "_Y" ("34") give
    // the tags 12 and 34; find takes each marker's first occurrence, and atoi gives 0 where no
    // number starts.
    result.xAxisTag = std::atoi(name.substr(x + 2, y - x - 2).c_str());
    result.yAxisTag = std::atoi(name.substr(y + 2).c_str());
    return PadName::kPad;
}

void readAnalogMeter(const std::string& name, CustomViewName& result)
{
    result.kind = CustomViewKind::kAnalogMeter;
    // Any name containing "AnalogMeterView" reaches here, and only one containing the longer
    // "InvertedAnalogMeterView" is inverted.
    result.inverted = contains(name, "InvertedAnalogMeterView");
    const auto h = name.find("_H");
    const auto z = name.find("_Z");
    // Without "_H" the frame height stays 0 and without "_Z" the zero frame stays 0; a missing
    // "_Z" makes the height's text run to the end of the name.
    if (h != std::string::npos)
        result.meterFrameHeight = std::atof(textBetween(name, h + 2, z).c_str());
    if (z != std::string::npos)
        result.meterZeroFrame = std::atof(name.substr(z + 2).c_str());
}

long readLong(const std::string& text) noexcept
{
    // Base 10, so "12.7" gives 12 and "08" gives 8; text with no leading number gives 0.
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

// What a node of the description gives every control the factory makes: the attributes, the
// rectangle from "origin" and "size", and the tag and listener of "control-tag" (-1 and the GUI
// controller without one).
struct FactoryNode
{
    // With origin "10, 20" and size "100, 40" the rectangle runs from 10, 20 to 110, 60; missing
    // either leaves hasRect false, and every create method then returns nullptr.
    FactoryNode(const UIAttributes& nodeAttributes, const IUIDescription& nodeDescription,
                IControlListener* controller)
        : attributes(nodeAttributes), description(nodeDescription), listener(controller)
    {
        const auto* origin = attributes.getAttributeValue(kAttrOrigin);
        const auto* size = attributes.getAttributeValue(kAttrSize);
        if (origin && size)
        {
            const CPoint topLeft = readFactoryPoint(*origin);
            const CPoint extent = readFactoryPoint(*size);
            rect = CRect(topLeft.x, topLeft.y, topLeft.x + extent.x, topLeft.y + extent.y);
            hasRect = true;
        }
        // The listener is replaced only here, so the controller passed in stays the listener of
        // nodes without a control-tag.
        if (const auto* tagName = attributes.getAttributeValue(kAttrControlTag))
        {
            tag = description.getTagForName(tagName->c_str());
            listener = description.getControlListener(tagName->c_str());
        }
    }

    bool has(std::initializer_list<const char*> names) const
    {
        return std::ranges::all_of(names, [this](const char* name) { return attributes.hasAttribute(name); });
    }
    // Precondition: the attribute exists, since the pointer from getAttributeValue is dereferenced
    // directly; each caller checks it with has() first.
    const std::string& text(const char* name) const { return *attributes.getAttributeValue(name); }
    // The bitmap of the resource named by the attribute plus ".png"; empty when there is none.
    SharedPointer<CBitmap> bitmap(const char* name) const
    {
        return makeOwned<CBitmap>(CResourceDescription(text(name) + ".png"));
    }
    // A point attribute, or 0, 0 when the node has none.
    CPoint point(const char* name) const
    {
        const auto* value = attributes.getAttributeValue(name);
        return value ? readFactoryPoint(*value) : CPoint(0, 0);
    }

    // References into the createView call's arguments, so a FactoryNode must not outlive that
    // call.
    const UIAttributes& attributes;
    const IUIDescription& description;
    IControlListener* listener;
    CRect rect;
    bool hasRect{false};
    int32_t tag{-1};
};

CPoint readFactoryPoint(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return CPoint(0, 0);
    // For "12, 7.5" the parts "12" and " 7.5" give the point 12, 7.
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
    // A pad name with "_Y" before "_X" falls through to the button and meter tests; with either
    // marker missing, readTrackPad leaves the result untouched and the name returns at once with
    // kind kNone.
    if (contains(name, "TrackPad_") && readTrackPad(name, result) != PadName::kLeftToLaterTests)
        return result;
    // The kick test runs before the text test, and a name matching a stem but not a suffix falls
    // to the next branch.
    if (const auto mode = buttonMode(name, "CustomKickButton"))
    {
        result.kind = CustomViewKind::kKickButton;
        result.notificationMode = *mode;
    }
    else if (const auto textMode = buttonMode(name, "CustomTextButton"))
    {
        result.kind = CustomViewKind::kTextButton;
        result.notificationMode = *textMode;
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
    const FactoryNode node(attributes, *uiDescription, this);
    // Both knob kinds share createKnob and both meter kinds share createMeter, which tell them
    // apart by name.kind; kNone falls out to nullptr.
    switch (name.kind)
    {
    case CustomViewKind::kWaveView:
        return createWaveView(node, *customName);
    case CustomViewKind::kCustomKnobView:
        return createCustomKnob(node, *customName);
    case CustomViewKind::kTrackPad:
        return createTrackPad(node, name);
    case CustomViewKind::kKickButton:
        return createKickButton(node, name);
    case CustomViewKind::kTextButton:
        return createTextButton(node, name);
    case CustomViewKind::kKnobSwitch:
    case CustomViewKind::kUniversalKnob:
        return createKnob(node, name);
    case CustomViewKind::kUniversalSlider:
        return createSlider(node);
    case CustomViewKind::kAnalogMeter:
    case CustomViewKind::kLedMeter:
        return createMeter(node, name);
    case CustomViewKind::kNone:
        break;
    }
    return nullptr;
}

IController* PluginGUI::createSubController(UTF8StringPtr name, const IUIDescription*)
{
    // A null name gives nullptr; any name containing the knob-link name, not only an exact match,
    // gets a new KnobLinkController given this GUI.
    if (name && std::string_view(name).find(kSubControllerKnobLink) != std::string_view::npos)
        return new KnobLinkController(this);
    return nullptr;
}

CView* PluginGUI::createWaveView(const FactoryNode& node, const std::string& customName)
{
    if (!node.hasRect)
        return nullptr;
    // Only a rectangle is required; the tag is -1 without a control-tag.
    auto* view = new WaveView(node.rect, node.listener, node.tag);
    // The full custom name is passed, since both wave names share one kind and only the name tells
    // them apart.
    if (connector)
        connector->attachCustomView(customName, view);
    return view;
}

CView* PluginGUI::createCustomKnob(const FactoryNode& node, const std::string& customName)
{
    // A tag with no GUI parameter gives no knob, though the parameter itself is not used further.
    if (!node.hasRect || !node.has({kAttrControlTag, kAttrBitmap, kAttrHeightOfOneImage, kAttrSubPixmaps}) ||
        !findGuiParameter(node.tag))
        return nullptr;
    // The frame count goes through strtol and the image height through strtod, so "10.5" gives 10
    // frames but a 10.5-pixel height.
    auto* view = new CustomKnobView(node.rect, node.listener, node.tag,
                                    static_cast<int32_t>(readLong(node.text(kAttrSubPixmaps))),
                                    std::strtod(node.text(kAttrHeightOfOneImage).c_str(), nullptr),
                                    node.bitmap(kAttrBitmap), node.point(kAttrBackgroundOffset));
    if (connector)
        connector->attachCustomView(customName, view);
    return view;
}

CView* PluginGUI::createTrackPad(const FactoryNode& node, const CustomViewName& name)
{
    if (!node.hasRect)
        return nullptr;
    // Only the rectangle and axis tags are set here; the pad's own tag and listener come from the
    // node's attributes, which the toolkit applies after return.
    auto* pad = new CXYPadEx(node.rect);
    pad->setAxisTags(name.xAxisTag, name.yAxisTag);
    return pad;
}

CView* PluginGUI::createKickButton(const FactoryNode& node, const CustomViewName& name)
{
    if (!node.hasRect || !node.has({kAttrBitmap, kAttrControlTag}))
        return nullptr;
    auto* button = new CKickButtonEx(node.rect, node.listener, node.tag, node.bitmap(kAttrBitmap),
                                     node.point(kAttrBackgroundOffset));
    // The mode from the name's suffix, e.g. "CustomKickButtonD" gives press only.
    button->setNotificationMode(name.notificationMode);
    return button;
}

CView* PluginGUI::createTextButton(const FactoryNode& node, const CustomViewName& name)
{
    if (!node.hasRect || !node.has({kAttrControlTag, kAttrTitle}))
        return nullptr;
    auto* button =
        new TextButtonEx(node.rect, node.listener, node.tag, node.text(kAttrTitle), CTextButton::kKickStyle);
    button->setNotificationMode(name.notificationMode);
    return button;
}

CView* PluginGUI::createKnob(const FactoryNode& node, const CustomViewName& name)
{
    if (!node.hasRect || !node.has({kAttrBitmap, kAttrControlTag, kAttrHeightOfOneImage, kAttrSubPixmaps}))
        return nullptr;
    // Looked up for the switch's step maximum; a tag with no GUI parameter gives no knob of either
    // kind.
    const PluginParameter* parameter = findGuiParameter(node.tag);
    if (!parameter)
        return nullptr;
    const bool isSwitch = name.kind == CustomViewKind::kKnobSwitch;
    auto* knob = new CAnimKnobEx(node.rect, node.listener, node.tag,
                                 static_cast<int32_t>(readLong(node.text(kAttrSubPixmaps))),
                                 std::strtod(node.text(kAttrHeightOfOneImage).c_str(), nullptr),
                                 node.bitmap(kAttrBitmap), node.point(kAttrBackgroundOffset), isSwitch);
    // Only a switch takes the parameter's maximum as its step maximum; a plain knob does not.
    if (isSwitch)
        knob->setStepMaximum(static_cast<float>(parameter->maxValue));
    return knob;
}

CView* PluginGUI::createSlider(const FactoryNode& node)
{
    if (!node.hasRect || !node.has({kAttrBitmap, kAttrHandleBitmap, kAttrControlTag, kAttrOrientation}) ||
        !findGuiParameter(node.tag))
        return nullptr;
    const auto handle = node.bitmap(kAttrHandleBitmap);
    const auto background = node.bitmap(kAttrBitmap);
    const CPoint handleOffset = node.point(kAttrHandleOffset);
    // Any orientation text other than exactly "vertical" gives a horizontal slider; the vertical
    // one uses kBottom and the horizontal kLeft.
    if (node.text(kAttrOrientation) == "vertical")
        return new CVerticalSliderEx(node.rect, node.listener, node.tag, 0, 1, handle, background,
                                     handleOffset, kBottom);
    return new CHorizontalSliderEx(node.rect, node.listener, node.tag, 0, 1, handle, background, handleOffset,
                                   kLeft);
}

CView* PluginGUI::createMeter(const FactoryNode& node, const CustomViewName& name)
{
    if (!node.hasRect || !node.has({kAttrBitmap, kAttrOffBitmap, kAttrNumLed, kAttrControlTag}))
        return nullptr;
    // The LED text is read twice: strtol for the LED count and atof for the frame count, so "80.5"
    // gives 80 LEDs but 80.5 frames.
    const std::string& ledText = node.text(kAttrNumLed);
    const bool analog = name.kind == CustomViewKind::kAnalogMeter;
    auto meter =
        makeOwned<CVuMeterEx>(node.rect, node.bitmap(kAttrBitmap), node.bitmap(kAttrOffBitmap),
                              static_cast<int32_t>(readLong(ledText)), name.inverted, analog, kVertical);
    meter->setFrameCount(std::atof(ledText.c_str()));
    if (analog)
    {
        // Only needle meters take the name's numbers; a name without "_H" sets the frame height 0,
        // and needleOffset then always returns 0, the resting frame.
        meter->setFrameHeight(name.meterFrameHeight);
        meter->setZeroFrame(name.meterZeroFrame);
    }
    // Checked after the meter is built: returning nullptr here lets the SharedPointer release it.
    const PluginParameter* parameter = findGuiParameter(node.tag);
    if (!parameter)
        return nullptr;
    // The detector steps at the timer rate with the parameter's attack, release, detector mode and
    // log flag; the analog time constant is always on.
    meter->setupBallistics(kMeterRateHz, static_cast<float>(parameter->meterAttackMs),
                           static_cast<float>(parameter->meterReleaseMs), true,
                           static_cast<int32_t>(parameter->detectorMode), parameter->logMeter);
    // remember() adds the reference the returned raw pointer needs, since the SharedPointer drops
    // its own when this returns.
    meter->remember();
    return meter;
}

} // namespace VSTGUI
