// An affine transform x' = m11*x + m12*y + dx, y' = m21*x + m22*y + dy.
#pragma once

#include "crect.h"

namespace VSTGUI
{

// The default is the identity, which isInvariant compares against with exact floating-point
// equality.
struct CGraphicsTransform
{
    double m11{1.};
    double m12{0.};
    double m21{0.};
    double m22{1.};
    double dx{0.};
    double dy{0.};

    constexpr CGraphicsTransform() noexcept = default;
    constexpr CGraphicsTransform(double a11, double a12, double a21, double a22, double offsetX,
                                 double offsetY) noexcept
        : m11(a11), m12(a12), m21(a21), m22(a22), dx(offsetX), dy(offsetY)
    {
    }
    constexpr bool operator==(const CGraphicsTransform&) const noexcept = default;

    constexpr CGraphicsTransform& translate(double x, double y) noexcept
    {
        // Only the offset moves, so the shift applies after the existing mapping.
        dx += x;
        dy += y;
        return *this;
    }
    // Whole rows, offsets included, are multiplied, so the scale applies after the existing
    // mapping: translate(10, 0) then scale(2, 1) gives m11 = 2 and dx = 20, which maps x = 1 to
    // 22.
    constexpr CGraphicsTransform& scale(double sx, double sy) noexcept
    {
        m11 *= sx;
        m12 *= sx;
        dx *= sx;
        m21 *= sy;
        m22 *= sy;
        dy *= sy;
        return *this;
    }
    constexpr bool isInvariant() const noexcept { return *this == CGraphicsTransform{}; }

    constexpr CPoint transform(const CPoint& p) const noexcept
    {
        return {m11 * p.x + m12 * p.y + dx, m21 * p.x + m22 * p.y + dy};
    }
    constexpr CPoint& transform(CPoint& p) const noexcept
    {
        // The cast picks the by-value overload above; without it this overload would call itself.
        return p = transform(static_cast<const CPoint&>(p));
    }
    // Transforms the corners and answers their bounding box.
    constexpr CRect transform(const CRect& r) const noexcept
    {
        const CPoint a = transform(r.getTopLeft());
        const CPoint b = transform(r.getBottomRight());
        // The min and max reorder the corners, so a mirroring transform still gives left <= right:
        // scale(-1, 1) maps (0, 0, 10, 5) to (-10, 0, 0, 5).
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    constexpr CGraphicsTransform inverse() const noexcept
    {
        const double det = m11 * m22 - m12 * m21;
        // A singular matrix answers the identity, so callers cannot tell it apart from inverting
        // the identity.
        if (det == 0.)
            return {};
        const double i11 = m22 / det;
        const double i12 = -m12 / det;
        const double i21 = -m21 / det;
        const double i22 = m11 / det;
        // The new offset is minus the inverted linear part applied to (dx, dy), so the inverse of
        // translate(5, 3) has dx = -5 and dy = -3.
        return {i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy)};
    }
    // Answers this * t: t is applied first.
    constexpr CGraphicsTransform operator*(const CGraphicsTransform& t) const noexcept
    {
        // Each output row is this row times t's columns, and t's offset passes through this linear
        // part before dx and dy are added.
        return {m11 * t.m11 + m12 * t.m21, m11 * t.m12 + m12 * t.m22,    m21 * t.m11 + m22 * t.m21,
                m21 * t.m12 + m22 * t.m22, m11 * t.dx + m12 * t.dy + dx, m21 * t.dx + m22 * t.dy + dy};
    }
};

} // namespace VSTGUI
