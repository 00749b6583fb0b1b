/*
 * Runs the editor's life cycle and its sizing. The constructor parses the description and reads
 * the design size, openEditor copies the parameters and opens the frame before buildView builds
 * the template, and the timer drives timerTick while the editor is open. closeEditor and the
 * destructor both end in releaseFrame. A zoom change goes through resizeToDesign, which asks the
 * window frame for the new window and relies on takeWindowSize, called by the window frame or by
 * itself, to resize and re-transform the frame.
 */
#include "plugingui.h"

#include "cvumeterex.h"
#include "scaletable.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace VSTGUI
{
namespace
{

// The timer is created at 100 ms, but openEditor sets it to kOpenTimerMs before starting it, so it
// ticks every 50 ms while the editor is open.
constexpr uint32_t kIdleTimerMs = 100;
constexpr uint32_t kOpenTimerMs = 50;
constexpr uint32_t kTooltipDelayMs = 1000;
// The template whose size is the design size, whatever template is built.
constexpr const char* kDesignTemplate = "Editor";
constexpr const char* kSettingsNode = "Settings";
constexpr const char* kKnobActionAttribute = "KnobAction";

// The switch that triggers the preset writer: gives a control of that tag a two-state range.
std::unique_ptr<PluginParameter> makePresetSwitch()
{
    // Two states, starting off.
    auto preset =
        std::make_unique<PluginParameter>(WRITE_PRESET_FILE, "Preset", "SWITCH_OFF,SWITCH_ON", "SWITCH_OFF");
    preset->discreteSwitch = true;
    return preset;
}

} // namespace

PluginGUI::PluginGUI(std::string name)
    : description(makeOwned<UIDescription>(CResourceDescription(name))), descriptionName(std::move(name)),
      timer(makeOwned<CVSTGUITimer>(static_cast<CBaseObject*>(this), kIdleTimerMs, false))
{
    // A failed parse leaves the description null, so every openEditor answers false, and the
    // design size keeps its 400 x 200 default.
    if (!description->parse())
    {
        description = nullptr;
        return;
    }
    // Known from the start, so that a host can learn the window size before the editor opens.
    CPoint designSize;
    if (const auto* editor = description->getViewAttributes(kDesignTemplate);
        editor && editor->getPointAttribute("size", designSize))
    {
        designWidth = static_cast<float>(designSize.x);
        designHeight = static_cast<float>(designSize.y);
    }
}

PluginGUI::~PluginGUI() noexcept
{
    // The timer is stopped even when no frame was ever opened.
    if (frame)
        releaseFrame();
    timer->stop();
}

bool PluginGUI::openEditor(const std::string& templateName, void* parent, const ParameterList* parameters,
                           PlatformType platformType, IGUIPluginConnector* guiConnector,
                           IPlatformFrameConfig* config)
{
    // Closing first also notifies the old connector and forgets it before the new one is taken.
    if (frame)
        closeEditor();
    connector = guiConnector;
    viewName = templateName;
    if (!parameters)
        return false;
    guiParameters.clear();
    for (const auto& parameter : *parameters)
    {
        if (parameter)
            guiParameters.push_back(std::make_unique<PluginParameter>(*parameter));
    }
    // The switch comes after the kernel's parameters, so findGuiParameter finds a kernel parameter
    // of the same tag first.
    guiParameters.push_back(makePresetSwitch());
    if (!description)
        return false;

    int32_t mode = 0;
    // An absent KnobAction attribute leaves mode at 0, which getKnobMode answers as circular.
    description->getCustomAttributes(kSettingsNode, true)->getIntegerAttribute(kKnobActionAttribute, mode);
    knobMode = mode;
    // The stored size is the user's choice and holds from the first picture, whatever page shows.
    zoomFactor = storedZoom(connector, findGuiParameter(SCALE_GUI_SIZE));

    // The frame starts empty; buildView sizes it once the template's view exists.
    frame = new CFrame(CRect(0, 0, 0, 0), this);
    if (!frame->open(parent, platformType, config))
    {
        releaseFrame();
        return false;
    }
    frame->setTransparency(true);
    frame->registerMouseObserver(this);
    frame->registerViewAddedRemovedObserver(this);
    frame->enableTooltips(true, kTooltipDelayMs);
    if (!buildView())
    {
        releaseFrame();
        return false;
    }
    timer->setFireTime(kOpenTimerMs);
    timer->start();
    if (connector)
        connector->notifyGuiOpened();
    return true;
}

bool PluginGUI::buildView()
{
    if (!frame)
        return false;
    frame->removeAll();
    if (!description)
        return false;
    CView* view = description->createView(viewName.c_str(), this);
    if (!view)
        return false;
    // For example, a 400 x 200 view at a zoom factor of 1.5 and a content scale of 2 gives a 1200
    // x 600 frame.
    frame->setSize(view->getWidth() * frameZoom(), view->getHeight() * frameZoom());
    // Attaching the tree builds the page it shows; a scale control on that page may change the zoom.
    frame->addView(view);
    // The transform is set only after addView, because the page that was shown may have changed
    // zoomFactor.
    zoomFrame();
    if (windowFrame)
    {
        windowFrame->resizeFrame(0, 0, frame->getWidth(), frame->getHeight());
        windowFrame->setDesignerMode(false);
    }
    frame->setFocusDrawingEnabled(false);
    return true;
}

void PluginGUI::closeEditor()
{
    if (connector)
        connector->notifyGuiClosing();
    if (frame)
        releaseFrame();
    // The connector may go once the editor is closed (the plug-in's terminate); an open hands in the next.
    connector = nullptr;
}

void PluginGUI::releaseFrame()
{
    endOpenGestures();
    frame->unregisterMouseObserver(this);
    // Unbinding before the views go keeps the frame's last notifications away from a closed controller.
    frame->unregisterViewAddedRemovedObserver(this);
    bindingsReleased();
    bindings.clear();
    meterControls.clear();
    guiParameters.clear();
    presetEdited = false;
    timer->stop();
    // The frame is null before close runs, so a timer message arriving during the close skips
    // timerTick.
    CFrame* closing = std::exchange(frame, nullptr);
    closing->close();
    closing->forget();
}

PluginParameter* PluginGUI::findGuiParameter(int32_t tag) const
{
    for (const auto& parameter : guiParameters)
    {
        if (parameter->controlID == tag)
            return parameter.get();
    }
    return nullptr;
}

ControlBinding* PluginGUI::findBinding(int32_t tag) const
{
    // -1 is the tag of an unbound control and never has a binding.
    if (tag == -1)
        return nullptr;
    const auto it = bindings.find(tag);
    return it == bindings.end() ? nullptr : it->second.get();
}

int32_t PluginGUI::getKnobMode() const
{
    if (knobMode == kCircularMode || knobMode == kRelativCircularMode)
        return knobMode;
    return kLinearMode;
}

CMessageResult PluginGUI::notify(CBaseObject*, IdStringPtr message)
{
    // Only timer messages are acted on, and only while a frame is open.
    if (message && std::strcmp(message, CVSTGUITimer::kMsgTimer) == 0 && frame)
        timerTick();
    return kMessageNotified;
}

void PluginGUI::timerTick()
{
    if (connector)
    {
        connector->notifyGuiTimer();
        // A meter is drawn again only when its picture moves: an idle editor draws nothing.
        for (const auto& meter : meterControls)
        {
            const float before = meter->getValue();
            meter->setValueNormalized(static_cast<float>(
                connector->getParameterNormalized(static_cast<uint32_t>(meter->getTag()))));
            // This meter type runs its own ballistics, and advance answers whether its picture
            // moved. Other meters redraw only when their value changed.
            if (auto* vuMeter = dynamic_cast<CVuMeterEx*>(meter.get()))
            {
                if (vuMeter->advance())
                    vuMeter->invalid();
            }
            else if (meter->getValue() != before)
                meter->invalid();
        }
        showPresetEdited(connector->isPresetEdited());
    }
    // The frame idles even without a connector.
    if (frame)
        frame->idle();
}

double PluginGUI::storedZoom(IGUIPluginConnector* guiConnector, const PluginParameter* scaleParameter) const
{
    // Without a connector or a scale parameter, the current setting is kept.
    if (!guiConnector || !scaleParameter)
        return zoomFactor;
    const double normalized = guiConnector->getParameterNormalized(static_cast<uint32_t>(SCALE_GUI_SIZE));
    return zoomFactorForSize(static_cast<int32_t>(scaleParameter->normalizedToActual(normalized, true)));
}

void PluginGUI::applyScale(int32_t sizeIndex)
{
    // The previous zoom is kept so that a refused resize can restore it.
    const double previous = std::exchange(zoomFactor, zoomFactorForSize(sizeIndex));
    if (frame && zoomFactor != previous && !resizeToDesign())
        zoomFactor = previous;
}

void PluginGUI::setContentScale(double scale)
{
    // For example, a scale of 0, a negative scale or NaN counts as 1.
    const double previous = std::exchange(contentScale, std::isfinite(scale) && scale > 0.0 ? scale : 1.0);
    if (frame && contentScale != previous && !resizeToDesign())
        contentScale = previous;
}

bool PluginGUI::resizeToDesign()
{
    const double width = static_cast<double>(designWidth) * frameZoom();
    const double height = static_cast<double>(designHeight) * frameZoom();
    // Cleared before asking, so a takeWindowSize call made from inside resizeFrame is seen and the
    // size is not taken twice. Without a window frame, the size is taken directly.
    windowSizeTaken = false;
    if (windowFrame && !windowFrame->resizeFrame(0, 0, width, height))
        return false;
    if (!windowSizeTaken)
        takeWindowSize(width, height);
    return true;
}

void PluginGUI::takeWindowSize(double width, double height)
{
    // Set even with no frame, so resizeToDesign still counts the size as taken.
    windowSizeTaken = true;
    if (!frame)
        return;
    frame->setSize(width, height);
    zoomFrame();
}

void PluginGUI::zoomFrame()
{
    CGraphicsTransform zoom;
    zoom.scale(frameZoom(), frameZoom());
    frame->setTransform(zoom);
    frame->setViewSize(frame->getViewSize());
    frame->invalid();
}

} // namespace VSTGUI
