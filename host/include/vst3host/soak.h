#pragma once

#include "module.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vst3host
{

struct SoakSettings
{
    double seconds = 3600.0;
    double sampleRateHz = 96000.0;
    int maxBlockFrames = 4096;
    std::uint32_t seed = 1;
    // Paced: audio runs at the pace of the clock, as in a host; otherwise as fast as the machine allows.
    bool paced = true;
    double reportIntervalSeconds = 60.0;
    // A program change after every this many state loads.
    int stateLoadsPerProgramChange = 10;
};

// What the soak has seen up to one moment.
struct SoakSample
{
    double wallSeconds = 0.0;
    double audioSeconds = 0.0;
    long residentKiB = 0;
    std::int64_t blocks = 0;
    std::int64_t nonFiniteSamples = 0;
    // The range of every read-only (meter) value the plug-in reported, and how many fell outside 0..1.
    double meterMin = 0.0;
    double meterMax = 0.0;
    std::int64_t metersOutOfRange = 0;
    std::int64_t stateLoads = 0;
    std::int64_t failedStateLoads = 0;
    std::int64_t programChanges = 0;
};

struct SoakReport
{
    std::vector<SoakSample> samples; // one per report interval, and the last at the end
    // Resident memory once the first minute has passed (or at the first sample of a shorter run).
    long settledResidentKiB = 0;
};

// Runs the module's audio effect class as a host does over a long session: stereo main buses and side chain
// at `sampleRateHz`, block sizes drawn at random between 1 and `maxBlockFrames`, a new value for every
// automatable parameter in every block (Bypass now and then), and on a second thread, as a host's main thread
// would, a state save and restore (component and controller) for every second of audio and a program change
// after every `stateLoadsPerProgramChange` of them. The input is a tone and noise whose level jumps between
// silence and +6 dBFS. `progress` receives a sample at every report interval. Throws HostError.
SoakReport soak(Module& module, const SoakSettings& settings,
                const std::function<void(const SoakSample&)>& progress = {});

// The process's resident memory in KiB (0 when it cannot be read, and on systems without /proc).
long residentMemoryKiB();

} // namespace vst3host
