// A point in view coordinates (pixels, y grows downward).
#pragma once

#include "vstguibase.h"

namespace VSTGUI
{

// Serves as a position, an offset and a size (CRect::getSize answers one); every operator works on
// x and y separately.
struct CPoint
{
    CCoord x{0.};
    CCoord y{0.};

    constexpr CPoint() noexcept = default;
    constexpr CPoint(CCoord xPos, CCoord yPos) noexcept : x(xPos), y(yPos) {}

    constexpr CPoint& operator+=(const CPoint& p) noexcept
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    constexpr CPoint& operator-=(const CPoint& p) noexcept
    {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    constexpr CPoint operator+(const CPoint& p) const noexcept { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-(const CPoint& p) const noexcept { return {x - p.x, y - p.y}; }
    constexpr CPoint operator-() const noexcept { return {-x, -y}; }
    // Compares both coordinates exactly, with no tolerance.
    constexpr bool operator==(const CPoint& p) const noexcept = default;

    // Returns the point itself, so that moves can be chained.
    constexpr CPoint& offset(CCoord dx, CCoord dy) noexcept
    {
        x += dx;
        y += dy;
        return *this;
    }
    constexpr CPoint& offset(const CPoint& p) noexcept { return *this += p; }
    // Moves by the negated point, undoing an offset by the same point.
    constexpr CPoint& offsetInverse(const CPoint& p) noexcept { return *this -= p; }
};

} // namespace VSTGUI
