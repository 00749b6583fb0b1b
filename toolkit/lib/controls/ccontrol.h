// The toolkit's value model: a control holds a value between min and max, a default value and a tag,
// and tells its listener when the user changed the value, between beginEdit and endEdit.
#pragma once

#include "../cview.h"
#include "../cvstguitimer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace VSTGUI
{

class CControl;

// Orientation and anchoring styles of meters and sliders.
enum CViewStyle : int32_t
{
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kTop = 1 << 4,
    kBottom = 1 << 5,
};

// The entries of a list control (a menu, segment buttons, a page switch, an on/off switch) and its normalised
// value, mapped as VST 3 hosts map a list parameter: of `count` entries, n picks entry floor(n * count), the
// last one from (count - 1) / count up to 1, and entry e is the value e / (count - 1). n outside 0..1 counts
// as its nearer end; a list of one entry (or none) is entry 0 at 0.
int32_t entryOfNormalized(float normalized, int32_t count) noexcept;
float normalizedOfEntry(int32_t entry, int32_t count) noexcept;

class IControlListener
{
public:
    virtual ~IControlListener() noexcept = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual int32_t controlModifierClicked(CControl*, CButtonState) { return 0; }
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
    virtual void controlTagWillChange(CControl*) {}
    virtual void controlTagDidChange(CControl*) {}
};

class CControl : public CView
{
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
             CBitmap* background = nullptr);
    // Copies value model, tag and listener; not the further listeners or open edits.
    CControl(const CControl& other);

    // Value model. setValue stores the value as given; bounceValue keeps it within min..max.
    virtual void setValue(float value);
    float getValue() const noexcept { return value; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const noexcept;
    virtual void setMin(float minimum) { vmin = minimum; }
    float getMin() const noexcept { return vmin; }
    virtual void setMax(float maximum) { vmax = maximum; }
    float getMax() const noexcept { return vmax; }
    float getRange() const noexcept { return vmax - vmin; }
    void setDefaultValue(float defaultValue) noexcept { vdefault = defaultValue; }
    float getDefaultValue() const noexcept { return vdefault; }
    void setOldValue(float old) noexcept { oldValue = old; }
    float getOldValue() const noexcept { return oldValue; }
    void setWheelInc(float increment) noexcept { wheelInc = increment; }
    float getWheelInc() const noexcept { return wheelInc; }
    void bounceValue();

    // Tag and listeners. setTag tells the listener before and after the change.
    virtual void setTag(int32_t newTag);
    int32_t getTag() const noexcept { return tag; }
    void setListener(IControlListener* newListener) noexcept { listener = newListener; }
    IControlListener* getListener() const noexcept { return listener; }
    // Further listeners told of valueChanged after the main one (a page switch follows its control).
    void registerControlListener(IControlListener* subListener);
    void unregisterControlListener(IControlListener* subListener);

    // Editing: the count of open edits; a control is being edited while it is above 0.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const noexcept { return editCount > 0; }
    int32_t getEditing() const noexcept { return editCount; }

    // Tells the listeners that the user changed the value.
    virtual void valueChanged();
    // Tells only the further listeners that the value changed without the user (the application set it),
    // so that what follows the control (a page switch) shows the new value too.
    void notifyFollowers();
    bool hasFollowers() const noexcept { return !subListeners.empty(); }

    // A left click with exactly the default-value modifier sets the default value; answers whether
    // the click was consumed that way.
    virtual bool checkDefaultValue(CButtonState buttons);

    bool isDirty() const override;
    void setDirty(bool state = true) override;
    // A wheel notch steps the value by the wheel increment (a tenth of it with the zoom modifier), inside
    // the edit that holds the burst of notches open (holdWheelEdit).
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    // The mouse leaving ends a wheel burst.
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    // A control leaving the tree ends every edit it has open: no mouse-up or pause will reach it there.
    bool removed(CView* parent) override;

    // Knob drag mode from the frame's editor (circular when there is none).
    int32_t getFrameKnobMode() const;

    // The pause after a wheel notch that ends the edit of its burst.
    static constexpr uint32_t kWheelEditPauseMs = 500;

protected:
    // Moves the normalised value by `step` as one edit, kept within min..max; a change is reported
    // to the listeners and redrawn.
    void stepValueNormalized(float step);
    // The whole notches a wheel turn of `distance` completes (up positive); a part of a notch is kept until
    // the next turn the same way, a turn the other way starts afresh. List controls step one entry a notch,
    // the next entry for a notch down (down a menu's list as it opens, to the right along page buttons, a
    // switch on), the previous for a notch up.
    int32_t takeWheelNotches(float distance) noexcept;
    // A burst of wheel notches is one edit for the listener: the first notch begins it, and it ends
    // kWheelEditPauseMs after the last, when the mouse leaves the control or when the control leaves the
    // tree. Without a timer (no platform) each notch stays an edit of its own.
    void holdWheelEdit();
    void releaseWheelEdit();

    IControlListener* listener;
    int32_t tag;
    float value{0.f};
    float oldValue{1.f};
    float vmin{0.f};
    float vmax{1.f};
    float vdefault{0.5f};
    float wheelInc{0.1f};

private:
    std::vector<IControlListener*> subListeners;
    int32_t editCount{0};
    // Wheel distance short of a whole notch.
    float wheelRemainder{0.f};
    SharedPointer<CVSTGUITimer> wheelEditTimer;
};

// A control drawn from a vertical film strip: frames of `heightOfOneImage` pixels, frame 0 on top.
class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() noexcept = default;
    void setHeightOfOneImage(CCoord height) noexcept { heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const noexcept { return heightOfOneImage; }
    void setNumSubPixmaps(int32_t count) noexcept { subPixmaps = count; }
    int32_t getNumSubPixmaps() const noexcept { return subPixmaps; }

protected:
    // The frame height to draw with: the set one, or the view's height when none was set.
    CCoord frameHeightFor(const CView& view) const noexcept
    {
        return heightOfOneImage > 0 ? heightOfOneImage : view.getHeight();
    }
    // The frame count to draw with: the set one, or as many frames as the bitmap holds (a frame
    // height far below a pixel would count more than an int32_t holds).
    int32_t frameCountFor(const CBitmap* bitmap, CCoord frameHeight) const noexcept
    {
        if (subPixmaps > 0)
            return subPixmaps;
        if (!bitmap || frameHeight <= 0)
            return 0;
        constexpr auto kMostFrames = static_cast<double>(std::numeric_limits<int32_t>::max());
        return static_cast<int32_t>(std::min(bitmap->getHeight() / frameHeight, kMostFrames));
    }

protected:
    CCoord heightOfOneImage{0};
    int32_t subPixmaps{0};
};

} // namespace VSTGUI
