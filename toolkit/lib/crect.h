// An axis-aligned rectangle: left/top inclusive, right/bottom exclusive.
#pragma once

#include "cpoint.h"

#include <algorithm>

namespace VSTGUI
{

// Corners are stored as four coordinates, so a width or height comes from subtracting them and may
// be zero or negative.
struct CRect
{
    CCoord left{0.};
    CCoord top{0.};
    CCoord right{0.};
    CCoord bottom{0.};

    constexpr CRect() noexcept = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) noexcept : left(l), top(t), right(r), bottom(b) {}
    // Builds the rectangle from an origin and a width/height pair, not from two corners.
    constexpr CRect(const CPoint& origin, const CPoint& size) noexcept
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {
    }

    constexpr bool operator==(const CRect& r) const noexcept = default;

    constexpr CCoord getWidth() const noexcept { return right - left; }
    constexpr CCoord getHeight() const noexcept { return bottom - top; }
    // Both width and height setters keep the left and top edges and move the far ones.
    constexpr CRect& setWidth(CCoord w) noexcept
    {
        right = left + w;
        return *this;
    }
    constexpr CRect& setHeight(CCoord h) noexcept
    {
        bottom = top + h;
        return *this;
    }
    constexpr CPoint getTopLeft() const noexcept { return {left, top}; }
    constexpr CPoint getTopRight() const noexcept { return {right, top}; }
    constexpr CPoint getBottomLeft() const noexcept { return {left, bottom}; }
    constexpr CPoint getBottomRight() const noexcept { return {right, bottom}; }
    constexpr CPoint getSize() const noexcept { return {getWidth(), getHeight()}; }
    constexpr CPoint getCenter() const noexcept { return {left + getWidth() / 2., top + getHeight() / 2.}; }
    constexpr CRect& setTopLeft(const CPoint& p) noexcept
    {
        left = p.x;
        top = p.y;
        return *this;
    }
    constexpr CRect& setBottomRight(const CPoint& p) noexcept
    {
        right = p.x;
        bottom = p.y;
        return *this;
    }
    constexpr CRect& setSize(const CPoint& s) noexcept
    {
        right = left + s.x;
        bottom = top + s.y;
        return *this;
    }

    constexpr CRect& offset(CCoord dx, CCoord dy) noexcept
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr CRect& offset(const CPoint& p) noexcept { return offset(p.x, p.y); }
    constexpr CRect& offsetInverse(const CPoint& p) noexcept { return offset(-p.x, -p.y); }
    // Keeps the size and moves the top-left corner to `p`.
    constexpr CRect& moveTo(const CPoint& p) noexcept { return offset(p.x - left, p.y - top); }
    constexpr CRect& inset(CCoord dx, CCoord dy) noexcept
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // A positive amount grows the rectangle by that much on each side, as inset with the sign
    // flipped.
    constexpr CRect& extend(CCoord dx, CCoord dy) noexcept { return inset(-dx, -dy); }

    // A zero or negative width or height counts as empty.
    constexpr bool isEmpty() const noexcept { return right <= left || bottom <= top; }
    constexpr bool pointInside(const CPoint& p) const noexcept
    {
        // The right and bottom edges lie outside: in (0, 0, 10, 10) the point (10, 5) is not
        // inside.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const noexcept
    {
        // Rectangles that only touch are not overlapping: (0, 0, 10, 10) and (10, 0, 20, 10) fail
        // because 10 < 10 is false.
        return r.right > left && r.left < right && r.bottom > top && r.top < bottom;
    }
    // Clips to `r`, keeping right at least left and bottom at least top: (0, 0, 10, 10) clipped by
    // (20, 20, 30, 30) becomes the empty (20, 20, 20, 20) rather than inverted.
    constexpr CRect& bound(const CRect& r) noexcept
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    constexpr CRect& unite(const CRect& r) noexcept
    {
        // An empty rectangle adds nothing; an empty receiver takes `r` whole, so its stale corners
        // don't widen the union.
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }
};

} // namespace VSTGUI
