#include "plugineditor.h"

#include "cframe.h"

#include "pluginterfaces/vst/ivstcontextmenu.h"

#if defined(__linux__)
#include "embeddedresources.h"
#include "vst3runloop.h"
#include "x11platform.h"
#else
#include "moduleentry.h"
#include "win32platform.h"
#endif

#include <cmath>
#include <cstring>
#include <new>

namespace Steinberg::Vst::Tessel
{
namespace
{

constexpr const char* kDescriptionName = "PluginGUI.uidesc";
constexpr const char* kEditorTemplate = "Editor";

int32 wholePixels(double value) noexcept
{
    return static_cast<int32>(std::trunc(value));
}

// The toolkit's platform for the host's windows, installed before an editor parses its UI description,
// which it finds through it: on Linux the description is linked into the module and registered by name; on
// Windows it is among the module's resources, which the Win32 platform reads, with its own XML reader.
void installNativePlatform()
{
#if defined(__linux__)
    VSTGUI::X11::install();
    registerEmbeddedResources();
#else
    VSTGUI::Win32::install(moduleHandle());
#endif
}

} // namespace

VST3UpdateHandler::VST3UpdateHandler(VSTGUI::ControlBinding& guiBinding, Parameter& watched)
    : binding(&guiBinding), parameter(&watched)
{
    parameter->addDependent(this);
}

void PLUGIN_API VST3UpdateHandler::update(FUnknown* /*changedUnknown*/, int32 message)
{
    if (message != IDependent::kChanged || !binding)
        return;
    // In the host's double precision: a float could move a list's value across the boundary of an entry.
    const ParamValue normalized = parameter->getNormalized();
    binding->refreshControls(binding->referenceParameter.normalizedToActual(normalized, true), nullptr);
}

VST3UpdateHandler::~VST3UpdateHandler()
{
    unwatch();
}

void VST3UpdateHandler::unwatch() noexcept
{
    if (!binding)
        return;
    parameter->removeDependent(this);
    binding = nullptr;
}

PluginEditor::PluginEditor(const char* uiDescriptionName, VST3Plugin& plugin)
    : VSTGUI::PluginGUI(uiDescriptionName), editController(&plugin)
{
    plugin.addKernelUser(*this);
}

PluginEditor::~PluginEditor()
{
    // A host that releases an attached view without removing it first still leaves no handler behind.
    close();
    editController->removeKernelUser(*this);
}

IPlugView* PluginEditor::create(VST3Plugin& plugin) noexcept
{
    try
    {
        installNativePlatform();
        return new PluginEditor(kDescriptionName, plugin);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

tresult PLUGIN_API PluginEditor::isPlatformTypeSupported(FIDString type)
{
    const char* native = VSTGUI::platformTypeName(VSTGUI::PlatformType::kDefaultNative);
    return type && std::strcmp(type, native) == 0 ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API PluginEditor::attached(void* parent, FIDString type)
{
    if (parentWindow || !parent || isPlatformTypeSupported(type) != kResultTrue ||
        !editController->getKernel())
        return kResultFalse;
    parentWindow = parent;
    openWhenReady();
    return kResultOk;
}

void PluginEditor::openWhenReady()
{
    PluginCore* kernel = editController->getKernel();
    if (open || !parentWindow || !kernel)
        return;
    VSTGUI::FrameConfig config;
#if defined(__linux__)
    // The X11 frame serves its connection and its timers from the host's loop, which only the frame offers.
    Linux::IRunLoop* hostLoop = nullptr;
    if (!hostFrame ||
        hostFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&hostLoop)) != kResultOk ||
        !hostLoop)
        return;
    runLoop = VSTGUI::makeOwned<VST3RunLoop>(hostLoop);
    hostLoop->release();
    config.runLoop = VSTGUI::SharedPointer<VSTGUI::IPlatformRunLoop>(runLoop.get());
#endif

    // The kernel's parameters, and its presets for the preset menu.
    auto parameters = kernel->copyParameters(true);
    if (auto presetList = kernel->makePresetList())
        parameters.push_back(std::move(presetList));
    open = openEditor(kEditorTemplate, parentWindow, &parameters, VSTGUI::PlatformType::kDefaultNative,
                      editController->getGuiConnector(), &config);
    if (!open)
    {
#if defined(__linux__)
        runLoop = nullptr;
#endif
        return;
    }
    setWindowFrame(this);
    const VSTGUI::CRect frameSize = getFrame()->getViewSize();
    const ViewRect built(0, 0, wholePixels(frameSize.getWidth()), wholePixels(frameSize.getHeight()));
    // The toolkit's window measures whole pixels, as the host's does.
    takeWindowSize(built.getWidth(), built.getHeight());
    askHostForSize(built);
}

ViewRect PluginEditor::openingSize() const
{
    PluginCore* kernel = editController->getKernel();
    const double zoom =
        (kernel ? storedZoom(editController->getGuiConnector(), kernel->findParameter(SCALE_GUI_SIZE))
                : getZoomFactor()) *
        getContentScale();
    return ViewRect(0, 0, wholePixels(static_cast<double>(getDesignWidth()) * zoom),
                    wholePixels(static_cast<double>(getDesignHeight()) * zoom));
}

bool PluginEditor::askHostForSize(ViewRect wanted)
{
    if (!hostFrame)
    {
        rect = wanted;
        return true;
    }
    // The view keeps its size while the host works: getSize answers the current one until onSize.
    sizedByHost = false;
    if (hostFrame->resizeView(this, &wanted) != kResultTrue)
        return false;
    // A host that resized its window without calling onSize.
    if (!sizedByHost)
        onSize(&wanted);
    return true;
}

tresult PLUGIN_API PluginEditor::removed()
{
    close();
    parentWindow = nullptr;
    return kResultOk;
}

void PluginEditor::releaseKernel() noexcept
{
    // Closing ends the host's open gestures, and a host may release the view from inside endEdit.
    IPtr<PluginEditor> keepAlive(this);
    close();
}

void PluginEditor::close()
{
    if (open)
        closeEditor();
    open = false;
    unwatchAll();
#if defined(__linux__)
    runLoop = nullptr;
#endif
}

tresult PLUGIN_API PluginEditor::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    // Hosts make their window from this answer before attaching the view.
    if (!open)
        rect = openingSize();
    *size = rect;
    return kResultTrue;
}

tresult PLUGIN_API PluginEditor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kResultOk;
    rect = *newSize;
    sizedByHost = true;
    if (open)
        takeWindowSize(newSize->right - newSize->left, newSize->bottom - newSize->top);
    return kResultOk;
}

tresult PLUGIN_API PluginEditor::setFrame(IPlugFrame* newFrame)
{
    hostFrame = newFrame;
    openWhenReady();
    return kResultOk;
}

tresult PLUGIN_API PluginEditor::canResize()
{
    return kResultTrue;
}

tresult PLUGIN_API PluginEditor::checkSizeConstraint(ViewRect* proposed)
{
    // The size follows the GUI's own scale setting; whatever the user drags to is pulled back.
    ViewRect current;
    if (proposed && getSize(&current) == kResultTrue)
    {
        proposed->right = current.right;
        proposed->bottom = current.bottom;
    }
    return kResultFalse;
}

tresult PLUGIN_API PluginEditor::setContentScaleFactor(ScaleFactor factor)
{
    if (!std::isfinite(factor) || factor <= 0.f)
        return kInvalidArgument;
    setContentScale(static_cast<double>(factor));
    return kResultTrue;
}

tresult PLUGIN_API PluginEditor::findParameter(int32 xPos, int32 yPos, ParamID& resultTag)
{
    const int32_t tag = findParameterTag(VSTGUI::CPoint(xPos, yPos));
    if (tag == -1 || !editController->getParameterObject(static_cast<ParamID>(tag)))
        return kResultFalse;
    resultTag = static_cast<ParamID>(tag);
    return kResultTrue;
}

bool PluginEditor::popupParameterMenu(int32_t tag, const VSTGUI::CPoint& windowPoint)
{
    const auto id = static_cast<ParamID>(tag);
    if (!editController->getParameterObject(id))
        return false;
    FUnknownPtr<IComponentHandler3> handler(editController->getComponentHandler());
    if (!handler)
        return false;
    // The host's menu runs its own loop and may close the editor before it returns.
    IPtr<PluginEditor> keepAlive(this);
    IPtr<IContextMenu> menu = owned(handler->createContextMenu(this, &id));
    if (!menu)
        return false;
    menu->popup(static_cast<UCoord>(std::lround(windowPoint.x)),
                static_cast<UCoord>(std::lround(windowPoint.y)));
    return true;
}

bool PluginEditor::resizeFrame(double /*left*/, double /*top*/, double right, double bottom)
{
    const ViewRect wanted(0, 0, wholePixels(right), wholePixels(bottom));
    // While the GUI is being built the host's window already has the size getSize answered; attached
    // tells the host the built size once the GUI is open.
    if (!open)
    {
        rect = wanted;
        return true;
    }
    return askHostForSize(wanted);
}

bool PluginEditor::getFrameSize(double& left, double& top, double& width, double& height)
{
    left = 0.0;
    top = 0.0;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}

void PluginEditor::setDesignerMode(bool /*enabled*/) {}

void PluginEditor::bindingAdded(VSTGUI::ControlBinding& binding)
{
    const auto id = static_cast<int32>(binding.referenceParameter.controlID);
    Parameter* parameter = editController->getParameterObject(static_cast<ParamID>(id));
    if (!parameter || updateHandlers.contains(id))
        return;
    updateHandlers.emplace(id, owned(new VST3UpdateHandler(binding, *parameter)));
}

void PluginEditor::bindingsReleased()
{
    unwatchAll();
}

void PluginEditor::unwatchAll() noexcept
{
    for (auto& [id, handler] : updateHandlers)
        handler->unwatch();
    updateHandlers.clear();
}

} // namespace Steinberg::Vst::Tessel
