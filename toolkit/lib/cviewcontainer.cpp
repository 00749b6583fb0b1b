/*
 * Manages a view's children: it adds and removes them, draws them clipped and translated into
 * container coordinates, and routes mouse events to them. The children vector holds the
 * container's references in drawing order, so hit tests walk it backwards to find the topmost
 * child first. mouseDownView keeps the child that took a mouse-down, so moves and the mouse-up go
 * to it. mouseOverView tracks the hovered child for enter and exit events. Both are cleared
 * whenever that child or the whole tree is removed. Attaching and removing propagate through
 * snapshots of the vector, so children may change the list during the walk.
 */
#include "cviewcontainer.h"

#include "cframe.h"

#include <algorithm>

namespace VSTGUI
{

CViewContainer::CViewContainer(const CRect& viewSize) : CView(viewSize) {}

CViewContainer::~CViewContainer() noexcept
{
    // Removing with forget drops the container's references, so children kept by no one else go
    // away with it.
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    if (!view || isChild(view))
        return false;
    // The caller's reference moves into the list.
    children.emplace_back(view, false);
    view->parentView = this;
    if (isAttached())
        view->attached(this);
    // The child draws its area now whether or not it was visible or attached before.
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    const auto it = std::ranges::find_if(children, [view](const auto& child) { return child.get() == view; });
    if (it == children.end())
        return false;
    // The local reference keeps the view alive through erase, removed and the reset of parentView,
    // even if the vector held the last reference.
    SharedPointer<CView> keep = *it;
    view->invalid();
    children.erase(it);
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (mouseOverView == view)
        mouseOverView = nullptr;
    if (view->isAttached())
        view->removed(this);
    view->parentView = nullptr;
    // Without forget, the caller gets a reference in exchange for the one the vector gave up.
    if (!withForget)
        view->remember();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    mouseDownView = nullptr;
    mouseOverView = nullptr;
    // Removes from the back so each removeView finds its view at once.
    while (!children.empty())
        removeView(children.back().get(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view) const noexcept
{
    return std::ranges::any_of(children, [view](const auto& child) { return child.get() == view; });
}

CView* CViewContainer::getView(int32_t index) const noexcept
{
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children[static_cast<std::size_t>(index)].get();
}

CView* CViewContainer::getViewAt(const CPoint& where) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        // Only visibility and the view rectangle count here; mouse enabling and hitTest overrides
        // are not consulted.
        if ((*it)->isVisible() && (*it)->getViewSize().pointInside(where))
            return it->get();
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    setDirty();
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    // A fully transparent colour skips the fill; any bitmap is drawn over the colour.
    if (backgroundColor.alpha != 0)
    {
        context->setFillColor(backgroundColor);
        context->drawRect(rect, kDrawFilled);
    }
    if (auto* bitmap = getDrawBackground())
        bitmap->draw(context, rect);
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& localUpdate)
{
    const float alpha = context->getGlobalAlpha();
    for (const auto& child : children)
    {
        if (!child->isVisible())
            continue;
        CRect childClip = child->getViewSize();
        if (!childClip.rectOverlap(localUpdate))
            continue;
        childClip.bound(localUpdate);
        context->setClipRect(childClip);
        // Alpha multiplies down the tree: a context alpha of 0.5 and a child alpha of 0.5 draw the
        // child at 0.25.
        context->setGlobalAlpha(alpha * child->getAlphaValue());
        child->drawRect(context, childClip);
    }
    // Restoring alpha and the whole update clip leaves the context as the caller set it for the
    // next sibling or the rest of this draw.
    context->setGlobalAlpha(alpha);
    context->setClipRect(localUpdate);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect oldClip;
    context->getClipRect(oldClip);
    // Example: size (10,20,110,120) and update (0,0,50,50) give clip (10,20,50,50), which becomes
    // (0,0,40,30) in container coordinates for the children.
    CRect clip = updateRect;
    clip.bound(size);
    clip.bound(oldClip);
    if (clip.isEmpty())
    {
        // Nothing of the container can show, but it still counts as drawn.
        setDirty(false);
        return;
    }
    context->setClipRect(clip);
    if (!getTransparency())
        drawBackgroundRect(context, size);
    {
        // The braces end the translation before the old clip, taken in parent coordinates, is
        // restored.
        CDrawContext::Transform offset(*context, CGraphicsTransform().translate(size.left, size.top));
        drawChildren(context, clip.offset(-size.left, -size.top));
    }
    context->setClipRect(oldClip);
    setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint local = where - size.getTopLeft();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        SharedPointer<CView> child = *it;
        // Children take points in container coordinates; a copy goes to each handler because it
        // may change the point.
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        CPoint p = local;
        const auto result = child->onMouseDown(p, buttons);
        // A handled press captures the child for the following moves and the mouse-up; the second
        // result ends the press without capture; any other result lets the child underneath try.
        if (result == kMouseEventHandled)
        {
            mouseDownView = child;
            return result;
        }
        if (result == kMouseDownEventHandledButDontNeedMovedOrUpEvents)
            return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> view = mouseDownView;
    // Capture ends before the handler runs, so events the handler triggers meet no capture.
    mouseDownView = nullptr;
    CPoint p = where - size.getTopLeft();
    return view->onMouseUp(p, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    const CPoint local = where - size.getTopLeft();
    // A captured child gets every move wherever the pointer is, until it answers that it needs no
    // more.
    if (mouseDownView)
    {
        SharedPointer<CView> view = mouseDownView;
        CPoint p = local;
        const auto result = view->onMouseMoved(p, buttons);
        if (result == kMouseMoveEventHandledButDontNeedMoreEvents)
            mouseDownView = nullptr;
        return result;
    }
    SharedPointer<CView> over;
    for (auto it = children.rbegin(); it != children.rend() && !over; ++it)
    {
        if ((*it)->isVisible() && (*it)->getMouseEnabled() && (*it)->hitTest(local, buttons))
            over = *it;
    }
    // On a change of hovered child, the old one hears about the exit before the new one hears
    // about the entry, each with a fresh point.
    if (over != mouseOverView)
    {
        CPoint p = local;
        if (mouseOverView)
            mouseOverView->onMouseExited(p, buttons);
        mouseOverView = over;
        p = local;
        if (over)
            over->onMouseEntered(p, buttons);
    }
    if (!over)
        return kMouseEventNotHandled;
    CPoint p = local;
    return over->onMouseMoved(p, buttons);
}

CMouseEventResult CViewContainer::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    if (mouseOverView)
    {
        CPoint p = where - size.getTopLeft();
        SharedPointer<CView> view = mouseOverView;
        mouseOverView = nullptr;
        view->onMouseExited(p, buttons);
    }
    // Always answered as handled, whether or not a child was hovered.
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    const CPoint local = where - size.getTopLeft();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        SharedPointer<CView> child = *it;
        // The first child under the point that uses the wheel ends the search, so children lower
        // in the stack never see it.
        if (child->isVisible() && child->getMouseEnabled() && child->hitTest(local, buttons) &&
            child->onWheel(local, axis, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::attached(CView* parent)
{
    if (!CView::attached(parent))
        return false;
    // Children may add or remove siblings while attaching (a page switch builds its page).
    const auto snapshot = children;
    for (const auto& child : snapshot)
    {
        if (isChild(child.get()))
            child->attached(this);
    }
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // Capture and hover end before the children leave, so no event reaches a detached child.
    mouseDownView = nullptr;
    mouseOverView = nullptr;
    const auto snapshot = children;
    for (const auto& child : snapshot)
        child->removed(this);
    return CView::removed(parent);
}

} // namespace VSTGUI
