// The root of a view tree, living in a platform window (or an offscreen image).
//
// The frame's own size is in window pixels; its children are in frame coordinates, which the frame's
// transform (the editor's zoom) maps to window pixels. Mouse positions coming from the platform are
// mapped back with the inverse transform. GUI thread only.
#pragma once

#include "cgraphicstransform.h"
#include "cviewcontainer.h"
#include "platform/iplatformframe.h"

#include <memory>
#include <vector>

namespace VSTGUI
{

class CFrame;

enum CKnobMode
{
    kCircularMode = 0,
    kRelativCircularMode,
    kLinearMode
};

// The editor that owns a frame; knobs ask it for the drag mode.
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() noexcept = default;
    virtual int32_t getKnobMode() const { return kCircularMode; }
    CFrame* getFrame() const noexcept { return frame; }

protected:
    CFrame* frame{nullptr};
};

// Sees every mouse event before the views; a result other than kMouseEventNotHandled /
// kMouseEventNotImplemented from onMouseDown or onMouseMoved stops the event there.
class IMouseObserver
{
public:
    virtual ~IMouseObserver() noexcept = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    virtual CMouseEventResult onMouseMoved(CFrame* frame, const CPoint& where,
                                           const CButtonState& buttons) = 0;
    virtual CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where,
                                          const CButtonState& buttons) = 0;
};

// Told when a view joins the frame's tree and when it leaves it (each view of a removed subtree).
class IViewAddedRemovedObserver
{
public:
    virtual ~IViewAddedRemovedObserver() noexcept = default;
    virtual void onViewAdded(CFrame* frame, CView* view) = 0;
    virtual void onViewRemoved(CFrame* frame, CView* view) = 0;
};

// Sees every key before the focus view; answer 1 when the key was used, -1 otherwise.
class IKeyboardHook
{
public:
    virtual ~IKeyboardHook() noexcept = default;
    virtual int32_t onKeyDown(const VstKeyCode& code, CFrame* frame) = 0;
    virtual int32_t onKeyUp(const VstKeyCode& code, CFrame* frame) = 0;
};

class CFrame : public CViewContainer, public IPlatformFrameCallback
{
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() noexcept override;

    // Creates the platform window inside `parent`. Fails (false) when no platform of that type is
    // registered or it cannot make the window.
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative,
              IPlatformFrameConfig* config = nullptr);
    bool open(void* parent, const char* platformTypeName, IPlatformFrameConfig* config = nullptr);
    // Removes every view and closes the platform window; the frame keeps its references.
    void close();
    bool isOpen() const noexcept { return platformFrame != nullptr; }
    IPlatformFrame* getPlatformFrame() const noexcept { return platformFrame.get(); }

    VSTGUIEditorInterface* getEditor() const noexcept { return editor; }

    // Size in window pixels.
    bool setSize(CCoord width, CCoord height);
    void setViewSize(const CRect& newSize, bool invalidate = true) override;
    void setTransform(const CGraphicsTransform& transform);
    const CGraphicsTransform& getTransform() const noexcept { return transform; }

    // Redraws every view marked dirty.
    void idle();
    // Marks a region (frame coordinates) for redrawing.
    void invalidFrameRect(const CRect& rect);
    void invalid() override;

    // Focus and the focus ring.
    void setFocusView(CView* view);
    CView* getFocusView() const noexcept { return focusView; }
    void setFocusDrawingEnabled(bool state) noexcept { focusDrawing = state; }
    bool focusDrawingEnabled() const noexcept { return focusDrawing; }
    void setFocusColor(const CColor& color) noexcept { focusColor = color; }
    void setFocusWidth(CCoord width) noexcept { focusWidth = width; }

    // A modal view takes every mouse and key event until it is removed; it is added on top.
    bool setModalView(CView* view);
    CView* getModalView() const noexcept { return modalView; }

    void enableTooltips(bool state, uint32_t delayMs = 1000) noexcept;
    bool tooltipsEnabled() const noexcept { return tooltips; }
    uint32_t getTooltipDelay() const noexcept { return tooltipDelayMs; }

    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);
    void registerViewAddedRemovedObserver(IViewAddedRemovedObserver* observer);
    void unregisterViewAddedRemovedObserver(IViewAddedRemovedObserver* observer);
    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);

    // Called by views joining or leaving the tree.
    void onViewAdded(CView* view);
    void onViewRemoved(CView* view);

    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    // IPlatformFrameCallback: window pixels in, view coordinates out.
    void platformDrawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult platformOnMouseDown(CPoint where, CButtonState buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint where, CButtonState buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint where, CButtonState buttons) override;
    CMouseEventResult platformOnMouseExited(CPoint where, CButtonState buttons) override;
    bool platformOnMouseWheel(CPoint where, CMouseWheelAxis axis, float distance,
                              CButtonState buttons) override;
    bool platformOnKeyDown(const VstKeyCode& key) override;
    bool platformOnKeyUp(const VstKeyCode& key) override;
    void platformOnFocusChanged(bool hasFocus) override;

private:
    CPoint toFrame(CPoint windowPoint) const noexcept;
    CPoint toParent(CPoint framePoint) const noexcept;
    void invalidateDirtyViews(CView* view);
    void drawFocusRing(CDrawContext* context);

    VSTGUIEditorInterface* editor;
    std::unique_ptr<IPlatformFrame> platformFrame;
    CGraphicsTransform transform;
    std::vector<IMouseObserver*> mouseObservers;
    std::vector<IViewAddedRemovedObserver*> viewObservers;
    std::vector<IKeyboardHook*> keyboardHooks;
    CView* focusView{nullptr};
    SharedPointer<CView> modalView;
    SharedPointer<CView> modalMouseDown;
    CColor focusColor{100, 100, 255, 200};
    CCoord focusWidth{2.};
    uint32_t tooltipDelayMs{1000};
    bool focusDrawing{true};
    bool tooltips{false};
    bool closing{false};
};

} // namespace VSTGUI
