// The base of everything shown in a frame.
//
// Coordinates: a view's size (getViewSize) and the points of its mouse events are in its parent's
// coordinates; a container's children are placed relative to the container's top-left corner.
#pragma once

#include "cbitmap.h"
#include "cdrawcontext.h"
#include "crect.h"
#include "events.h"
#include "vstguibase.h"

#include <memory>
#include <string>

namespace VSTGUI
{

class CFrame;
class CViewContainer;
class IControlListener;

class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    // Copies the look and settings; the copy belongs to no tree and owns no controller.
    CView(const CView& other);
    ~CView() noexcept override;

    // A copy of this view for editing tools; views that support copying override it.
    virtual CView* newCopy() const { return nullptr; }

    // Drawing.
    virtual void draw(CDrawContext* context);
    // Draws the part `updateRect` (parent coordinates) of the view; the default draws everything.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }
    // Marks the whole view for redrawing at once (the frame collects the region until it draws).
    virtual void invalid();
    virtual void invalidRect(const CRect& rect);

    // Size and place, in parent coordinates.
    const CRect& getViewSize() const noexcept { return size; }
    virtual void setViewSize(const CRect& newSize, bool invalidate = true);
    CCoord getWidth() const noexcept { return size.getWidth(); }
    CCoord getHeight() const noexcept { return size.getHeight(); }
    // The part of the view inside all its containers (which clip what they draw to themselves), in parent
    // coordinates; empty when none of it is inside them.
    CRect getVisibleViewSize() const noexcept;
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);

    // Appearance.
    void setTransparency(bool state) noexcept;
    bool getTransparency() const noexcept { return transparent; }
    void setAlphaValue(float alpha);
    float getAlphaValue() const noexcept { return alphaValue; }
    void setVisible(bool state);
    bool isVisible() const noexcept { return visible; }
    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const noexcept { return background; }
    // The bitmap used when the view draws its background.
    virtual CBitmap* getDrawBackground() const noexcept { return background; }
    void setTooltipText(std::string text) { tooltip = std::move(text); }
    const std::string& getTooltipText() const noexcept { return tooltip; }

    // Mouse and keyboard; points are in parent coordinates.
    void setMouseEnabled(bool state) noexcept { mouseEnabled = state; }
    bool getMouseEnabled() const noexcept { return mouseEnabled; }
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);

    // Keyboard focus.
    void setWantsFocus(bool state) noexcept { wantsFocus = state; }
    bool getWantsFocus() const noexcept { return wantsFocus; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // Place in the tree.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const noexcept { return attachedFlag; }
    CView* getParentView() const noexcept { return parentView; }
    CViewContainer* getParentViewContainer() const noexcept;
    CFrame* getFrame() const noexcept { return parentFrame; }
    // Converts between this view's parent coordinates and frame coordinates (before the frame's zoom).
    CPoint& localToFrame(CPoint& point) const;
    CPoint& frameToLocal(CPoint& point) const;

    // A controller created for this view's subtree (a UI description sub-controller); deleted with the view.
    void adoptController(std::unique_ptr<IControlListener> controller);

protected:
    CRect size;
    SharedPointer<CBitmap> background;

private:
    friend class CViewContainer;
    friend class CFrame;

    CView* parentView{nullptr};
    CFrame* parentFrame{nullptr};
    std::string tooltip;
    std::unique_ptr<IControlListener> ownedController;
    float alphaValue{1.f};
    bool dirty{false};
    bool transparent{false};
    bool mouseEnabled{true};
    bool visible{true};
    bool wantsFocus{false};
    bool attachedFlag{false};
};

} // namespace VSTGUI
