// A view holding child views in drawing order (later children lie on top), with an optional
// background colour or bitmap. The container owns one reference to each child.
#pragma once

#include "cview.h"

#include <vector>

namespace VSTGUI
{

class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    CViewContainer(const CViewContainer&) = delete;
    CViewContainer& operator=(const CViewContainer&) = delete;
    ~CViewContainer() noexcept override;

    // Takes over the caller's reference: a new view (count 1) belongs to the container afterwards.
    virtual bool addView(CView* view);
    // Removes the view; `withForget` drops the container's reference.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const noexcept;
    int32_t getNbViews() const noexcept { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const noexcept;
    // The topmost visible child under `where` (container coordinates), or null.
    CView* getViewAt(const CPoint& where) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const noexcept { return backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

    // Calls `visit` for every descendant, depth first, in drawing order.
    template <class Visitor>
    void forEachDescendant(Visitor&& visit) const
    {
        for (const auto& child : children)
        {
            visit(child.get());
            if (auto* container = dynamic_cast<CViewContainer*>(child.get()))
                container->forEachDescendant(visit);
        }
    }

protected:
    // Draws the background colour and bitmap into `rect` (parent coordinates).
    void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    // Draws the children that overlap `localUpdate` (container coordinates, the context's current space).
    void drawChildren(CDrawContext* context, const CRect& localUpdate);

private:
    std::vector<SharedPointer<CView>> children;
    SharedPointer<CView> mouseDownView;
    SharedPointer<CView> mouseOverView;
    CColor backgroundColor{kBlackCColor};
};

} // namespace VSTGUI
