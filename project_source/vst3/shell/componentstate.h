// The component state a host keeps in its project. Its first 154 bytes keep the layout every build has
// written: a header word, one double for each of the kernel's first 18 parameters in registration order and
// the bypass flag (int16), little-endian. From version 1 on the header word holds the format's version (0
// before) and what a build adds follows the bypass flag as records: a four-character tag, a byte count and
// that many bytes. A parameter registered after the first 18 is a record "parm" (its id, uint32, and its
// value, double); the program current when the state was saved is a record "prog". A reader skips records it
// does not know, and a reader of the first layout stops after the bypass flag, so every build reads every
// other build's state and keeps what the two share.
#pragma once

#include "pluginbase.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Steinberg::Vst::Tessel
{

inline constexpr uint64_t kComponentStateVersion = 1;
// The parameters the first layout holds, in registration order.
inline constexpr uint32_t kFirstLayoutParameterCount = 18;
// "parm": a parameter after the first layout's.
inline constexpr uint32_t kParameterRecordTag = 0x6d726170;
// "prog": the program current when the state was saved (its index, uint32).
inline constexpr uint32_t kProgramRecordTag = 0x676f7270;
// A record longer than this is taken for a tail that is not a record.
inline constexpr uint32_t kMaxStateRecordBytes = 65536;

struct StateRecord
{
    uint32_t tag = 0;
    std::vector<uint8_t> bytes;
};

// A state read in full, each value clamped into its parameter's range, before any of it is applied.
struct ComponentState
{
    uint64_t version = 0;
    // The first layout's values, the defaults of later parameters, then the values of the parameter records
    // for parameters the kernel has (applied in this order, a record overrides its default).
    std::vector<std::pair<PluginParameter*, double>> values;
    bool bypassed = false;
    // The records that are not parameters.
    std::vector<StateRecord> records;
};

// Reads and checks the whole stream: false, with `state` not to be applied, when it ends before the bypass
// flag or holds a value that is not finite. Records come in `state.records`; a tail that is not a whole
// record is left out.
bool readComponentState(IBStream* stream, const PluginBase& kernel, ComponentState& state);
// Writes the current version: the first layout, a record for each later parameter, then `records`.
bool writeComponentState(IBStream* stream, const PluginBase& kernel, bool bypassed,
                         std::span<const StateRecord> records = {});

} // namespace Steinberg::Vst::Tessel
