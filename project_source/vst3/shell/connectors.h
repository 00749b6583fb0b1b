// The shell's connectors: GUIPluginConnector (GUI to kernel and host), PluginHostConnector (kernel to host)
// and CustomViewController, the stable handle the kernel keeps for a custom view that comes and goes with
// the editor. All of them live from the shell's initialize to its terminate and run on the UI thread, but
// for the custom view handle's calls, which may come from any thread.
#pragma once

#include "guiconnectors.h"
#include "pluginbase.h"
#include "pluginstructures.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace Steinberg::Vst::Tessel
{

class VST3Plugin;

// Passes every call on to its view while one is attached. The kernel may call it from any thread (the audio
// thread pushes values); the UI thread attaches and detaches views. A view handed over is no longer in any
// call once setView returns, so the editor may destroy it then.
class CustomViewController final : public ICustomView
{
public:
    explicit CustomViewController(ICustomView* target) noexcept : view(target) {}

    void refreshView() override;
    void pushValue(double value) override;
    void receiveMessage(ViewMessage* message) override;

    // UI thread.
    ICustomView* getView() const noexcept { return view.load(); }
    // UI thread: waits, if need be, until a call on another thread has left the view it replaces.
    void setView(ICustomView* newView) noexcept;

private:
    // The view for the length of one call, or null.
    class Use;

    std::atomic<ICustomView*> view;
    std::atomic<int> users{0};
};

class GUIPluginConnector final : public IGUIPluginConnector
{
public:
    // Neither pointer is owned; either may be null.
    GUIPluginConnector(PluginBase* owner, VST3Plugin* plugin) noexcept : kernel(owner), shell(plugin) {}

    bool attachCustomView(std::string name, ICustomView* view) override;
    bool detachCustomView(ICustomView* view) override;
    bool notifyGuiOpened() override;
    bool notifyGuiClosing() override;
    bool notifyGuiTimer() override;
    bool attachSubController(std::string name, ICustomView* view) override;
    bool detachSubController(ICustomView* view) override;
    // The host's beginEdit and endEdit, for the ids it knows as parameters it can edit.
    void beginParameterEdit(uint32_t controlID) override;
    void endParameterEdit(uint32_t controlID) override;
    void reportParameterChange(uint32_t controlID, double actual, double normalized) override;
    double getParameterNormalized(uint32_t controlID) override;
    double getParameterActual(uint32_t controlID) override;
    bool isPresetEdited() override;

private:
    using ControllerMap = std::map<std::string, std::unique_ptr<CustomViewController>>;

    bool attach(ControllerMap& controllers, std::string name, ICustomView* view, uint32_t code);
    bool detach(ControllerMap& controllers, ICustomView* view, uint32_t code);
    bool send(uint32_t code, void* data = nullptr, std::string text = {});
    // A host parameter that is not read-only.
    bool isEditable(uint32_t controlID) const;

    PluginBase* kernel = nullptr;
    VST3Plugin* shell = nullptr;
    ControllerMap customViews;
    ControllerMap subControllers;
};

class PluginHostConnector final : public IPluginHostConnector
{
public:
    explicit PluginHostConnector(VST3Plugin* plugin) noexcept : shell(plugin) {}
    virtual ~PluginHostConnector() = default;

    // Acts on parameter updates only: each moves the host parameter and the kernel, without telling the host.
    void postHostMessage(const HostMessage& message) override;

private:
    VST3Plugin* shell = nullptr;
};

} // namespace Steinberg::Vst::Tessel
