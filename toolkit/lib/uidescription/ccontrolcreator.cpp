#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

// The builder gives a control its listener and tag from control-tag once every class of the chain
// has applied its attributes: the listener loads the control's value, which needs the range and
// whatever else the class sets up.
constexpr std::array kNames{kAttrMinValue, kAttrMaxValue, kAttrDefaultValue, kAttrWheelIncValue,
                            kAttrControlTag};

// The value model every control shares; a node does not make a bare control.
class ControlCreator : public TypedViewCreator<CControl>
{
public:
    const char* getViewName() const noexcept override { return kCControl; }
    const char* getBaseViewName() const noexcept override { return kCView; }
    CView* create(const UIAttributes&, const IUIDescription*) const override { return nullptr; }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CControl& control, const UIAttributes& attributes, const IUIDescription*) const override
    {
        float value = 0;
        if (readFloat(attributes, kAttrMinValue, value))
            control.setMin(value);
        if (readFloat(attributes, kAttrMaxValue, value))
            control.setMax(value);
        if (readFloat(attributes, kAttrDefaultValue, value))
            control.setDefaultValue(value);
        if (readFloat(attributes, kAttrWheelIncValue, value))
            control.setWheelInc(value);
    }
};

} // namespace

const IViewCreator& controlCreator() noexcept
{
    static const ControlCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
