/*
 * Implements the connectors. Every CustomViewController call runs under a Use guard that counts
 * itself in users before it loads the view. setView stores the new view and then spins until users
 * reaches zero, which is what lets the editor destroy the old view once setView returns.
 * GUIPluginConnector wraps GUI events in KernelMessages for the kernel, keeps one controller per
 * name in each of its two maps, and routes parameter edits to the shell. PluginHostConnector
 * copies the kernel's parameter updates into the shell.
 */
#include "connectors.h"

#include "vst3plugin.h"

#include <algorithm>
#include <thread>

namespace Steinberg::Vst::Tessel
{

class CustomViewController::Use
{
public:
    explicit Use(CustomViewController& controller) noexcept : users(controller.users)
    {
        // Counted before the view is read: setView, having swapped the view, waits for this count.
        users.fetch_add(1);
        // target stays fixed for the whole call, even if setView swaps view in the meantime.
        target = controller.view.load();
    }
    ~Use() { users.fetch_sub(1); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    ICustomView* get() const noexcept { return target; }

private:
    std::atomic<int>& users;
    ICustomView* target = nullptr;
};

void CustomViewController::setView(ICustomView* newView) noexcept
{
    view.store(newView);
    // The count cannot tell old calls from new ones, so this also waits for calls that already
    // hold newView.
    while (users.load() != 0)
        std::this_thread::yield();
}

void CustomViewController::refreshView()
{
    const Use use(*this);
    // With no view attached, the call is dropped.
    if (ICustomView* target = use.get())
        target->refreshView();
}

void CustomViewController::pushValue(double value)
{
    const Use use(*this);
    if (ICustomView* target = use.get())
        target->pushValue(value);
}

void CustomViewController::receiveMessage(ViewMessage* message)
{
    const Use use(*this);
    if (ICustomView* target = use.get())
        target->receiveMessage(message);
}

bool GUIPluginConnector::send(uint32_t code, void* data, std::string text)
{
    // Without a kernel, nothing is sent and the result is false; otherwise the result is
    // handleMessage's answer.
    if (!kernel)
        return false;
    KernelMessage message;
    message.code = code;
    message.data = data;
    message.text = std::move(text);
    return kernel->handleMessage(message);
}

bool GUIPluginConnector::attach(ControllerMap& controllers, std::string name, ICustomView* view,
                                uint32_t code)
{
    // A name keeps its controller for the connector's lifetime; a later view under the name re-points it.
    auto& controller = controllers[name];
    if (controller)
        controller->setView(view);
    else
        controller = std::make_unique<CustomViewController>(view);
    // The kernel gets the controller pointer with the name as text. This happens again on every
    // attach, so a re-pointed name yields the same pointer.
    return send(code, controller.get(), std::move(name));
}

bool GUIPluginConnector::detach(ControllerMap& controllers, ICustomView* view, uint32_t code)
{
    // The first controller that shows this view is emptied but kept in the map, and the unregister
    // message carries its pointer with empty text. If nothing matches, nothing is sent and the
    // result is false.
    for (auto& [name, controller] : controllers)
        if (controller->getView() == view)
        {
            controller->setView(nullptr);
            return send(code, controller.get());
        }
    return false;
}

bool GUIPluginConnector::attachCustomView(std::string name, ICustomView* view)
{
    return attach(customViews, std::move(name), view, kGuiRegisterCustomView);
}

bool GUIPluginConnector::detachCustomView(ICustomView* view)
{
    return detach(customViews, view, kGuiUnregisterCustomView);
}

bool GUIPluginConnector::attachSubController(std::string name, ICustomView* view)
{
    return attach(subControllers, std::move(name), view, kGuiRegisterSubController);
}

bool GUIPluginConnector::detachSubController(ICustomView* view)
{
    return detach(subControllers, view, kGuiUnregisterSubController);
}

bool GUIPluginConnector::notifyGuiOpened()
{
    return send(kGuiDidOpen);
}

bool GUIPluginConnector::notifyGuiTimer()
{
    return send(kGuiTimerPing);
}

bool GUIPluginConnector::notifyGuiClosing()
{
    if (!kernel)
        return false;
    // Every view in both maps is let go before the kernel hears of the close, so kernel calls
    // after this reach no view. Without a kernel this step is skipped.
    for (auto* controllers : {&customViews, &subControllers})
        for (auto& [name, controller] : *controllers)
            controller->setView(nullptr);
    return send(kGuiWillClose);
}

bool GUIPluginConnector::isEditable(uint32_t controlID) const
{
    const Parameter* parameter = shell ? shell->getParameterObject(controlID) : nullptr;
    // Unknown ids and read-only parameters give false, so the edit calls skip them.
    return parameter && (parameter->getInfo().flags & ParameterInfo::kIsReadOnly) == 0;
}

void GUIPluginConnector::beginParameterEdit(uint32_t controlID)
{
    if (isEditable(controlID))
        shell->beginEdit(controlID);
}

void GUIPluginConnector::endParameterEdit(uint32_t controlID)
{
    if (isEditable(controlID))
        shell->endEdit(controlID);
}

void GUIPluginConnector::reportParameterChange(uint32_t controlID, double actual, double normalized)
{
    // The kernel gets the actual value first. The shell then takes the normalized value as its own
    // and reports it to the host.
    if (kernel)
        kernel->onGuiParameterChange(controlID, actual);
    if (!shell)
        return;
    shell->setParamNormalized(controlID, normalized);
    shell->performEdit(controlID, normalized);
}

double GUIPluginConnector::getParameterNormalized(uint32_t controlID)
{
    // A meter comes from the audio path itself, so that it moves whether or not the host passes the
    // plug-in's outgoing values back to its controller.
    const PluginParameter* source = kernel ? kernel->findParameter(controlID) : nullptr;
    if (source && source->valueKind == ValueKind::Meter)
        return std::clamp(kernel->takeMeterValue(controlID), 0.0, 1.0);
    const Parameter* parameter = shell ? shell->getParameterObject(controlID) : nullptr;
    return parameter ? parameter->getNormalized() : 0.0;
}

double GUIPluginConnector::getParameterActual(uint32_t controlID)
{
    const Parameter* parameter = shell ? shell->getParameterObject(controlID) : nullptr;
    // The actual value is derived from the normalized one through toPlain; an unknown id gives
    // 0.0.
    return parameter ? parameter->toPlain(parameter->getNormalized()) : 0.0;
}

bool GUIPluginConnector::isPresetEdited()
{
    return shell && shell->isProgramEdited();
}

void PluginHostConnector::postHostMessage(const HostMessage& message)
{
    if (!shell || message.code != kHostGuiParameterUpdate)
        return;
    // Each update arrives as an actual value and is converted to normalized with the shell's own
    // mapping.
    for (const HostParameterUpdate& update : message.parameterUpdates)
        shell->setParamNormalized(update.controlID,
                                  shell->plainParamToNormalized(update.controlID, update.actualValue));
}

} // namespace Steinberg::Vst::Tessel
