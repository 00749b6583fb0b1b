#include "cresource.h"

#include "platform/iplatformfactory.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace VSTGUI
{
namespace
{

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::map<std::string, std::span<const std::uint8_t>>& resources()
{
    static std::map<std::string, std::span<const std::uint8_t>> table;
    return table;
}

} // namespace

void registerResource(const std::string& name, std::span<const std::uint8_t> bytes)
{
    resources()[lowerCase(name)] = bytes;
}

void unregisterResource(const std::string& name)
{
    resources().erase(lowerCase(name));
}

std::span<const std::uint8_t> findResource(const std::string& name) noexcept
{
    try
    {
        if (const auto it = resources().find(lowerCase(name)); it != resources().end())
            return it->second;
        const auto* factory = getPlatformFactory();
        return factory ? factory->findResource(name) : std::span<const std::uint8_t>{};
    }
    catch (...)
    {
        return {};
    }
}

} // namespace VSTGUI
