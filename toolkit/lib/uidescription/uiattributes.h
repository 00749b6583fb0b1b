// The attributes of one node of a UI description (name to text), with typed readers.
#pragma once

#include "../crect.h"
#include "../vstguibase.h"

#include <map>
#include <string>
#include <vector>

namespace VSTGUI
{

class UIAttributes
{
public:
    using Map = std::map<std::string, std::string>;

    UIAttributes() = default;
    explicit UIAttributes(Map values) : attributes(std::move(values)) {}

    bool hasAttribute(const std::string& name) const { return attributes.contains(name); }
    // Null when the attribute is absent.
    const std::string* getAttributeValue(const std::string& name) const;
    void setAttribute(const std::string& name, std::string value) { attributes[name] = std::move(value); }
    bool removeAttribute(const std::string& name) { return attributes.erase(name) > 0; }

    // Typed readers answer false (and leave the output alone) when the attribute is absent or
    // its text is not of that type. Numbers are finite: "nan", "inf" and overflowing texts are not.
    bool getIntegerAttribute(const std::string& name, int32_t& value) const;
    bool getDoubleAttribute(const std::string& name, double& value) const;
    bool getBooleanAttribute(const std::string& name, bool& value) const;
    // "x, y" with blanks allowed around the numbers.
    bool getPointAttribute(const std::string& name, CPoint& point) const;
    // Comma-separated texts.
    bool getStringArrayAttribute(const std::string& name, std::vector<std::string>& values) const;

    const Map& getAll() const noexcept { return attributes; }
    bool empty() const noexcept { return attributes.empty(); }

    static bool parseInteger(const std::string& text, int32_t& value);
    static bool parseDouble(const std::string& text, double& value);
    static bool parsePoint(const std::string& text, CPoint& point);

private:
    Map attributes;
};

} // namespace VSTGUI
