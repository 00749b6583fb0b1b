/*
 * Builds CAnimKnob nodes of a UI description. create makes an empty, zero-sized knob. applyTo
 * first sets the shared multi-bitmap attributes, then sets only the knob attributes that the node
 * carries, so any others keep the knob's own defaults. The base name CControl lets the control
 * creator handle value attributes and control-tag.
 */
#include "../controls/canimknob.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrHeightOfOneImage, kAttrSubPixmaps,    kAttrAngleStart,      kAttrAngleRange,
                            kAttrZoomFactor,       kAttrInverseBitmap, kAttrBackgroundOffset};

class AnimKnobCreator : public TypedViewCreator<CAnimKnob>
{
public:
    const char* getViewName() const noexcept override { return kCAnimKnob; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        // A zero rect with no listener or bitmap; the real size and bitmap come from attributes
        // applied later.
        return new CAnimKnob(CRect(0, 0, 0, 0), nullptr, -1, nullptr);
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CAnimKnob& knob, const UIAttributes& attributes, const IUIDescription*) const override
    {
        applyMultiBitmapAttributes(knob, attributes);
        // One variable serves all three float reads; a failed read skips its setter, so an absent
        // angle or zoom keeps the knob's current value.
        float value = 0;
        if (readFloat(attributes, kAttrAngleStart, value))
            knob.setStartAngle(value);
        if (readFloat(attributes, kAttrAngleRange, value))
            knob.setRangeAngle(value);
        if (readFloat(attributes, kAttrZoomFactor, value))
            knob.setZoomFactor(value);
        bool flag = false;
        if (attributes.getBooleanAttribute(kAttrInverseBitmap, flag))
            knob.setInverseBitmap(flag);
        // The offset reaches setBackOffset only when readPoint succeeds.
        CPoint offset;
        if (readPoint(attributes, kAttrBackgroundOffset, offset))
            knob.setBackOffset(offset);
    }
};

} // namespace

const IViewCreator& animKnobCreator() noexcept
{
    static const AnimKnobCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
