#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <string>
#include <string_view>
#include <vector>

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

// A "NAME=VALUE@SECONDS,VALUE@SECONDS,..." automation as the command line takes it: the key and each value
// as in an assignment, each value with its time.
struct ParameterAutomation
{
    struct Point
    {
        std::string value;
        double seconds = 0.0;
    };
    std::string key;
    std::vector<Point> points;
};

// Splits the key off at the first '=', the points at ',' and each point at its last '@'. Throws HostError
// without a key or a point, for a point without a value or a time, and for a time that is negative or earlier
// than the one before it (two points at the same time are a jump).
ParameterAutomation parseAutomation(std::string_view text);

struct AutomationPoint
{
    double seconds = 0.0;
    Steinberg::Vst::ParamValue normalized = 0.0;
};

struct ResolvedAutomation
{
    Steinberg::Vst::ParamID id = 0;
    std::vector<AutomationPoint> points; // in time order
};

// Resolves the key and every value as resolveAssignment does; throws HostError where it does.
ResolvedAutomation resolveAutomation(const Plugin& plugin, const ParameterAutomation& automation);

} // namespace vst3host
