/*
 * Builds CSegmentButton nodes. create makes an empty, zero-sized button. applyTo sets the
 * orientation, the segment names string and the text alignment, each only when its attribute is
 * present. Shared text-look attributes come from the CTextLookControl creator named as the base.
 */
#include "../controls/csegmentbutton.h"
#include "uiviewcreator.h"

#include <array>

namespace VSTGUI::UIViewCreator
{
namespace
{

constexpr std::array kNames{kAttrStyle, kAttrSegmentNames, kAttrTextAlignment};

class SegmentButtonCreator : public TypedViewCreator<CSegmentButton>
{
public:
    const char* getViewName() const noexcept override { return kCSegmentButton; }
    const char* getBaseViewName() const noexcept override { return kCTextLookControl; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CSegmentButton(CRect(0, 0, 0, 0));
    }
    std::span<const char* const> getAttributeNames() const noexcept override { return kNames; }

protected:
    void applyTo(CSegmentButton& button, const UIAttributes& attributes, const IUIDescription*) const override
    {
        // Any style value other than the vertical keyword, a misspelt one included, makes the
        // button horizontal.
        if (const auto* style = attributes.getAttributeValue(kAttrStyle))
            button.setStyle(*style == kValueVertical ? CSegmentButton::Style::kVertical
                                                     : CSegmentButton::Style::kHorizontal);
        // The names string goes to setSegmentNames unchanged; this creator does not split it.
        if (const auto* names = attributes.getAttributeValue(kAttrSegmentNames))
            button.setSegmentNames(*names);
        // Here the default passed to readAlignment is fixed at centre and does not come from the
        // button.
        CHoriTxtAlign align = kCenterText;
        if (readAlignment(attributes, kAttrTextAlignment, kCenterText, align))
            button.setTextAlignment(align);
    }
};

} // namespace

const IViewCreator& segmentButtonCreator() noexcept
{
    static const SegmentButtonCreator creator;
    return creator;
}

} // namespace VSTGUI::UIViewCreator
