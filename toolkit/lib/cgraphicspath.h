// A drawing path built from lines, rectangles, rounded rectangles, ellipses and arcs, kept as a
// list of elements so that any draw context back end can replay it.
#pragma once

#include "crect.h"
#include "vstguibase.h"

#include <vector>

namespace VSTGUI
{

class CGraphicsPath : public CBaseObject
{
public:
    struct Element
    {
        enum class Kind
        {
            kBeginSubpath,
            kLine,
            kRect,
            kRoundRect,
            kEllipse,
            kArc,
            kClose
        };
        Kind kind;
        CRect rect{};         // kRect, kRoundRect, kEllipse, kArc
        CPoint point{};       // kBeginSubpath, kLine
        double radius{0.};    // kRoundRect
        double startDeg{0.};  // kArc, clockwise from 3 o'clock
        double endDeg{0.};    // kArc
        bool clockwise{true}; // kArc
    };

    void beginSubpath(const CPoint& p) { elements.push_back({Element::Kind::kBeginSubpath, {}, p}); }
    void addLine(const CPoint& to) { elements.push_back({Element::Kind::kLine, {}, to}); }
    void addRect(const CRect& r) { elements.push_back({Element::Kind::kRect, r}); }
    void addRoundRect(const CRect& r, double radius)
    {
        elements.push_back({Element::Kind::kRoundRect, r, {}, radius});
    }
    void addEllipse(const CRect& r) { elements.push_back({Element::Kind::kEllipse, r}); }
    void addArc(const CRect& r, double startDeg, double endDeg, bool clockwise)
    {
        elements.push_back({Element::Kind::kArc, r, {}, 0., startDeg, endDeg, clockwise});
    }
    void closeSubpath() { elements.push_back({Element::Kind::kClose}); }

    const std::vector<Element>& getElements() const noexcept { return elements; }
    bool isEmpty() const noexcept { return elements.empty(); }

private:
    std::vector<Element> elements;
};

} // namespace VSTGUI
