/*
 * Builds XY pads at a zero rect and reads nothing from the node: the attribute list is empty and
 * applyTo does nothing.
 */
#include "../controls/cxypad.h"
#include "uiviewcreator.h"

namespace VSTGUI::UIViewCreator
{
namespace
{

// The pad adds no attributes to the control's.
class XYPadCreator : public TypedViewCreator<CXYPad>
{
public:
    const char* getViewName() const noexcept override { return kCXYPad; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CXYPad(CRect(0, 0, 0, 0));
    }
    // An empty span: this creator lists no attribute names of its own.
    std::span<const char* const> getAttributeNames() const noexcept override { return {}; }

protected:
    void applyTo(CXYPad&, const UIAttributes&, const IUIDescription*) const override {}
};

} // namespace

const IViewCreator& xyPadCreator() noexcept
{
    static const XYPadCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
