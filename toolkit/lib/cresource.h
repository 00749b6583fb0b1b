// Resources embedded in the module (the UI description, images), registered by name at start-up and
// looked up by name ignoring case, as a platform's named resources are. A name the registry does not
// know is asked of the platform factory (platform/iplatformfactory.h), which answers from the
// resources the platform keeps (Windows: the module's). GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace VSTGUI
{

// The bytes must outlive every lookup (they are normally static data compiled into the module).
void registerResource(const std::string& name, std::span<const std::uint8_t> bytes);
void unregisterResource(const std::string& name);
// An empty span when neither the registry nor the platform has a resource of this name.
std::span<const std::uint8_t> findResource(const std::string& name) noexcept;

} // namespace VSTGUI
