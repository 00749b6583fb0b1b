// A view creator makes the views of one class from the nodes of a UI description and applies the
// attributes that class adds to its base class. The factory (uiviewfactory.h) chains creators by
// their base class names, so a class gets its bases' attributes without knowing them.
#pragma once

#include "../cfont.h"
#include "../cgradient.h"
#include "../controls/ccontrol.h"
#include "../cview.h"
#include "uiattributes.h"
#include "uiviewcreatorattributes.h"

#include <span>

namespace VSTGUI
{

class IUIDescription;

class IViewCreator
{
public:
    virtual ~IViewCreator() noexcept = default;

    // The class name nodes give in "class".
    virtual const char* getViewName() const noexcept = 0;
    // The class whose attributes are applied before this one's; null for the root class.
    virtual const char* getBaseViewName() const noexcept = 0;
    // A new view (reference count 1) for the node, or null when the class is not made from nodes.
    virtual CView* create(const UIAttributes& attributes, const IUIDescription* description) const = 0;
    // Applies the attributes this class adds; false (and nothing applied) when the view is not of it.
    virtual bool apply(CView* view, const UIAttributes& attributes,
                       const IUIDescription* description) const = 0;
    // The attributes create and apply read, without the base classes' ones.
    virtual std::span<const char* const> getAttributeNames() const noexcept = 0;
    // Whether the builder adds a node's child nodes to views of this class (false when the view
    // builds its children itself).
    virtual bool buildsChildNodes() const noexcept { return true; }
};

namespace UIViewCreator
{

// Pixel coordinates and lengths a description may give (origin, size, offsets, frame heights).
// Larger ones are ignored: no layout comes near them, and every later conversion to whole pixels
// stays in range.
inline constexpr double kMaxCoordinate = 1 << 20;
// Digits after the decimal point a display shows at most; more read as this many.
inline constexpr uint32_t kMaxValuePrecision = 16;

// The typed readers answer false (null) and leave the output alone when the attribute is absent,
// its text is not of the type, or it names nothing the description knows.
bool readColor(const UIAttributes& attributes, const char* name, const IUIDescription* description,
               CColor& color);
CBitmap* readBitmap(const UIAttributes& attributes, const char* name, const IUIDescription* description);
CFontRef readFont(const UIAttributes& attributes, const char* name, const IUIDescription* description);
CGradient* readGradient(const UIAttributes& attributes, const char* name, const IUIDescription* description);
// A finite number that a float holds.
bool readFloat(const UIAttributes& attributes, const char* name, float& value);
// A point both of whose coordinates lie within ±kMaxCoordinate.
bool readPoint(const UIAttributes& attributes, const char* name, CPoint& point);
// A pixel coordinate or length within ±kMaxCoordinate.
bool readCoordinate(const UIAttributes& attributes, const char* name, CCoord& coordinate);
// "left", "center" or "right"; any other text reads as `fallback`.
bool readAlignment(const UIAttributes& attributes, const char* name, CHoriTxtAlign fallback,
                   CHoriTxtAlign& align);
// Sets or clears `bit` in `style` when the boolean attribute is present.
void readStyleFlag(const UIAttributes& attributes, const char* name, int32_t bit, int32_t& style);

// The film-strip attributes (height-of-one-image, sub-pixmaps) the knob and the on/off and kick
// buttons share.
void applyMultiBitmapAttributes(IMultiBitmapControl& control, const UIAttributes& attributes);

// The base of creators: apply casts once to View and hands it to applyTo.
template <class View>
class TypedViewCreator : public IViewCreator
{
public:
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription* description) const final
    {
        auto* typed = dynamic_cast<View*>(view);
        if (!typed)
            return false;
        applyTo(*typed, attributes, description);
        return true;
    }

protected:
    virtual void applyTo(View& view, const UIAttributes& attributes,
                         const IUIDescription* description) const = 0;
};

} // namespace UIViewCreator
} // namespace VSTGUI
