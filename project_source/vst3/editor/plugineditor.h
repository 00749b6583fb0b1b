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

// Pushes every change of one host parameter into the GUI binding of its tag. It holds a reference on the
// parameter it watches, so that it stops watching the same parameter whatever the controller has done since.
class VST3UpdateHandler : public FObject
{
public:
    // Starts watching `watched` for `guiBinding`.
    VST3UpdateHandler(VSTGUI::ControlBinding& guiBinding, Parameter& watched);
    ~VST3UpdateHandler() override;

    // On kChanged: the host parameter's normalised value, mapped with the binding's taper, into every
    // control.
    void PLUGIN_API update(FUnknown* changedUnknown, int32 message) override;
    // Stops watching: the parameter forgets the handler, and the handler the binding. The handler's end
    // stops it too.
    void unwatch() noexcept;

private:
    VSTGUI::ControlBinding* binding;
    IPtr<Parameter> parameter;
};

// The SDK's interfaces have no virtual destructors: the editor is deleted by its own release().
//
// Ownership: the editor holds a reference on its plug-in from creation to destruction, so the plug-in
// outlives every view it made, whatever order the host releases them in. The kernel and the GUI connector are
// the plug-in's and live only until its terminate: the editor takes them from the plug-in when it opens, and
// the plug-in's terminate closes an open editor first (releaseKernel). A view closed that way stays the
// host's to remove and release; its calls then find nothing to act on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class PluginEditor : public CPluginView,
                     public IPlugViewContentScaleSupport,
                     public IParameterFinder,
                     public VSTGUI::PluginGUI,
                     public IGUIWindowFrame,
                     public KernelUser
{
public:
    // Registers with `plugin` as one of its kernel's users, until destroyed.
    PluginEditor(const char* descriptionName, VST3Plugin& plugin);
    ~PluginEditor() override;

    // The shell's editor factory: installs the toolkit's native platform (X11 or Win32) and answers an
    // editor for this instance with one reference, or null.
    static IPlugView* create(VST3Plugin& plugin) noexcept;

    // IPlugView
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
    // Opens the GUI in `parent` (once the host's frame is known too). Refused (kResultFalse) for a platform
    // type other than the native one, a null parent, a view already attached (the first attachment stays
    // as it is) and a plug-in without its kernel (before initialize, after terminate).
    tresult PLUGIN_API attached(void* parent, FIDString type) override;
    // Closes the GUI if it is open; kResultOk, also after terminate has closed it.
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

    // KernelUser: the plug-in terminates; the GUI closes (its timer stops, open gestures end, the parameter
    // watches go and the GUI controller forgets the connector). The view stays attached until removed.
    void releaseKernel() noexcept override;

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
    IPtr<VST3Plugin> editController;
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
