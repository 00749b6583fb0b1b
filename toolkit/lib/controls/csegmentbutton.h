// A row (or column) of named segments of which one is selected. The value maps the selected index
// onto min..max: index i of n segments is the normalised value i / (n - 1), and a normalised value selects
// its segment by entryOfNormalized.
#pragma once

#include "ccontrol.h"
#include "ctextlook.h"

#include <string>
#include <vector>

namespace VSTGUI
{

// Its font, colours, frame, gradients, alignment and text margin are the shared text look; the
// highlighted gradient and text colour mark the selected segment.
class CSegmentButton : public CTextLookControl
{
public:
    enum class Style
    {
        kHorizontal,
        kVertical
    };
    struct Segment
    {
        std::string name;
        CRect rect{};
    };

    CSegmentButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1);

    void addSegment(std::string name);
    void removeAllSegments();
    // Replaces the segments by the names of a comma-separated list.
    void setSegmentNames(const std::string& commaSeparatedNames);
    const std::vector<Segment>& getSegments() const noexcept { return segments; }
    int32_t getSelectedSegment() const noexcept;
    void setSelectedSegment(int32_t index);

    void setStyle(Style newStyle);
    Style getStyle() const noexcept { return style; }

    void setViewSize(const CRect& newSize, bool invalidate = true) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    // Each notch selects the neighbouring segment as a click on it does: wheel down the next one (right or
    // below), wheel up the previous one (takeWheelNotches); the ends hold. A burst of notches is one edit.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

private:
    int32_t segmentCount() const noexcept;
    void layoutSegments();
    bool selectByUser(int32_t index);

    std::vector<Segment> segments;
    Style style{Style::kHorizontal};
};

} // namespace VSTGUI
