/*
 * Builds plain views and applies the base view attributes: position and size, transparency, mouse
 * handling, visibility, focus, opacity, background bitmap and tooltip. Each is applied only when
 * present and readable, so a node that gives none leaves the view's own defaults.
 */
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrOrigin,     kAttrSize,    kAttrTransparent, kAttrMouseEnabled, kAttrVisible,
                            kAttrWantsFocus, kAttrOpacity, kAttrBitmap,      kAttrTooltip};

class ViewCreator : public TypedViewCreator<CView>
{
public:
    const char* getViewName() const noexcept override { return kCView; }
    const char* getBaseViewName() const noexcept override { return nullptr; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CView(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CView& view, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        // Starts from the current rect, so an origin alone moves the view at its size and a size
        // alone resizes it in place. For example, size "100, 20" on a view at (10, 10) gives the
        // rect from (10, 10) to (110, 30).
        CRect rect = view.getViewSize();
        CPoint point;
        if (readPoint(attributes, kAttrOrigin, point))
            rect.moveTo(point);
        if (readPoint(attributes, kAttrSize, point))
            rect.setSize(point);
        // Runs even when neither attribute was given, setting the unchanged rect once with false
        // as the second argument.
        view.setViewSize(rect, false);
        bool flag = false;
        if (attributes.getBooleanAttribute(kAttrTransparent, flag))
            view.setTransparency(flag);
        if (attributes.getBooleanAttribute(kAttrMouseEnabled, flag))
            view.setMouseEnabled(flag);
        if (attributes.getBooleanAttribute(kAttrVisible, flag))
            view.setVisible(flag);
        if (attributes.getBooleanAttribute(kAttrWantsFocus, flag))
            view.setWantsFocus(flag);
        float opacity = 0;
        if (readFloat(attributes, kAttrOpacity, opacity))
            view.setAlphaValue(opacity);
        // Presence alone decides, so a bitmap attribute still replaces any existing background
        // with whatever readBitmap answers for its text.
        if (attributes.hasAttribute(kAttrBitmap))
            view.setBackground(readBitmap(attributes, kAttrBitmap, description));
        if (const auto* tooltip = attributes.getAttributeValue(kAttrTooltip))
            view.setTooltipText(*tooltip);
    }
};

} // namespace

const IViewCreator& viewCreator() noexcept
{
    static const ViewCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
