// The plug-in's editor view: the IPlugView a host gets from createView("editor"). It opens the GUI
// controller in the host's window, lets host-side parameter changes reach the controls through update
// handlers, tells the host the window size the GUI chose, and answers the host's size questions. It has no
// drawing code of its own.
//
// Threads: every call runs on the host's GUI thread (the IPlugView calls, the GUI controller's
// IGUIWindowFrame calls, and the update handlers, which the SDK calls synchronously on the thread that
// changed the host parameter).
#pragma once

#include "guiconnectors.h"
#include "plugingui.h"
#include "vst3plugin.h"

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "public.sdk/source/common/pluginview.h"

#include <map>
#include <memory>

namespace Steinberg::Vst::Tessel
{

#if defined(__linux__)
class VST3RunLoop;
#endif

// Pushes every change of one host parameter into the GUI binding of its tag.
class VST3UpdateHandler : public FObject
{
public:
    VST3UpdateHandler(VSTGUI::ControlBinding* guiBinding, VST3Plugin* editController) noexcept
        : binding(guiBinding), controller(editController)
    {
    }

    // On kChanged: the host parameter's normalised value, mapped with the binding's taper, into every
    // control.
    void PLUGIN_API update(FUnknown* changedUnknown, int32 message) override;

private:
    VSTGUI::ControlBinding* binding;
    VST3Plugin* controller;
};

// The SDK's interfaces have no virtual destructors: the editor is deleted by its own release().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class PluginEditor : public CPluginView,
                     public IPlugViewContentScaleSupport,
                     public IParameterFinder,
                     public VSTGUI::PluginGUI,
                     public IGUIWindowFrame
{
public:
    PluginEditor(const char* descriptionName, PluginCore* kernel, IGUIPluginConnector* guiConnector,
                 VST3Plugin* editController);
    ~PluginEditor() override;

    // The shell's editor factory: installs the toolkit's native platform (X11 or Win32) and answers an
    // editor for this instance with one reference, or null.
    static IPlugView* create(VST3Plugin& plugin) noexcept;

    // IPlugView
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
    tresult PLUGIN_API attached(void* parent, FIDString type) override;
    tresult PLUGIN_API removed() override;
    // Before the GUI opens: the size it will open at (the description's "Editor" template at the stored
    // "Scale GUI" size and the content scale); once open, the size the host last gave it.
    tresult PLUGIN_API getSize(ViewRect* size) override;
    // The host's window has the new size: the view and the GUI take it.
    tresult PLUGIN_API onSize(ViewRect* newSize) override;
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override;
    tresult PLUGIN_API canResize() override;
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override;

    // IPlugViewContentScaleSupport: the host's scale multiplies the GUI's own size setting; the editor asks
    // the host for the window that fits. A factor that is not positive and finite is refused.
    tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    // IParameterFinder: the host parameter of the control at a point of the view (the host's pixels, which
    // the GUI's zoom divides), kResultFalse where there is none.
    tresult PLUGIN_API findParameter(int32 xPos, int32 yPos, ParamID& resultTag) override;

    OBJ_METHODS(PluginEditor, CPluginView)
    DEFINE_INTERFACES
    DEF_INTERFACE(IPlugViewContentScaleSupport)
    DEF_INTERFACE(IParameterFinder)
    END_DEFINE_INTERFACES(CPluginView)
    REFCOUNT_METHODS(CPluginView)

    // IGUIWindowFrame. A size the GUI asks for goes to the host in the documented order: resizeView, the
    // host may ask getSize (still the current size), resizes its window and calls onSize, and only then do
    // the view and the GUI take the new size; a host that answers resizeView without calling onSize has
    // resized when it returns, and one that refuses leaves the old size. Without a host frame the size
    // applies at once.
    bool resizeFrame(double left, double top, double right, double bottom) override;
    bool getFrameSize(double& left, double& top, double& width, double& height) override;
    void setDesignerMode(bool enabled) override;

    // Host parameters watched for the GUI right now.
    std::size_t watchedParameterCount() const noexcept { return updateHandlers.size(); }

protected:
    // Every binding follows its host parameter from the moment it is made, also the bindings of a page
    // first shown after the editor opened; all of them stop following when the GUI closes.
    void bindingAdded(VSTGUI::ControlBinding& binding) override;
    void bindingsReleased() override;
    // Asks the host (IComponentHandler3) for its menu of the parameter and pops it up; false when the host
    // offers none.
    bool popupParameterMenu(int32_t tag, const VSTGUI::CPoint& windowPoint) override;

private:
    // Opens the GUI in `parent` once both the window and (on Linux) the host's run loop are known: hosts
    // call setFrame and attached in either order.
    void openWhenReady();
    ViewRect openingSize() const;
    // resizeView with `wanted`; the view rectangle changes when the host has resized (see resizeFrame).
    bool askHostForSize(ViewRect wanted);
    void close();
    void unwatchAll() noexcept;

    std::map<int32, IPtr<VST3UpdateHandler>> updateHandlers;
    IPlugFrame* hostFrame = nullptr;
    PluginCore* kernel;
    IGUIPluginConnector* guiConnector;
    VST3Plugin* editController;
    // The window the host attached the view to, until removed.
    void* parentWindow = nullptr;
    bool open = false;
    // Whether the host called onSize since the last resizeView.
    bool sizedByHost = false;
#if defined(__linux__)
    VSTGUI::SharedPointer<VST3RunLoop> runLoop;
#endif
};
#pragma GCC diagnostic pop

} // namespace Steinberg::Vst::Tessel
