#pragma once

#include "module.h"

#include <string>

namespace vst3host
{

// The module's description as a VST 3 bundle carries it in Contents/Resources/moduleinfo.json, read by hosts
// (SDK 3.7.5 and later) to list the module's classes without loading it: the module's name (the bundle's
// name), its version (the first class's), the factory information and every class, from the loaded
// module's own factory. Plain JSON, which is also the JSON5 those hosts read; class ids are the 32 hex
// digits of FUID::toString, the same on every platform.
std::string moduleInfoJson(const Module& module, const std::string& moduleName);

} // namespace vst3host
