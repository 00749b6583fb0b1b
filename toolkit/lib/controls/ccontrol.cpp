/*
 * Implements the control value model: a raw value kept with min, max and default, the normalised
 * mapping hosts use, and notifications to one main listener plus a list of followers. A user
 * change runs beginEdit, setValue, valueChanged and endEdit in that order. editCount counts only
 * the control's own open edits. A wheel burst instead opens a listener-only edit that a one-shot
 * timer closes. removed closes both kinds of edit, because neither a mouse-up nor the timer
 * reaches a control once it is out of the tree.
 */
#include "ccontrol.h"

#include "../cframe.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

// Worked example with 4 entries: 0.5 gives floor(2.0) = 2, and 1.0 gives floor(4.0) = 4, which the
// outer min pulls back to the last entry, 3. Negative input falls to 0 the same way NaN does.
int32_t entryOfNormalized(float normalized, int32_t count) noexcept
{
    if (count < 2)
        return 0;
    // NaN counts as 0.
    const double n = normalized > 0.f ? std::min(static_cast<double>(normalized), 1.0) : 0.0;
    return std::min(count - 1, static_cast<int32_t>(std::floor(n * count)));
}

float normalizedOfEntry(int32_t entry, int32_t count) noexcept
{
    if (count < 2)
        return 0.f;
    // Clamping the entry first holds out-of-range indices at the ends. With 4 entries, entry 2
    // maps to 2/3 and entry 7 maps to 1.
    return static_cast<float>(static_cast<double>(std::clamp(entry, 0, count - 1)) / (count - 1));
}

CControl::CControl(const CRect& viewSize, IControlListener* controlListener, int32_t controlTag,
                   CBitmap* bitmap)
    : CView(viewSize), listener(controlListener), tag(controlTag)
{
    setBackground(bitmap);
    setWantsFocus(true);
}

CControl::CControl(const CControl& other)
    : CView(other), listener(other.listener), tag(other.tag), value(other.value), oldValue(other.oldValue),
      vmin(other.vmin), vmax(other.vmax), vdefault(other.vdefault), wheelInc(other.wheelInc)
{
}

void CControl::setValue(float newValue)
{
    value = newValue;
}

void CControl::setValueNormalized(float normalized)
{
    // Clamping happens before scaling, so with min 10 and max 20 a normalised 1.2 stores 20. The
    // result still passes through the virtual setValue, so subclasses see every change.
    setValue(vmin + std::clamp(normalized, 0.f, 1.f) * getRange());
}

float CControl::getValueNormalized() const noexcept
{
    const float range = getRange();
    // A zero range (min equal to max) answers 0 rather than dividing by zero. A value outside
    // min..max gives a result outside 0..1.
    return range == 0.f ? 0.f : (value - vmin) / range;
}

void CControl::bounceValue()
{
    // Taking the smaller and larger bound keeps std::clamp's low <= high requirement even when
    // vmin is above vmax.
    value = std::clamp(value, std::min(vmin, vmax), std::max(vmin, vmax));
}

void CControl::setTag(int32_t newTag)
{
    if (listener)
        listener->controlTagWillChange(this);
    tag = newTag;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::registerControlListener(IControlListener* subListener)
{
    // Null pointers and duplicates are ignored, so each follower is told of a change once.
    if (subListener && std::ranges::find(subListeners, subListener) == subListeners.end())
        subListeners.push_back(subListener);
}

void CControl::unregisterControlListener(IControlListener* subListener)
{
    std::erase(subListeners, subListener);
}

void CControl::beginEdit()
{
    ++editCount;
    if (listener)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    // An endEdit without a matching begin is dropped: the count never goes below 0 and the
    // listener never gets an end without a begin.
    if (editCount == 0)
        return;
    --editCount;
    if (listener)
        listener->controlEndEdit(this);
}

void CControl::valueChanged()
{
    // The listener may drop the last reference to the control, so the local shared pointer keeps
    // it alive until the followers have been told.
    SharedPointer<CControl> keepAlive(this);
    if (listener)
        listener->valueChanged(this);
    notifyFollowers();
}

void CControl::notifyFollowers()
{
    SharedPointer<CControl> keepAlive(this);
    // The loop walks a copy because a follower may register or unregister listeners from its
    // callback. The find check skips followers unregistered during the loop.
    const auto others = subListeners;
    for (auto* subListener : others)
    {
        if (std::ranges::find(subListeners, subListener) != subListeners.end())
            subListener->valueChanged(this);
    }
}

bool CControl::checkDefaultValue(CButtonState buttons)
{
    if (buttons.getButtonState() != kLButton || buttons.getModifierState() != kDefaultValueModifier)
        return false;
    // A value already at the default still consumes the click, but opens no edit and sends no
    // notification.
    if (value != vdefault)
    {
        beginEdit();
        setValue(vdefault);
        valueChanged();
        endEdit();
        invalid();
    }
    return true;
}

bool CControl::isDirty() const
{
    // oldValue is the value at the last clean state, so a value change alone marks the control
    // dirty until setDirty(false).
    return oldValue != value || CView::isDirty();
}

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    if (!state)
        oldValue = value;
}

bool CControl::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance,
                       const CButtonState& buttons)
{
    if (!getMouseEnabled())
        return false;
    float step = wheelInc * distance;
    // With increment 0.1 and distance 1, the normalised value moves by 0.1; with the zoom modifier
    // it moves by 0.01.
    if (buttons & kZoomModifier)
        step *= 0.1f;
    holdWheelEdit();
    stepValueNormalized(step);
    return true;
}

void CControl::holdWheelEdit()
{
    if (wheelEditTimer && wheelEditTimer->isRunning())
    {
        // Each notch starts the pause again.
        wheelEditTimer->stop();
        wheelEditTimer->start();
        return;
    }
    if (!wheelEditTimer)
        wheelEditTimer =
            makeOwned<CVSTGUITimer>([this](CVSTGUITimer*) { releaseWheelEdit(); }, kWheelEditPauseMs, false);
    // The burst's edit is the listener's only: the control's own count stays with the mouse button, which
    // knobs and sliders take for a drag in progress.
    if (wheelEditTimer->start() && listener)
        listener->controlBeginEdit(this);
}

void CControl::releaseWheelEdit()
{
    // Reached from the timer, from mouse exit and from removal. A timer that is not running means
    // no listener edit is open, so no unmatched controlEndEdit is sent.
    if (!wheelEditTimer || !wheelEditTimer->isRunning())
        return;
    wheelEditTimer->stop();
    if (listener)
        listener->controlEndEdit(this);
}

CMouseEventResult CControl::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    releaseWheelEdit();
    return CView::onMouseExited(where, buttons);
}

void CControl::stepValueNormalized(float step)
{
    const float before = value;
    beginEdit();
    setValueNormalized(getValueNormalized() + step);
    bounceValue();
    // Comparing with the value before the step means a step held at an end reports nothing and
    // does not redraw.
    if (value != before)
    {
        valueChanged();
        invalid();
    }
    endEdit();
}

int32_t CControl::takeWheelNotches(float distance) noexcept
{
    // A negative product means the turn reversed. Example: remainder 0.6 plus 0.7 gives 1.3, so
    // one notch is returned and 0.3 kept. A following -0.5 resets the remainder to 0 first,
    // returns no notch and keeps -0.5.
    if (distance * wheelRemainder < 0.f)
        wheelRemainder = 0.f;
    wheelRemainder += distance;
    const float notches = std::trunc(wheelRemainder);
    wheelRemainder -= notches;
    return static_cast<int32_t>(notches);
}

bool CControl::removed(CView* parent)
{
    SharedPointer<CControl> keepAlive(this);
    releaseWheelEdit();
    // endEdit runs until the count reaches 0, so the listener gets one end for every begin still
    // open.
    while (isEditing())
        endEdit();
    subListeners.clear();
    return CView::removed(parent);
}

int32_t CControl::getFrameKnobMode() const
{
    const CFrame* frame = getFrame();
    if (frame && frame->getEditor())
        return frame->getEditor()->getKnobMode();
    return kCircularMode;
}

} // namespace VSTGUI
