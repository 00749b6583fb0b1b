/*
 * Holds the shared attribute readers that view creators use. Resource readers look names up
 * through the description and give nothing without one. Numeric readers range-check before
 * writing, so a rejected value leaves the output as it was. applyMultiBitmapAttributes combines
 * two of them for the film-strip controls.
 */
#include "uiviewcreator.h"

#include "uidescription.h"

#include <cmath>
#include <limits>

namespace VSTGUI::UIViewCreator
{
namespace
{

bool withinCoordinates(double value) noexcept
{
    // kMaxCoordinate is 2^20, so 1048576 passes and 1048577 is refused.
    return std::abs(value) <= kMaxCoordinate;
}

} // namespace

bool readColor(const UIAttributes& attributes, const char* name, const IUIDescription* description,
               CColor& color)
{
    const auto* text = attributes.getAttributeValue(name);
    // Needs both the attribute and a description. A name the description does not resolve answers
    // false.
    return text && description && description->getColor(text->c_str(), color);
}

CBitmap* readBitmap(const UIAttributes& attributes, const char* name, const IUIDescription* description)
{
    const auto* text = attributes.getAttributeValue(name);
    // Null without the attribute or a description, otherwise whatever the description gives for
    // the name.
    return text && description ? description->getBitmap(text->c_str()) : nullptr;
}

CFontRef readFont(const UIAttributes& attributes, const char* name, const IUIDescription* description)
{
    const auto* text = attributes.getAttributeValue(name);
    return text && description ? description->getFont(text->c_str()) : nullptr;
}

CGradient* readGradient(const UIAttributes& attributes, const char* name, const IUIDescription* description)
{
    const auto* text = attributes.getAttributeValue(name);
    return text && description ? description->getGradient(text->c_str()) : nullptr;
}

bool readFloat(const UIAttributes& attributes, const char* name, float& value)
{
    double number = 0;
    // Magnitudes beyond the largest float are refused instead of becoming infinite on conversion.
    if (!attributes.getDoubleAttribute(name, number) ||
        std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(number);
    return true;
}

bool readPoint(const UIAttributes& attributes, const char* name, CPoint& point)
{
    CPoint read;
    // Both coordinates must pass before `point` is written, so a half-valid point changes nothing.
    if (!attributes.getPointAttribute(name, read) || !withinCoordinates(read.x) || !withinCoordinates(read.y))
        return false;
    point = read;
    return true;
}

bool readCoordinate(const UIAttributes& attributes, const char* name, CCoord& coordinate)
{
    double number = 0;
    if (!attributes.getDoubleAttribute(name, number) || !withinCoordinates(number))
        return false;
    coordinate = number;
    return true;
}

bool readAlignment(const UIAttributes& attributes, const char* name, CHoriTxtAlign fallback,
                   CHoriTxtAlign& align)
{
    const auto* text = attributes.getAttributeValue(name);
    if (!text)
        return false;
    // Compared exactly. An absent attribute answers false, while any present but unknown text
    // answers true with `fallback`.
    if (*text == kValueLeft)
        align = kLeftText;
    else if (*text == kValueRight)
        align = kRightText;
    else if (*text == kValueCenter)
        align = kCenterText;
    else
        align = fallback;
    return true;
}

void readStyleFlag(const UIAttributes& attributes, const char* name, int32_t bit, int32_t& style)
{
    bool on = false;
    if (attributes.getBooleanAttribute(name, on))
        style = on ? (style | bit) : (style & ~bit);
}

void applyMultiBitmapAttributes(IMultiBitmapControl& control, const UIAttributes& attributes)
{
    CCoord height = 0;
    // Each setter runs only when its own attribute parses, and the height is held to the
    // coordinate range.
    if (readCoordinate(attributes, kAttrHeightOfOneImage, height))
        control.setHeightOfOneImage(height);
    int32_t count = 0;
    if (attributes.getIntegerAttribute(kAttrSubPixmaps, count))
        control.setNumSubPixmaps(count);
}

} // namespace VSTGUI::UIViewCreator
