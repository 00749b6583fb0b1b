/*
 * Builds VU meters. create makes one at a zero rect with no bitmaps, and applyTo sets the off
 * bitmap, the LED count, the orientation and the decrease step from the node, each only when
 * present.
 */
#include "../controls/cvumeter.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrOffBitmap, kAttrNumLed, kAttrOrientation, kAttrDecreaseStepValue};

class VuMeterCreator : public TypedViewCreator<CVuMeter>
{
public:
    const char* getViewName() const noexcept override { return kCVuMeter; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CVuMeter(CRect(0, 0, 0, 0), nullptr, nullptr, 100);
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CVuMeter& meter, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        // Presence decides, so the off bitmap is replaced by whatever readBitmap answers, even
        // when the name cannot be resolved.
        if (attributes.hasAttribute(kAttrOffBitmap))
            meter.setOffBitmap(readBitmap(attributes, kAttrOffBitmap, description));
        int32_t count = 0;
        // Accepts decimal or 0x-prefixed hex within int32 range; anything else keeps the current
        // count.
        if (attributes.getIntegerAttribute(kAttrNumLed, count))
            meter.setNbLed(count);
        if (const auto* orientation = attributes.getAttributeValue(kAttrOrientation))
            meter.setStyle(*orientation == kValueHorizontal ? kHorizontal : kVertical);
        float step = 0;
        if (readFloat(attributes, kAttrDecreaseStepValue, step))
            meter.setDecreaseStepValue(step);
    }
};

} // namespace

const IViewCreator& vuMeterCreator() noexcept
{
    static const VuMeterCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
