// The resources the module carries for its editor (the UI description, which holds the images), made known to
// the toolkit's lookup of resources by name. Safe to call more than once; GUI thread.
#pragma once

namespace Steinberg::Vst::Tessel
{

void registerEmbeddedResources();

} // namespace Steinberg::Vst::Tessel
