// Test doubles that record what the toolkit reports to them. Platform-neutral: the offscreen tests and the
// X11 and Win32 window tests share them.
#pragma once

#include "vstgui.h"

#include <string>
#include <utility>
#include <vector>

namespace VSTGUI::Test
{

// Records what a control reports: each changed control with its new value, edits and tag changes.
class RecordingListener : public IControlListener
{
public:
    void valueChanged(CControl* control) override
    {
        changed.push_back(control);
        values.push_back(control->getValue());
    }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
    void controlTagWillChange(CControl* control) override
    {
        tagEvents.push_back("will " + std::to_string(control->getTag()));
    }
    void controlTagDidChange(CControl* control) override
    {
        tagEvents.push_back("did " + std::to_string(control->getTag()));
    }

    std::vector<CControl*> changed;
    std::vector<float> values;
    std::vector<std::string> tagEvents;
    int begins{0};
    int ends{0};
};

// Remembers the mouse and wheel events that reach it.
class RecordingView final : public CView
{
public:
    using CView::CView;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        downs.push_back({where, buttons});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override
    {
        moves.push_back({where, buttons});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState& buttons) override
    {
        ups.push_back(buttons);
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState&) override
    {
        wheel.push_back({axis, distance});
        wheelAt.push_back(where);
        return true;
    }

    std::vector<std::pair<CPoint, CButtonState>> downs;
    std::vector<std::pair<CPoint, CButtonState>> moves;
    std::vector<CButtonState> ups;
    std::vector<std::pair<CMouseWheelAxis, float>> wheel;
    std::vector<CPoint> wheelAt;
};

// Remembers the keys that reach the frame, and takes them all.
class RecordingKeyboardHook final : public IKeyboardHook
{
public:
    int32_t onKeyDown(const VstKeyCode& code, CFrame*) override
    {
        keys.push_back(code);
        return 1;
    }
    int32_t onKeyUp(const VstKeyCode&, CFrame*) override { return 1; }

    std::vector<VstKeyCode> keys;
};

// Closes its frame when pressed, from inside the platform's dispatch of the press.
class ClosingView final : public CView
{
public:
    using CView::CView;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
    {
        getFrame()->close();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
};

} // namespace VSTGUI::Test
