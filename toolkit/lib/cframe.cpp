/*
 * Runs the root of a view tree. It opens and closes the platform window and turns platform
 * callbacks given in window pixels into frame coordinates through the inverse of the zoom
 * transform. Each event then goes to the observers or hooks, then the modal view, then the focus
 * view or the container. Painting runs platformDrawRect → drawRect: it clips in window pixels,
 * paints the background unzoomed, then pushes the transform to draw the children and the focus
 * ring. idle turns dirty views into invalid regions before the platform redraws them. focusView is
 * a plain pointer that onViewRemoved and close clear.
 */
#include "cframe.h"

#include "platform/iplatformfactory.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

CFrame::CFrame(const CRect& frameSize, VSTGUIEditorInterface* editorInterface)
    : CViewContainer(frameSize), editor(editorInterface)
{
    // The frame is the root: it counts as attached so that added views attach at once.
    CView::attached(nullptr);
    parentFrame = this;
}

CFrame::~CFrame() noexcept
{
    // Tears down the children and the platform window before the container base is destroyed,
    // whether or not the owner closed the frame first.
    close();
}

bool CFrame::open(void* parent, PlatformType type, IPlatformFrameConfig* config)
{
    return open(parent, platformTypeName(type), config);
}

bool CFrame::open(void* parent, const char* typeName, IPlatformFrameConfig* config)
{
    // A frame opens once: a second open while a window exists fails and leaves it alone, as does a
    // null type name.
    if (platformFrame || !typeName)
        return false;
    platformFrame = createPlatformFrame(typeName, this, size, parent, config);
    if (!platformFrame)
        return false;
    // Only a FrameConfig carries a run loop; any other config, or none, skips this, and close
    // removes the frame's run loop again.
    if (auto* frameConfig = dynamic_cast<FrameConfig*>(config))
        addFrameRunLoop(this, frameConfig->runLoop);
    // The new window has nothing drawn yet, so the whole frame is queued for painting.
    invalid();
    return true;
}

void CFrame::close()
{
    // Guards against close being re-entered while it is tearing the tree down.
    if (closing)
        return;
    closing = true;
    // These are cleared before the views go, so no event routed during removal reaches a leaving
    // view through them.
    focusView = nullptr;
    modalView = nullptr;
    modalMouseDown = nullptr;
    removeAll(true);
    removeFrameRunLoop(this);
    // Destroying the window ends its callbacks, and isOpen turns false, so open can create a new
    // window later.
    platformFrame.reset();
    closing = false;
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    // The origin is reset to (0, 0), because the frame's size is only a width and height in window
    // pixels.
    setViewSize(CRect(0, 0, width, height));
    return true;
}

void CFrame::setViewSize(const CRect& newSize, bool invalidate)
{
    size = newSize;
    // Before open there is no window; the size is kept and reaches the platform when open passes
    // it to createPlatformFrame.
    if (platformFrame)
        platformFrame->setSize(newSize);
    if (invalidate)
        invalid();
}

void CFrame::setTransform(const CGraphicsTransform& newTransform)
{
    // An equal transform changes nothing, so no full redraw is queued.
    if (newTransform == transform)
        return;
    transform = newTransform;
    invalid();
}

void CFrame::invalid()
{
    // The frame marks itself clean and queues its whole window rectangle. No transform applies,
    // since the frame's size is already in window pixels.
    setDirty(false);
    if (platformFrame)
        platformFrame->invalidRect(CRect(0, 0, size.getWidth(), size.getHeight()));
}

void CFrame::invalidFrameRect(const CRect& rect)
{
    if (!platformFrame || rect.isEmpty())
        return;
    // Frame coordinates become window pixels, widened to whole pixels. At zoom 1.5, (10.5, 3, 20,
    // 7) maps to (15.75, 4.5, 30, 10.5) and is queued as (15, 4, 30, 11).
    CRect windowRect = transform.transform(rect);
    // Scaled edges fall between pixels; cover the pixels they touch.
    windowRect = CRect(std::floor(windowRect.left), std::floor(windowRect.top), std::ceil(windowRect.right),
                       std::ceil(windowRect.bottom));
    platformFrame->invalidRect(windowRect);
}

void CFrame::invalidateDirtyViews(CView* view)
{
    // Invisible subtrees are skipped, dirty or not.
    if (!view->isVisible())
        return;
    // The frame itself is excluded, so its own flag does not re-queue the whole window. Once a
    // dirty view is invalidated, its subtree is not walked.
    if (view != this && view->isDirty())
    {
        view->invalid();
        return;
    }
    if (auto* container = dynamic_cast<CViewContainer*>(view))
    {
        for (int32_t i = 0; i < container->getNbViews(); ++i)
            invalidateDirtyViews(container->getView(i));
    }
}

void CFrame::idle()
{
    SharedPointer<CFrame> keepAlive(this);
    invalidateDirtyViews(this);
    if (platformFrame)
        platformFrame->redrawInvalidRegions();
}

void CFrame::setFocusView(CView* view)
{
    // Setting the same view again does nothing: no looseFocus/takeFocus pair runs.
    if (view == focusView)
        return;
    // The new view is stored before the old one hears looseFocus, so the old view's handler
    // already sees the new focus.
    CView* old = focusView;
    focusView = view;
    if (old)
    {
        old->looseFocus();
        old->invalid();
    }
    if (focusView)
    {
        focusView->takeFocus();
        focusView->invalid();
    }
    // The window asks for keyboard input only while some view has focus.
    if (platformFrame)
        platformFrame->setKeyboardFocus(focusView != nullptr);
}

bool CFrame::setModalView(CView* view)
{
    // Only one modal view at a time: a second one is refused while another is set, and passing
    // null removes the current one.
    if (view && modalView)
        return false;
    if (modalView)
    {
        CView* old = modalView;
        // The fields are cleared before removeView, so onViewRemoved no longer finds the leaving
        // view as modal.
        modalView = nullptr;
        modalMouseDown = nullptr;
        removeView(old, true);
    }
    if (view)
    {
        addView(view);
        modalView = view;
    }
    return true;
}

void CFrame::enableTooltips(bool state, uint32_t delayMs) noexcept
{
    tooltips = state;
    tooltipDelayMs = delayMs;
}

void CFrame::registerMouseObserver(IMouseObserver* observer)
{
    // Null and duplicates are ignored, so each observer is called at most once per event;
    // unregistering removes every entry equal to it.
    if (observer && std::ranges::find(mouseObservers, observer) == mouseObservers.end())
        mouseObservers.push_back(observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer)
{
    std::erase(mouseObservers, observer);
}

void CFrame::registerViewAddedRemovedObserver(IViewAddedRemovedObserver* observer)
{
    if (observer && std::ranges::find(viewObservers, observer) == viewObservers.end())
        viewObservers.push_back(observer);
}

void CFrame::unregisterViewAddedRemovedObserver(IViewAddedRemovedObserver* observer)
{
    std::erase(viewObservers, observer);
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook)
{
    if (hook && std::ranges::find(keyboardHooks, hook) == keyboardHooks.end())
        keyboardHooks.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook)
{
    std::erase(keyboardHooks, hook);
}

void CFrame::onViewAdded(CView* view)
{
    // Observers are called on a copy of the list, so one that registers or unregisters during the
    // call cannot disturb the loop. The other handlers copy their lists for the same reason.
    const auto observers = viewObservers;
    for (auto* observer : observers)
        observer->onViewAdded(this, view);
}

void CFrame::onViewRemoved(CView* view)
{
    // A leaving view must drop out of the pointers that event routing uses, or later events would
    // reach a view no longer in the tree.
    if (view == focusView)
        focusView = nullptr;
    if (view == modalMouseDown)
        modalMouseDown = nullptr;
    if (view == modalView)
        modalView = nullptr;
    const auto observers = viewObservers;
    for (auto* observer : observers)
        observer->onViewRemoved(this, view);
}

void CFrame::drawFocusRing(CDrawContext* context)
{
    if (!focusDrawing || !focusView || !focusView->isAttached())
        return;
    // The view's origin is carried into frame coordinates while its size is kept unscaled; the
    // zoom pushed in drawRect scales the ring.
    CPoint topLeft = focusView->getViewSize().getTopLeft();
    focusView->localToFrame(topLeft);
    CRect ring(topLeft, focusView->getViewSize().getSize());
    ring.extend(focusWidth, focusWidth);
    context->setFrameColor(focusColor);
    context->setLineWidth(focusWidth);
    // The draw context lays a frame inside its rectangle, so the ring, widened by focusWidth
    // first, sits around the view's edge rather than on it.
    context->drawRect(ring, kDrawStroked);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // The update rect arrives in window pixels. Bounding it by the frame's window rectangle ends
    // the call early when the damage lies outside the frame.
    const CRect whole(0, 0, size.getWidth(), size.getHeight());
    CRect clip = updateRect;
    clip.bound(whole);
    if (clip.isEmpty())
        return;
    context->setClipRect(clip);
    // The background is drawn before the zoom is pushed, so it fills the window unscaled.
    if (!getTransparency())
        drawBackgroundRect(context, whole);
    {
        CDrawContext::Transform zoom(*context, transform);
        // The clip is mapped back into frame coordinates, so children are tested against the
        // damaged area in their own units.
        CRect local = transform.inverse().transform(clip);
        drawChildren(context, local);
        drawFocusRing(context);
    }
    setDirty(false);
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& updateRect)
{
    SharedPointer<CFrame> keepAlive(this);
    // The whole state is saved around the draw, so the clip, colours and transform set during it
    // do not carry into the platform's next use of the context.
    context->saveGlobalState();
    drawRect(context, updateRect);
    context->restoreGlobalState();
}

CPoint CFrame::toFrame(CPoint windowPoint) const noexcept
{
    // Under a zoom of 2, the window point (30, 40) becomes the frame point (15, 20).
    return transform.inverse().transform(windowPoint);
}

CPoint CFrame::toParent(CPoint framePoint) const noexcept
{
    // The container's handlers take their own origin off; the frame draws its children at (0, 0) whatever
    // its size's origin, so its points are put into that origin's system first.
    return framePoint + size.getTopLeft();
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint windowPoint, CButtonState buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    CPoint where = toFrame(windowPoint);
    const auto observers = mouseObservers;
    for (auto* observer : observers)
    {
        const auto result = observer->onMouseDown(this, where, buttons);
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
            return result;
    }
    if (modalView)
    {
        SharedPointer<CView> modal = modalView;
        CPoint p = where;
        // The modal view gets the frame point as is, without toParent's offset.
        const auto result = modal->onMouseDown(p, buttons);
        // The press is remembered only when it was handled and the handler did not replace the
        // modal view.
        if (result == kMouseEventHandled && modalView == modal)
            modalMouseDown = modal;
        return result;
    }
    // A press outside the focus view clears focus before the press is routed to the views.
    if (focusView && focusView->isAttached())
    {
        CPoint local = where;
        focusView->frameToLocal(local);
        if (!focusView->getViewSize().pointInside(local))
            setFocusView(nullptr);
    }
    CPoint inParent = toParent(where);
    return CViewContainer::onMouseDown(inParent, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint windowPoint, CButtonState buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    CPoint where = toFrame(windowPoint);
    const auto observers = mouseObservers;
    for (auto* observer : observers)
    {
        const auto result = observer->onMouseMoved(this, where, buttons);
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
            return result;
    }
    if (modalView)
    {
        SharedPointer<CView> modal = modalView;
        return modal->onMouseMoved(where, buttons);
    }
    CPoint inParent = toParent(where);
    return CViewContainer::onMouseMoved(inParent, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint windowPoint, CButtonState buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    CPoint where = toFrame(windowPoint);
    // Mouse observers are not asked on release: it goes straight to the modal view or to the
    // container.
    if (modalView)
    {
        SharedPointer<CView> modal = modalView;
        return modal->onMouseUp(where, buttons);
    }
    CPoint inParent = toParent(where);
    return CViewContainer::onMouseUp(inParent, buttons);
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint windowPoint, CButtonState buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    CPoint where = toFrame(windowPoint);
    CPoint inParent = toParent(where);
    return CViewContainer::onMouseExited(inParent, buttons);
}

bool CFrame::platformOnMouseWheel(CPoint windowPoint, CMouseWheelAxis axis, float distance,
                                  CButtonState buttons)
{
    SharedPointer<CFrame> keepAlive(this);
    const CPoint where = toFrame(windowPoint);
    if (modalView)
        return modalView->onWheel(where, axis, distance, buttons);
    CPoint inParent = toParent(where);
    return CViewContainer::onWheel(inParent, axis, distance, buttons);
}

bool CFrame::platformOnKeyDown(const VstKeyCode& key)
{
    SharedPointer<CFrame> keepAlive(this);
    const auto hooks = keyboardHooks;
    for (auto* hook : hooks)
    {
        // -1 means the hook did not use the key; any other answer ends the key there.
        if (hook->onKeyDown(key, this) != -1)
            return true;
    }
    VstKeyCode code = key;
    // The modal view takes keys before the focus view; the shared pointer keeps the view alive
    // through its own handler.
    if (modalView)
        return SharedPointer<CView>(modalView)->onKeyDown(code) != -1;
    if (focusView)
        return SharedPointer<CView>(focusView)->onKeyDown(code) != -1;
    return false;
}

bool CFrame::platformOnKeyUp(const VstKeyCode& key)
{
    SharedPointer<CFrame> keepAlive(this);
    const auto hooks = keyboardHooks;
    for (auto* hook : hooks)
    {
        if (hook->onKeyUp(key, this) != -1)
            return true;
    }
    VstKeyCode code = key;
    if (modalView)
        return SharedPointer<CView>(modalView)->onKeyUp(code) != -1;
    if (focusView)
        return SharedPointer<CView>(focusView)->onKeyUp(code) != -1;
    return false;
}

void CFrame::platformOnFocusChanged(bool hasFocus)
{
    // When the window loses keyboard focus, the focus view loses it too; regaining it restores
    // nothing.
    if (!hasFocus)
        setFocusView(nullptr);
}

} // namespace VSTGUI
