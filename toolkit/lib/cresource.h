// Resources embedded in the module (the UI description, images), registered by name at start-up and
// looked up by name ignoring case, as a platform's named resources are. A name the registry does not
// know is asked of the platform factory (platform/iplatformfactory.h), which answers from the
// resources the platform keeps (Windows: the module's). GUI thread only.
#pragma once

#include "platform/iplatformbitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace VSTGUI
{

// The bytes must outlive every lookup (they are normally static data compiled into the module).
// Registering other bytes under a name, or unregistering it, forgets the image decoded from it.
void registerResource(const std::string& name, std::span<const std::uint8_t> bytes);
void unregisterResource(const std::string& name);
// An empty span when neither the registry nor the platform has a resource of this name.
std::span<const std::uint8_t> findResource(const std::string& name) noexcept;

// The image the platform factory decodes from the PNG resource `name`, decoded the first time it is asked
// for and kept, for every bitmap of that resource, until the module is unloaded: an editor opened again
// draws from the pixels the first one decoded. Null when there is no such resource or the platform cannot
// decode it (asked again only once the resource or the platform factory changes).
SharedPointer<IPlatformBitmap> decodedResourceImage(const std::string& name);

} // namespace VSTGUI
