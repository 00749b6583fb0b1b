/*
 * Implements attribute lookup and the text parsers. Each typed getter finds the raw text with
 * getAttributeValue, then hands it to a static parser that writes the output only on success.
 * Integers take decimal or 0x hex within int32 range, doubles must be finite, and both allow
 * blanks around the number but nothing else. Points are two doubles split at the first comma.
 */
#include "uiattributes.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace VSTGUI
{
namespace
{

// Lets numbers carry trailing blanks: "12 " parses but "12px" does not.
bool onlyBlanksFrom(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    return *p == '\0';
}

} // namespace

const std::string* UIAttributes::getAttributeValue(const std::string& name) const
{
    const auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

bool UIAttributes::parseInteger(const std::string& text, int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // Cleared so that an ERANGE from strtol on overflow is not confused with one left by an
    // earlier call.
    errno = 0;
    // Skips blanks and signs only to find the digits, so "-0x10" is read in base 16, giving -16.
    // Base 10 otherwise means "010" gives 10, not 8.
    const char* digits = begin;
    while (*digits == ' ' || *digits == '\t' || *digits == '-' || *digits == '+')
        ++digits;
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const long parsed = std::strtol(begin, &end, hex ? 16 : 10);
    // The range check matters where long is 64 bits: "3000000000" fits a long there but is refused
    // as an int32.
    if (end == begin || errno != 0 || !onlyBlanksFrom(end) || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool UIAttributes::parseDouble(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    // No digits leaves end at begin. "nan", "inf" and overflow to infinity all parse but fail
    // isfinite.
    if (end == begin || !onlyBlanksFrom(end) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool UIAttributes::parsePoint(const std::string& text, CPoint& point)
{
    // Splits at the first comma, so "10, 20" gives (10, 20). A second comma stays in the y text
    // and makes it unreadable, so "1,2,3" fails.
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    double x = 0;
    double y = 0;
    // The point is written only when both halves read.
    if (!parseDouble(text.substr(0, comma), x) || !parseDouble(text.substr(comma + 1), y))
        return false;
    point = CPoint(x, y);
    return true;
}

bool UIAttributes::getIntegerAttribute(const std::string& name, int32_t& value) const
{
    const auto* text = getAttributeValue(name);
    return text && parseInteger(*text, value);
}

bool UIAttributes::getDoubleAttribute(const std::string& name, double& value) const
{
    const auto* text = getAttributeValue(name);
    return text && parseDouble(*text, value);
}

bool UIAttributes::getBooleanAttribute(const std::string& name, bool& value) const
{
    const auto* text = getAttributeValue(name);
    if (!text)
        return false;
    // Only the exact lower-case texts count; "True", "1" or " true" are refused.
    if (*text == "true")
        value = true;
    else if (*text == "false")
        value = false;
    else
        return false;
    return true;
}

bool UIAttributes::getPointAttribute(const std::string& name, CPoint& point) const
{
    const auto* text = getAttributeValue(name);
    return text && parsePoint(*text, point);
}

bool UIAttributes::getStringArrayAttribute(const std::string& name, std::vector<std::string>& values) const
{
    const auto* text = getAttributeValue(name);
    if (!text)
        return false;
    // Cleared only when the attribute exists. Pieces keep their blanks, so "a, b" gives "a" and "
    // b". An empty text gives no items, and a trailing comma adds no empty item.
    values.clear();
    std::istringstream stream(*text);
    for (std::string item; std::getline(stream, item, ',');)
        values.push_back(item);
    return true;
}

} // namespace VSTGUI
