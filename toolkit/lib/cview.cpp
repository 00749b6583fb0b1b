/*
 * Base view behaviour: a rectangle in parent coordinates, appearance settings that trigger
 * redraws, input handlers that decline every event, and links into the view tree. attached and
 * removed keep parentView, parentFrame and the attached flag in step. Every coordinate conversion
 * and invalidation walks parentView up to the frame, adding each ancestor's top-left corner, and
 * invalidation reaches the frame only while the view is attached to one.
 */
#include "cview.h"

#include "cframe.h"
#include "controls/ccontrol.h"

namespace VSTGUI
{

CView::CView(const CRect& viewSize) : size(viewSize) {}

// The copy starts dirty so it draws once placed, and its parent, frame and attached fields keep
// their defaults, so it is outside any tree.
CView::CView(const CView& other)
    : CBaseObject(other), size(other.size), background(other.background), tooltip(other.tooltip),
      alphaValue(other.alphaValue), dirty(true), transparent(other.transparent),
      mouseEnabled(other.mouseEnabled), visible(other.visible), wantsFocus(other.wantsFocus)
{
}

CView::~CView() noexcept = default;

void CView::draw(CDrawContext* context)
{
    if (auto* bitmap = getDrawBackground())
        bitmap->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
    setDirty(false);
}

void CView::invalid()
{
    setDirty(false);
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect)
{
    // A detached view, or one whose tree has no frame, has nowhere to report the area, so nothing
    // is queued.
    if (!parentFrame || !attachedFlag)
        return;
    // Only the corner is converted because the walk to the frame only translates; the rectangle's
    // size is unchanged.
    CPoint topLeft = rect.getTopLeft();
    localToFrame(topLeft);
    parentFrame->invalidFrameRect(CRect(topLeft, rect.getSize()));
}

void CView::setViewSize(const CRect& newSize, bool invalidate)
{
    if (newSize == size)
        return;
    // Invalidating before and after the change redraws both the area the view leaves and the area
    // it now covers.
    if (invalidate)
        invalid();
    size = newSize;
    if (invalidate)
        invalid();
}

bool CView::hitTest(const CPoint& where, const CButtonState&)
{
    return size.pointInside(where);
}

void CView::setTransparency(bool state) noexcept
{
    transparent = state;
}

void CView::setAlphaValue(float alpha)
{
    if (alpha == alphaValue)
        return;
    alphaValue = alpha;
    invalid();
}

void CView::setVisible(bool state)
{
    if (state == visible)
        return;
    // The area is invalidated while the view is still shown when hiding, and after it is shown
    // when showing.
    if (!state)
        invalid();
    visible = state;
    if (state)
        invalid();
}

void CView::setBackground(CBitmap* bitmap)
{
    background = bitmap;
    setDirty();
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
    return false;
}

int32_t CView::onKeyDown(VstKeyCode&)
{
    return -1;
}

int32_t CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

bool CView::attached(CView* parent)
{
    if (attachedFlag)
        return false;
    parentView = parent;
    // The parent may be the frame itself; otherwise the frame is taken from the parent, and a null
    // parent leaves the view without a frame.
    parentFrame = dynamic_cast<CFrame*>(parent);
    if (!parentFrame && parent)
        parentFrame = parent->getFrame();
    attachedFlag = true;
    // The flag is already set, so the frame sees the view as attached when notified.
    if (parentFrame)
        parentFrame->onViewAdded(this);
    return true;
}

bool CView::removed(CView*)
{
    // A second call does nothing; parentView is kept here because removing the view from the
    // container clears it.
    if (!attachedFlag)
        return false;
    if (parentFrame)
        parentFrame->onViewRemoved(this);
    attachedFlag = false;
    parentFrame = nullptr;
    return true;
}

CViewContainer* CView::getParentViewContainer() const noexcept
{
    return dynamic_cast<CViewContainer*>(parentView);
}

CRect CView::getVisibleViewSize() const noexcept
{
    CRect shown = size;
    // Where the container reached so far has its origin, in this view's parent coordinates.
    CPoint origin;
    // Example: a view at (50,50,80,80) in a 100x60 container placed at (20,10) in a 200x200
    // grandparent is first bound to (0,0,100,60), giving (50,50,80,60); origin becomes (-20,-10),
    // and (-20,-10,180,190) leaves it unchanged.
    for (const CView* p = parentView; p && p != parentFrame; p = p->parentView)
    {
        shown.bound(CRect(origin, p->size.getSize()));
        origin -= p->size.getTopLeft();
    }
    return shown;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    // The frame's own size is not added, so the result is relative to the frame's top-left corner.
    for (const CView* p = parentView; p && p != parentFrame; p = p->parentView)
        point += p->size.getTopLeft();
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    for (const CView* p = parentView; p && p != parentFrame; p = p->parentView)
        point -= p->size.getTopLeft();
    return point;
}

void CView::adoptController(std::unique_ptr<IControlListener> controller)
{
    ownedController = std::move(controller);
}

} // namespace VSTGUI
