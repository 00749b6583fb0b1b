// On Linux, the resources the module carries for its editor (the UI description and its images),
// made known to the toolkit's lookup of resources by name. (On Windows they are the module's own resources,
// which the Win32 platform answers lookups from.) Safe to call more than once; GUI thread.
#pragma once

namespace Steinberg::Vst::Tessel
{

void registerEmbeddedResources();

} // namespace Steinberg::Vst::Tessel
