// A linear colour gradient: colour stops at positions 0..1.
#pragma once

#include "ccolor.h"
#include "vstguibase.h"

#include <map>

namespace VSTGUI
{

// Stops live in a multimap keyed by position, so getColorStops yields them in ascending position,
// and two stops at the same position are both kept, in the order they were added.
class CGradient : public CBaseObject
{
public:
    using ColorStopMap = std::multimap<double, CColor>;

    CGradient() = default;
    explicit CGradient(ColorStopMap stops) : colorStops(std::move(stops)) {}
    // Answers a new heap object; the two starts may come in either order, because the map sorts
    // the stops.
    static CGradient* create(double color1Start, double color2Start, const CColor& color1,
                             const CColor& color2)
    {
        auto* g = new CGradient;
        g->addColorStop(color1Start, color1);
        g->addColorStop(color2Start, color2);
        return g;
    }

    void addColorStop(double start, const CColor& color) { colorStops.emplace(start, color); }
    const ColorStopMap& getColorStops() const noexcept { return colorStops; }

private:
    ColorStopMap colorStops;
};

} // namespace VSTGUI
