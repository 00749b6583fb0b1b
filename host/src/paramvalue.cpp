/*
 * Turns parameter texts into normalised values for a plugin. parseAssignment and parseAutomation
 * only split and check the text into key and raw value strings. The resolve functions then look
 * the key up in the plugin and convert each value, trying in turn a norm: prefix, the names of a
 * stepped parameter's steps, a plain number and the controller's own text parser. Failures at
 * either stage throw HostError, and the message quotes the offending text.
 */
#include "vst3host/paramvalue.h"

#include "vst3host/error.h"
#include "vst3host/plugin.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace vst3host
{

using namespace Steinberg;

namespace
{

constexpr std::string_view kNormalizedPrefix = "norm:";

// Casting to unsigned char keeps bytes above 127 valid arguments to isspace.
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
    // from_chars does not accept a leading '+', so one is dropped here: '+5' parses as 5, while
    // '++5' still fails.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects empty text, trailing characters such as the 's' of '1.5s', and the infinity or NaN
    // spellings that from_chars accepts.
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

// The key and the value of "KEY=VALUE", split at the first '=' and trimmed; throws HostError naming `form`
// when either is missing.
std::pair<std::string_view, std::string_view> splitAtEquals(std::string_view text, std::string_view form)
{
    const auto equals = text.find('=');
    // With no '=', the whole text becomes the key and the value stays empty, which throws; 'a=b=c'
    // gives key 'a' and value 'b=c'.
    const auto key = trimmed(text.substr(0, equals));
    const auto value =
        equals == std::string_view::npos ? std::string_view() : trimmed(text.substr(equals + 1));
    if (key.empty() || value.empty())
        throw HostError("expected " + std::string(form) + ", got \"" + std::string(text) + "\"");
    return {key, value};
}

} // namespace

ParameterAssignment parseAssignment(std::string_view text)
{
    const auto [key, value] = splitAtEquals(text, "NAME=VALUE");
    return {std::string(key), std::string(value)};
}

ParameterAutomation parseAutomation(std::string_view text)
{
    const auto [key, list] = splitAtEquals(text, "NAME=VALUE@SECONDS,VALUE@SECONDS,...");
    ParameterAutomation automation{std::string(key), {}};
    std::string_view rest = list;
    for (;;)
    {
        const auto comma = rest.find(',');
        const auto entry = rest.substr(0, comma);
        // The last '@' splits the value from the time, so a value text containing '@' keeps all
        // but the final one.
        const auto at = entry.rfind('@');
        const auto value = trimmed(entry.substr(0, at));
        const auto seconds = at == std::string_view::npos ? std::nullopt : parseNumber(entry.substr(at + 1));
        if (value.empty() || !seconds)
            throw HostError("expected VALUE@SECONDS, got \"" + std::string(trimmed(entry)) + "\" in \"" +
                            std::string(text) + "\"");
        if (*seconds < 0.0)
            throw HostError("a negative time in \"" + std::string(text) + "\"");
        // Equal times are allowed, so two points may share an instant; only a decrease throws.
        if (!automation.points.empty() && *seconds < automation.points.back().seconds)
            throw HostError("the time goes backwards at \"" + std::string(trimmed(entry)) + "\" in \"" +
                            std::string(text) + "\"");
        automation.points.push_back({std::string(value), *seconds});
        // A trailing comma leaves an empty last entry, which fails the value check on the next
        // pass.
        if (comma == std::string_view::npos)
            return automation;
        rest.remove_prefix(comma + 1);
    }
}

ResolvedAssignment resolveAssignment(const Plugin& plugin, const ParameterAssignment& assignment)
{
    const auto parameter = plugin.findParameter(assignment.key);
    if (!parameter)
        throw HostError("no parameter \"" + assignment.key + "\"");
    const std::string_view value = assignment.value;
    // Every successful path ends here, so each result is clamped to 0..1; a plain value that the
    // controller maps to 1.2 becomes 1.0.
    const auto clamped = [&](double normalized)
    {
        if (!std::isfinite(normalized))
            throw HostError("\"" + assignment.value + "\" is not a finite value");
        return ResolvedAssignment{parameter->id, std::clamp(normalized, 0.0, 1.0)};
    };

    // A 'norm:' prefix skips the plugin's own scale: 'norm:0.25' gives 0.25 directly.
    if (value.starts_with(kNormalizedPrefix))
    {
        if (const auto normalized = parseNumber(value.substr(kNormalizedPrefix.size())))
            return clamped(*normalized);
        throw HostError("not a normalised value: \"" + assignment.value + "\"");
    }
    if (parameter->stepCount > 0)
    {
        // Steps run from 0 to stepCount inclusive. With stepCount 2 the candidates are 0, 0.5 and
        // 1, and the controller's text for each is compared without regard to case.
        for (int32 step = 0; step <= parameter->stepCount; ++step)
        {
            const double normalized = double(step) / double(parameter->stepCount);
            if (equalsIgnoringCase(trimmed(plugin.parameterText(parameter->id, normalized)), value))
                return clamped(normalized);
        }
    }
    // A number is taken as a plain value and converted by the controller, so normalised input
    // needs the norm: prefix.
    if (const auto plain = parseNumber(value))
        return clamped(plugin.controller().plainParamToNormalized(parameter->id, *plain));

    // Last resort: the controller's own parser, which knows texts this host does not.
    const auto text = toUtf16(value);
    std::vector<Vst::TChar> buffer(text.begin(), text.end());
    // The controller reads a zero-terminated UTF-16 string, so the terminator is appended after
    // the copy.
    buffer.push_back(0);
    Vst::ParamValue normalized = 0.0;
    if (plugin.controller().getParamValueByString(parameter->id, buffer.data(), normalized) == kResultOk)
        return clamped(normalized);
    throw HostError("\"" + assignment.value + "\" is not a value of " + parameter->title);
}

ResolvedAutomation resolveAutomation(const Plugin& plugin, const ParameterAutomation& automation)
{
    ResolvedAutomation resolved;
    for (const auto& point : automation.points)
    {
        // Each point is resolved on its own, so one bad value throws for the whole automation;
        // with no points the id keeps its default.
        const auto value = resolveAssignment(plugin, {automation.key, point.value});
        resolved.id = value.id;
        resolved.points.push_back({point.seconds, value.normalized});
    }
    return resolved;
}

} // namespace vst3host
