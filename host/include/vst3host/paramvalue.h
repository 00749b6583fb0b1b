#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <string>
#include <string_view>

namespace vst3host
{

class Plugin;

// A "NAME=VALUE" assignment as the command line takes it.
struct ParameterAssignment
{
    std::string key;   // decimal id or title
    std::string value; // a list entry, a plain number, or "norm:" followed by a normalised number
};

// Splits at the first '='; throws HostError without one or with an empty key or value.
ParameterAssignment parseAssignment(std::string_view text);

struct ResolvedAssignment
{
    Steinberg::Vst::ParamID id = 0;
    Steinberg::Vst::ParamValue normalized = 0.0;
};

// Finds the parameter (by id or title) and turns the value into a normalised one: "norm:X" is taken as is, an
// entry's display text (case-insensitive) selects that entry of a stepped parameter, and any other number is
// a plain value converted by the controller. The result is clamped to 0..1. Throws HostError for an unknown
// parameter or a value that is none of these.
ResolvedAssignment resolveAssignment(const Plugin& plugin, const ParameterAssignment& assignment);

} // namespace vst3host
