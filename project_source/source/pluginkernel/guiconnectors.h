// The small interfaces through which the GUI reaches the kernel and the host, and the kernel reaches the
// custom views of the GUI. Plain abstract classes: no reference counting; owners are stated per class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the kernel hands a custom view through ICustomView::receiveMessage. The view keeps a copy; a
// view that answers writes its reply into the caller's record before the call returns. It holds no string
// of its own, so that making, copying and queuing one never allocates: the texts are views of text that
// outlives the call (the reply, of text with static storage).
struct ViewMessage
{
    int32_t messageType = 1;
    bool firstFlag = true;
    bool secondFlag = false;
    double value = 1.0;
    std::string_view queryText;
    std::string_view replyText;
    void* replyPointer = nullptr;
};

// Message types a custom knob view acts on.
inline constexpr int32_t kViewMessageOpacity = 2;  // `value` becomes the view's opacity
inline constexpr int32_t kViewMessageGreeting = 3; // `queryText` kViewGreeting asks for a reply

// The greeting a kernel sends a custom knob view and the view's reply (with its address).
inline constexpr std::string_view kViewGreeting = "Hello, view!";
inline constexpr std::string_view kViewGreetingReply = "Hello, DSP";

// A view the kernel may feed with data; implemented by the GUI's custom views.
class ICustomView
{
public:
    virtual ~ICustomView() = default;
    // UI thread: redraw from the data received so far.
    virtual void refreshView() = 0;
    // Any thread, the audio thread included: a value for the view to draw at its next refresh. Never
    // allocates, locks or waits.
    virtual void pushValue(double /*value*/) {}
    // Any thread, one producer at a time: the view may write a reply into the message, and takes the rest at
    // its next refresh. Never allocates, locks or waits.
    virtual void receiveMessage(ViewMessage* /*message*/) {}
};

// The GUI's way to the kernel and the host; implemented by the shell. Every method is called on the UI
// thread.
class IGUIPluginConnector
{
public:
    virtual ~IGUIPluginConnector() = default;
    virtual bool attachCustomView(std::string name, ICustomView* view) = 0;
    virtual bool detachCustomView(ICustomView* view) = 0;
    virtual bool notifyGuiOpened() = 0;
    virtual bool notifyGuiClosing() = 0;
    virtual bool notifyGuiTimer() = 0;
    virtual bool attachSubController(std::string name, ICustomView* view) = 0;
    virtual bool detachSubController(ICustomView* view) = 0;
    // The connector never claims a change of a control without a parameter.
    virtual bool checkUnboundControlChange(uint32_t /*controlID*/, double /*normalized*/) { return false; }
    // The user takes hold of a control and lets go of it: the host records the edits in between as one
    // gesture (touch automation, one undo step). The GUI pairs every begin with one end, never nests them
    // for an id and ends every open one before it closes; ids the host does not know are ignored.
    virtual void beginParameterEdit(uint32_t controlID) = 0;
    virtual void endParameterEdit(uint32_t controlID) = 0;
    // A user edit: kernel, host parameter and host (one performEdit) take the value. The GUI reports it
    // between beginParameterEdit and endParameterEdit of its id.
    virtual void reportParameterChange(uint32_t controlID, double actual, double normalized) = 0;
    // The host parameter's normalised value; 0 for an unknown id. For a meter, the kernel's reading for this
    // timer tick (the deepest since the last one, for a meter that holds one).
    virtual double getParameterNormalized(uint32_t controlID) = 0;
    // The host parameter's value in plain units; 0 for an unknown id.
    virtual double getParameterActual(uint32_t controlID) = 0;
    // Whether a setting the current preset (PRESET_LIST's value) sets has moved off the preset's value since
    // it was chosen; false without presets.
    virtual bool isPresetEdited() { return false; }
};

// The frame the GUI is drawn in; implemented by the editor view.
class IGUIWindowFrame
{
public:
    virtual ~IGUIWindowFrame() = default;
    virtual bool resizeFrame(double left, double top, double right, double bottom) = 0;
    // left and top come back 0.
    virtual bool getFrameSize(double& left, double& top, double& width, double& height) = 0;
    virtual void setDesignerMode(bool enabled) = 0;
};

// Implemented by the GUI controller, which keeps the frame it is given.
class IGUIView
{
public:
    virtual ~IGUIView() = default;
    virtual void setWindowFrame(IGUIWindowFrame* frame) = 0;
};
