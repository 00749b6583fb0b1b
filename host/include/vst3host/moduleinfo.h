#pragma once

#include "module.h"

#include <filesystem>
#include <string>

namespace vst3host
{

// The module's description as a VST 3 bundle carries it in Contents/Resources/moduleinfo.json, read by hosts
// (SDK 3.7.5 and later) to list the module's classes without loading it: the module's name (the bundle's
// name), its version (the first class's), the factory information and every class, from the loaded
// module's own factory. Plain JSON, which is also the JSON5 those hosts read; class ids are the 32 hex
// digits of FUID::toString, the same on every platform. A class's "Snapshots" are the pictures for hosts'
// plug-in browsers found in the bundle's Contents/Resources/Snapshots, named by the convention
// <class id>_snapshot.png (scale 1) and <class id>_snapshot_<scale>x.png, listed by scale with their paths
// inside the bundle.
std::string moduleInfoJson(const Module& module, const std::filesystem::path& bundle);

} // namespace vst3host
