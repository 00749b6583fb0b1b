/*
 * Reads and writes the component state. readComponentState is strict about the fixed part (the
 * header word, the first-layout doubles and the bypass flag) and lenient after it, gathering
 * records until the stream runs out. It fills a ComponentState and changes no parameter.
 * writeComponentState always writes the full first layout, then the parameter records, then the
 * caller's records. Each tag is stored low byte first, so the reader's assembly gives back the
 * same number.
 */
#include "componentstate.h"

#include "base/source/fstreamer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Steinberg::Vst::Tessel
{

bool readComponentState(IBStream* stream, const PluginBase& kernel, ComponentState& state)
{
    if (!stream)
        return false;
    IBStreamer streamer(stream, kLittleEndian);
    uint64 header = 0;
    if (!streamer.readInt64u(header))
        return false;
    // The version is kept but not checked, so version 0 and later versions are read the same way.
    state.version = header;
    // With 25 parameters, the first 18 are read here and the other 7 get their defaults below.
    const uint32_t count = std::min(kernel.getNumParameters(), kFirstLayoutParameterCount);
    state.values.reserve(kernel.getNumParameters());
    for (uint32_t index = 0; index < count; ++index)
    {
        PluginParameter* parameter = kernel.getParameterByIndex(index);
        double value = 0.0;
        // A single non-finite value rejects the whole state.
        if (!streamer.readDouble(value) || !std::isfinite(value))
            return false;
        // A missing parameter's value is still read, which keeps the stream in step, but it is not
        // kept. A stored 12.5 for a range of 0 to 10 becomes 10.
        if (parameter)
            state.values.push_back({parameter, std::clamp(value, parameter->minValue, parameter->maxValue)});
    }
    int16 bypass = 0;
    if (!streamer.readInt16(bypass))
        return false;
    // Any nonzero int16 counts as bypassed.
    state.bypassed = bypass != 0;

    // A parameter after the first layout without a record (a state of an older build) takes its default.
    for (uint32_t index = count; index < kernel.getNumParameters(); ++index)
        if (PluginParameter* parameter = kernel.getParameterByIndex(index))
            state.values.push_back({parameter, parameter->defaultValue});

    // Records until the stream ends. A tail that is not a whole record ends them: the first layout's reader
    // never looked past the bypass flag, and what is known before it still loads.
    for (;;)
    {
        uint8_t tagBytes[4] = {};
        uint32 length = 0;
        // A missing or oversized record header still returns true, and what was read so far
        // stands.
        if (streamer.readRaw(tagBytes, sizeof tagBytes) != static_cast<TSize>(sizeof tagBytes) ||
            !streamer.readInt32u(length) || length > kMaxStateRecordBytes)
            return true;
        StateRecord record;
        record.tag = static_cast<uint32_t>(tagBytes[0]) | static_cast<uint32_t>(tagBytes[1]) << 8 |
                     static_cast<uint32_t>(tagBytes[2]) << 16 | static_cast<uint32_t>(tagBytes[3]) << 24;
        record.bytes.resize(length);
        // A record that is cut short is dropped, along with everything after it.
        if (length > 0 && streamer.readRaw(record.bytes.data(), length) != static_cast<TSize>(length))
            return true;
        if (record.tag != kParameterRecordTag)
        {
            // These records are kept in stream order, the program record included, for the caller
            // to interpret.
            state.records.push_back(std::move(record));
            continue;
        }
        // A parameter this build has, with a finite value; any other is skipped.
        uint32_t id = 0;
        double value = 0.0;
        // A parameter record must be exactly 12 bytes: a uint32 id, then a double. Because it is
        // pushed after the defaults, it overrides them.
        if (record.bytes.size() != sizeof id + sizeof value)
            continue;
        std::memcpy(&id, record.bytes.data(), sizeof id);
        std::memcpy(&value, record.bytes.data() + sizeof id, sizeof value);
        PluginParameter* parameter = kernel.findParameter(id);
        if (parameter && std::isfinite(value))
            state.values.push_back({parameter, std::clamp(value, parameter->minValue, parameter->maxValue)});
    }
}

bool writeComponentState(IBStream* stream, const PluginBase& kernel, bool bypassed,
                         std::span<const StateRecord> records)
{
    if (!stream)
        return false;
    IBStreamer streamer(stream, kLittleEndian);
    // The current version is always written, whatever version was read.
    if (!streamer.writeInt64u(kComponentStateVersion))
        return false;
    const uint32_t count = kernel.getNumParameters();
    // All 18 doubles are written even for a kernel with fewer parameters, padded with 0.0. That
    // keeps the fixed part at 154 bytes: 8 + 18 × 8 + 2.
    for (uint32_t index = 0; index < kFirstLayoutParameterCount; ++index)
    {
        const PluginParameter* parameter = index < count ? kernel.getParameterByIndex(index) : nullptr;
        if (!streamer.writeDouble(parameter ? parameter->getControlValue() : 0.0))
            return false;
    }
    if (!streamer.writeInt16(bypassed ? 1 : 0))
        return false;
    std::vector<StateRecord> all;
    for (uint32_t index = kFirstLayoutParameterCount; index < count; ++index)
    {
        const PluginParameter* parameter = kernel.getParameterByIndex(index);
        const auto id = static_cast<uint32_t>(parameter->controlID);
        const double value = parameter->getControlValue();
        StateRecord record{kParameterRecordTag, std::vector<uint8_t>(sizeof id + sizeof value)};
        std::memcpy(record.bytes.data(), &id, sizeof id);
        std::memcpy(record.bytes.data() + sizeof id, &value, sizeof value);
        all.push_back(std::move(record));
    }
    // The caller's records follow the parameter records.
    all.insert(all.end(), records.begin(), records.end());
    for (const StateRecord& record : all)
    {
        const uint8_t tag[4] = {static_cast<uint8_t>(record.tag), static_cast<uint8_t>(record.tag >> 8),
                                static_cast<uint8_t>(record.tag >> 16),
                                static_cast<uint8_t>(record.tag >> 24)};
        const auto length = static_cast<uint32>(record.bytes.size());
        // A short write returns false, with whatever was already written left in the stream.
        if (streamer.writeRaw(tag, sizeof tag) != static_cast<TSize>(sizeof tag) ||
            !streamer.writeInt32u(length) ||
            (length > 0 && streamer.writeRaw(record.bytes.data(), length) != static_cast<TSize>(length)))
            return false;
    }
    return true;
}

} // namespace Steinberg::Vst::Tessel
