/*
 * Builds sliders from three node names. CSlider picks its class in create from the orientation
 * attribute. CHorizontalSlider and CVerticalSlider fix the class and add no attributes. Because
 * they name CSlider as their base, SliderCreator::applyTo still sets their handle, offsets, zoom
 * and reversal.
 */
#include "../controls/cslider.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrOrientation,  kAttrHandleBitmap, kAttrHandleOffset,
                            kAttrBitmapOffset, kAttrZoomFactor,   kAttrReverseOrientation};

// These are plain functions, so each one can be a template argument of OrientedSliderCreator and
// can also be called from SliderCreator::create.
CView* newHorizontalSlider()
{
    return new CHorizontalSlider(CRect(0, 0, 0, 0), nullptr, -1, 0, 0, nullptr, nullptr);
}

CView* newVerticalSlider()
{
    return new CVerticalSlider(CRect(0, 0, 0, 0), nullptr, -1, 0, 0, nullptr, nullptr);
}

// A CSlider node makes a vertical slider when its orientation says so, a horizontal one otherwise.
class SliderCreator : public TypedViewCreator<CSlider>
{
public:
    const char* getViewName() const noexcept override { return kCSlider; }
    const char* getBaseViewName() const noexcept override { return kCControl; }
    CView* create(const UIAttributes& attributes, const IUIDescription*) const override
    {
        // A missing orientation, or any value but the vertical keyword, gives a horizontal slider.
        const auto* orientation = attributes.getAttributeValue(kAttrOrientation);
        return orientation && *orientation == kValueVertical ? newVerticalSlider() : newHorizontalSlider();
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CSlider& slider, const UIAttributes& attributes,
                 const IUIDescription* description) const override
    {
        // The presence check means an absent attribute leaves the handle alone, while a present
        // one always reaches setHandle with whatever readBitmap returns.
        if (attributes.hasAttribute(kAttrHandleBitmap))
            slider.setHandle(readBitmap(attributes, kAttrHandleBitmap, description));
        // One point serves both offsets; each setter runs only when its own read succeeds.
        CPoint point;
        if (readPoint(attributes, kAttrHandleOffset, point))
            slider.setOffsetHandle(point);
        if (readPoint(attributes, kAttrBitmapOffset, point))
            slider.setOffset(point);
        float zoom = 0;
        // The zoom factor is passed on as read, with no range check here.
        if (readFloat(attributes, kAttrZoomFactor, zoom))
            slider.setZoomFactor(zoom);
        bool reverse = false;
        // Only a true value acts: a vertical slider gains kTop and a horizontal one gains kRight.
        // false leaves the style as it is, so a reversal set earlier is never cleared here.
        if (attributes.getBooleanAttribute(kAttrReverseOrientation, reverse) && reverse)
            slider.setStyle(slider.getStyle() | ((slider.getStyle() & kVertical) ? kTop : kRight));
    }
};

// The two orientations add nothing to the slider's attributes.
template <class Slider, const char* const& name, CView* (*make)()>
class OrientedSliderCreator : public TypedViewCreator<Slider>
{
public:
    const char* getViewName() const noexcept override { return name; }
    const char* getBaseViewName() const noexcept override { return kCSlider; }
    // The class comes from the template argument, so a CVerticalSlider node is vertical whatever
    // its orientation attribute says.
    CView* create(const UIAttributes&, const IUIDescription*) const override { return make(); }
    // No attributes of its own, so the builder only applies the base chain.
    std::span<const char* const> getAttributeNames() const noexcept override { return {}; }

protected:
    // Nothing to apply; CSlider's creator handles every slider attribute.
    void applyTo(Slider&, const UIAttributes&, const IUIDescription*) const override {}
};

} // namespace

const IViewCreator& sliderCreator() noexcept
{
    static const SliderCreator creator;
    return creator;
}

const IViewCreator& horizontalSliderCreator() noexcept
{
    static const OrientedSliderCreator<CHorizontalSlider, kCHorizontalSlider, newHorizontalSlider> creator;
    return creator;
}

const IViewCreator& verticalSliderCreator() noexcept
{
    static const OrientedSliderCreator<CVerticalSlider, kCVerticalSlider, newVerticalSlider> creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
