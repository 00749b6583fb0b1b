/*
 * Keeps a name-to-bytes registry of resources and a cache of images decoded from them, both keyed
 * by the lower-cased name. Registering or unregistering under a name drops that name's cached
 * image when the bytes change, and decoding is redone whenever the bytes or the platform factory
 * differ from those the cached image came from.
 */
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
    // Each char goes through unsigned char, since std::tolower needs a non-negative value for
    // bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::map<std::string, std::span<const std::uint8_t>>& resources()
{
    // A function-local static, built on first use whatever the order in which other statics start
    // up.
    static std::map<std::string, std::span<const std::uint8_t>> table;
    return table;
}

// An image decoded from a resource, with what it was decoded from and by.
struct DecodedImage
{
    const std::uint8_t* bytes{nullptr};
    std::size_t size{0};
    const IPlatformFactory* factory{nullptr};
    SharedPointer<IPlatformBitmap> image;
};

// By lower-case resource name. Destroyed with the module's other statics when it is unloaded.
std::map<std::string, DecodedImage>& decodedImages()
{
    static std::map<std::string, DecodedImage> table;
    return table;
}

} // namespace

void registerResource(const std::string& name, std::span<const std::uint8_t> bytes)
{
    auto& registered = resources()[lowerCase(name)];
    // Registering the same span again keeps the decoded image; a different pointer or length drops
    // it.
    if (registered.data() != bytes.data() || registered.size() != bytes.size())
        decodedImages().erase(lowerCase(name));
    registered = bytes;
}

void unregisterResource(const std::string& name)
{
    resources().erase(lowerCase(name));
    decodedImages().erase(lowerCase(name));
}

std::span<const std::uint8_t> findResource(const std::string& name) noexcept
{
    try
    {
        if (const auto it = resources().find(lowerCase(name)); it != resources().end())
            return it->second;
        const auto* factory = getPlatformFactory();
        // The platform gets the name as given, not lower-cased.
        return factory ? factory->findResource(name) : std::span<const std::uint8_t>{};
    }
    catch (...)
    {
        // Any exception during lookup yields an empty span, keeping the function noexcept.
        return {};
    }
}

SharedPointer<IPlatformBitmap> decodedResourceImage(const std::string& name)
{
    const auto bytes = findResource(name);
    const auto* factory = getPlatformFactory();
    if (bytes.empty() || !factory)
        return nullptr;
    // A new entry has a null factory, which never equals the non-null factory, so the first
    // request always decodes.
    auto& decoded = decodedImages()[lowerCase(name)];
    if (decoded.bytes != bytes.data() || decoded.size != bytes.size() || decoded.factory != factory)
        decoded = {bytes.data(), bytes.size(), factory,
                   factory->createBitmapFromPNG(bytes.data(), bytes.size())};
    return decoded.image;
}

} // namespace VSTGUI
