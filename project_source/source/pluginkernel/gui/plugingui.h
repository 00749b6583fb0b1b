// PluginGUI: the host-neutral controller of the editor's toolkit interface.
//
// It loads the UI description, opens a toolkit frame in the host's window, builds the "Editor" template,
// holds the GUI's own copies of the kernel's parameters, keeps every control in step with the parameter
// whose id is the control's tag (ControlBinding, one per tag), reports user edits through the connector,
// polls the meters on a 50 ms timer and scales the whole interface to one of six sizes. It knows the
// kernel only through the parameter copies it is handed and the connector (guiconnectors.h).
//
// The toolkit calls it as the description's controller (control changes, tags, the custom view factory),
// as the frame's editor (knob mode), as the frame's observer of removed views and of the mouse, and as
// the timer's target. A VST 3 editor derives from it, opens it on attach and closes it on removal.
//
// Life cycle: constructed (description parsed, timer stopped) -> openEditor (copies, frame, views,
// bindings of the visible controls, timer at 50 ms) -> bindings are added as pages are first shown, and
// controls are detached and attached as pages change -> closeEditor (no bindings, meters, copies or
// frame; timer stopped) -> may be opened again. The design size is read at construction; the content
// scale and knob mode survive a close, and each open starts at the stored "Scale GUI" size. GUI thread
// only; nothing here is locked.
#pragma once

#include "controlbinding.h"
#include "guiconnectors.h"
#include "pluginparameter.h"
#include "reservedtags.h"
#include "vstgui.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

using ParameterList = std::vector<std::unique_ptr<PluginParameter>>;
struct CustomViewName;
struct FactoryNode;
class CXYPadEx;

class PluginGUI : public IController,
                  public IViewAddedRemovedObserver,
                  public IMouseObserver,
                  public IKeyboardHook,
                  public VSTGUIEditorInterface,
                  public CBaseObject,
                  public ICommandMenuItemTarget,
                  public IGUIView
{
public:
    // Loads and parses the UI description registered under `descriptionName` (cresource.h); a
    // description that cannot be read leaves the controller unable to open.
    explicit PluginGUI(std::string descriptionName);
    PluginGUI(const PluginGUI&) = delete;
    PluginGUI& operator=(const PluginGUI&) = delete;
    ~PluginGUI() noexcept override;

    // Copies `parameters` (plus the preset writer's switch), reads the description's settings, opens a
    // frame on `parent` with `platformType` (and `config`, such as the host's run loop), builds
    // `templateName` and starts the timer. False for a null list, a description that could not be read,
    // a frame that does not open or a template that cannot be built; the controller then holds no frame.
    // An open controller is closed first.
    bool openEditor(const std::string& templateName, void* parent, const ParameterList* parameters,
                    PlatformType platformType, IGUIPluginConnector* guiConnector,
                    IPlatformFrameConfig* config = nullptr);
    // Tells the connector, releases every binding, meter and parameter copy, stops the timer, closes the
    // frame and forgets the connector.
    void closeEditor();
    // Empties the frame and builds the template again, sized by the zoom factor.
    bool buildView();

    // The first parameter copy with this control id, or null.
    PluginParameter* findGuiParameter(int32_t tag) const;
    // The binding of a tag, or null (always for -1).
    ControlBinding* findBinding(int32_t tag) const;
    // The tag of the parameter whose control is topmost at a point of the window (pixels, as the host
    // sees the view), or -1 when no bound control is there.
    int32_t findParameterTag(const CPoint& windowPoint) const;

    // Zooms the interface to a size of the scale table (scaletable.h; any other index is Normal). An open
    // interface asks the window frame for the matching window and takes the new size only once the window
    // has it (takeWindowSize, or resizeFrame answering true); when the window frame refuses, interface and
    // setting stay as they were. Closed, only the setting changes.
    void applyScale(int32_t sizeIndex);
    // The host's content scale (its monitor's DPI scale or its own zoom), which multiplies the zoom of the
    // size setting; an open interface is resized as by applyScale. Not positive or not finite counts as 1.
    void setContentScale(double scale);
    // The zoom of the "Scale GUI" size that `guiConnector` holds, read through the scale parameter
    // `scaleParameter` (the kernel's or a copy); the current setting without either. openEditor starts at it.
    double storedZoom(IGUIPluginConnector* guiConnector, const PluginParameter* scaleParameter) const;
    // The window frame's window now measures width x height: the frame takes that size and the zoom asked
    // for last. A window frame calls it when its host has resized the window (IPlugView::onSize), also in
    // the middle of resizeFrame.
    void takeWindowSize(double width, double height);
    // One timer step: the connector's periodic work, the meters' new values, whether the preset shown is
    // edited and the frame's redraw.
    virtual void timerTick();

    double getZoomFactor() const noexcept { return zoomFactor; }
    double getContentScale() const noexcept { return contentScale; }
    float getDesignWidth() const noexcept { return designWidth; }
    float getDesignHeight() const noexcept { return designHeight; }
    bool hasDescription() const noexcept { return description != nullptr; }
    const std::map<int32_t, std::unique_ptr<ControlBinding>>& getBindings() const noexcept
    {
        return bindings;
    }
    const std::vector<SharedPointer<CControl>>& getMeterControls() const noexcept { return meterControls; }
    const ParameterList& getGuiParameters() const noexcept { return guiParameters; }
    const CVSTGUITimer& getTimer() const noexcept { return *timer; }

    // IGUIView: the object that resizes the host window.
    void setWindowFrame(IGUIWindowFrame* newWindowFrame) override { windowFrame = newWindowFrame; }

    // VSTGUIEditorInterface: 0 circular, 1 relative circular, anything else linear.
    int32_t getKnobMode() const override;

    // CBaseObject: the timer's ticks.
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;

    // IControlListener: the binding layer. A control's begin and end of editing open and close the host's
    // gesture of each parameter it is bound to; the gesture of a tag stays open while any of its controls
    // is being edited.
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;

    // IController: the custom view factory and the knob-linking sub-controller (customviewfactory.cpp).
    CView* createView(const UIAttributes& attributes, const IUIDescription* uiDescription) override;
    IController* createSubController(UTF8StringPtr name, const IUIDescription* uiDescription) override;

    // Asks for a file with the toolkit's save dialog and writes the current value of every parameter
    // there as preset code for the kernel (presetfile.cpp). Without a connector, or when the dialog is
    // cancelled or the file cannot be opened, nothing is written.
    void savePresetFile();

    // IViewAddedRemovedObserver: a view leaving the frame is unbound.
    void onViewAdded(CFrame*, CView*) override {}
    void onViewRemoved(CFrame* frameOfView, CView* view) override;

    // IMouseObserver and IKeyboardHook: registered for the mouse only. A right click on a bound control
    // opens the host's menu for its parameter (popupParameterMenu); nothing else is handled.
    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    CMouseEventResult onMouseMoved(CFrame*, const CPoint&, const CButtonState&) override
    {
        return kMouseEventNotHandled;
    }
    CMouseEventResult onMouseDown(CFrame* frameOfView, const CPoint& where,
                                  const CButtonState& buttons) override;
    int32_t onKeyDown(const VstKeyCode&, CFrame*) override { return -1; }
    int32_t onKeyUp(const VstKeyCode&, CFrame*) override { return -1; }

    // ICommandMenuItemTarget: no commands.
    bool validateCommandMenuItem(CCommandMenuItem*) override { return false; }
    bool onCommandMenuItemSelected(CCommandMenuItem*) override { return false; }

protected:
    // Hooks for a derived editor, which keeps one host-side update handler per binding. bindingAdded is
    // called right after a new binding is inserted (also for a page first shown while the editor is open),
    // before its controls take the connector's value; bindingsReleased right before the bindings are
    // deleted, by closeEditor and by an open that fails after building views. The defaults do nothing.
    virtual void bindingAdded(ControlBinding&) {}
    virtual void bindingsReleased() {}
    // Pops up the host's menu for the parameter of `tag` at a point of the window (pixels, as the host sees
    // the view); answers whether a menu was shown. The default has no host to ask.
    virtual bool popupParameterMenu(int32_t /*tag*/, const CPoint& /*windowPoint*/) { return false; }

private:
    // Loads the value of a tag from the connector into its binding; the scale tag also rescales.
    void syncFromConnector(int32_t tag);
    void watchMeter(const PluginParameter* parameter, CControl* control);
    // A preset menu (PRESET_LIST) shows the current preset's name, followed by " *" while a setting the
    // preset sets has moved off its value.
    void showPresetEdited(bool edited);
    void markPresetMenu(CControl& control) const;
    void unwatchMeter(const CControl* control);
    // A text typed into a value edit: the value it names, within the parameter's range, is shown in every
    // control of the tag and reported; text that is not a number restores the shown value.
    void typedValueChanged(CTextLabel& edit, ControlBinding& binding);
    // Reports a user edit inside the tag's gesture; an edit outside any is a gesture of its own.
    void report(int32_t tag, double actual, double normalized);
    void beginGesture(int32_t tag);
    void endGesture(int32_t tag);
    // Ends the gesture of every tag still held, as when the editor closes.
    void endOpenGestures();
    // The tag of the topmost bound control at a point of `container`'s children, or -1.
    int32_t boundTagAt(const CViewContainer& container, const CPoint& where) const;
    // The frame's zoom: the size setting's times the host's content scale.
    double frameZoom() const noexcept { return zoomFactor * contentScale; }
    // Asks the window frame for the window of the design size at the frame's zoom and, once it has it,
    // sizes the frame; false when the window frame refuses.
    bool resizeToDesign();
    // The pad's two axes: each bound axis tag is shown in its other controls and reported.
    void padValueChanged(CXYPadEx& pad);
    // Binds or unbinds a control under one tag.
    void bindControl(CControl* control, int32_t tag);
    void unbindControl(CControl* control, int32_t tag);
    // Sets the zoom transform, re-applies the frame's size and redraws.
    void zoomFrame();
    // Everything closeEditor does after telling the connector.
    void releaseFrame();
    CView* createWaveView(const FactoryNode& node, const std::string& customName);
    CView* createCustomKnob(const FactoryNode& node, const std::string& customName);
    CView* createTrackPad(const FactoryNode& node, const CustomViewName& name);
    CView* createKickButton(const FactoryNode& node, const CustomViewName& name);
    CView* createTextButton(const FactoryNode& node, const CustomViewName& name);
    CView* createKnob(const FactoryNode& node, const CustomViewName& name);
    CView* createSlider(const FactoryNode& node);
    CView* createMeter(const FactoryNode& node, const CustomViewName& name);

    IGUIPluginConnector* connector{nullptr};
    SharedPointer<UIDescription> description;
    std::string viewName;
    std::string descriptionName;
    double zoomFactor{1.0};
    double contentScale{1.0};
    SharedPointer<CVSTGUITimer> timer;
    float designWidth{400.f};
    float designHeight{200.f};
    IGUIWindowFrame* windowFrame{nullptr};
    // Set by takeWindowSize, so that resizeToDesign knows whether the window frame applied the size itself.
    bool windowSizeTaken{false};
    int32_t knobMode{kLinearMode};
    std::map<int32_t, std::unique_ptr<ControlBinding>> bindings;
    // The count of open control edits of each tag whose host gesture is open (always above 0).
    std::map<int32_t, int32_t> heldTags;
    std::vector<SharedPointer<CControl>> meterControls;
    ParameterList guiParameters;
    // What the preset menus show: whether the current preset is edited (as of the last timer step).
    bool presetEdited{false};
};

} // namespace VSTGUI
