#include "vst3host/paramvalue.h"

#include "vst3host/error.h"
#include "vst3host/plugin.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace vst3host
{

using namespace Steinberg;

namespace
{

constexpr std::string_view kNormalizedPrefix = "norm:";

std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::optional<double> parseNumber(std::string_view text) noexcept
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

} // namespace

ParameterAssignment parseAssignment(std::string_view text)
{
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
        throw HostError("expected NAME=VALUE, got \"" + std::string(text) + "\"");
    const auto key = trimmed(text.substr(0, equals));
    const auto value = trimmed(text.substr(equals + 1));
    if (key.empty() || value.empty())
        throw HostError("expected NAME=VALUE, got \"" + std::string(text) + "\"");
    return {std::string(key), std::string(value)};
}

ResolvedAssignment resolveAssignment(const Plugin& plugin, const ParameterAssignment& assignment)
{
    const auto parameter = plugin.findParameter(assignment.key);
    if (!parameter)
        throw HostError("no parameter \"" + assignment.key + "\"");
    const std::string_view value = assignment.value;
    const auto clamped = [&](double normalized)
    {
        if (!std::isfinite(normalized))
            throw HostError("\"" + assignment.value + "\" is not a finite value");
        return ResolvedAssignment{parameter->id, std::clamp(normalized, 0.0, 1.0)};
    };

    if (value.starts_with(kNormalizedPrefix))
    {
        if (const auto normalized = parseNumber(value.substr(kNormalizedPrefix.size())))
            return clamped(*normalized);
        throw HostError("not a normalised value: \"" + assignment.value + "\"");
    }
    if (parameter->stepCount > 0)
    {
        for (int32 step = 0; step <= parameter->stepCount; ++step)
        {
            const double normalized = double(step) / double(parameter->stepCount);
            if (equalsIgnoringCase(trimmed(plugin.parameterText(parameter->id, normalized)), value))
                return clamped(normalized);
        }
    }
    if (const auto plain = parseNumber(value))
        return clamped(plugin.controller().plainParamToNormalized(parameter->id, *plain));

    // Last resort: the controller's own parser, which knows texts this host does not.
    const auto text = toUtf16(value);
    std::vector<Vst::TChar> buffer(text.begin(), text.end());
    buffer.push_back(0);
    Vst::ParamValue normalized = 0.0;
    if (plugin.controller().getParamValueByString(parameter->id, buffer.data(), normalized) == kResultOk)
        return clamped(normalized);
    throw HostError("\"" + assignment.value + "\" is not a value of " + parameter->title);
}

} // namespace vst3host
