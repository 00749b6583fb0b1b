// The small interfaces through which the GUI reaches the kernel and the host, and the kernel reaches the
// custom views of the GUI. Plain abstract classes: no reference counting; owners are stated per class.
#pragma once

#include <cstdint>
#include <string>

struct ViewMessage;

// A view the kernel may feed with data; implemented by the GUI's custom views.
class ICustomView
{
public:
    virtual ~ICustomView() = default;
    // Redraw from the data received so far.
    virtual void refreshView() = 0;
    virtual void pushValue(double /*value*/) {}
    virtual void receiveMessage(const ViewMessage* /*message*/) {}
};

// The GUI's way to the kernel and the host; implemented by the shell.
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
    // A user edit: kernel, host parameter and host (one performEdit) take the value.
    virtual void reportParameterChange(uint32_t controlID, double actual, double normalized) = 0;
    // The host parameter's normalised value; 0 for an unknown id.
    virtual double getParameterNormalized(uint32_t controlID) = 0;
    // The host parameter's value in plain units; 0 for an unknown id.
    virtual double getParameterActual(uint32_t controlID) = 0;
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
