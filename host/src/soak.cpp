/*
 * Runs a plug-in for a long stretch and records whether it stays sound. The audio loop feeds
 * blocks of random size, filled with a changing test signal and carrying automation for every
 * automatable parameter. Meanwhile a second thread saves and restores the plug-in's state for
 * every second of audio processed, and changes program now and then. The two threads share only
 * the atomic counters in SharedCounts. The loop takes a SoakSample at each report interval and
 * once at the end, and keeps a resident-memory baseline from the first sample taken after the
 * first minute.
 */
#include "vst3host/soak.h"

#include "vst3host/error.h"
#include "vst3host/plugin.h"
#include "vst3host/processharness.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <stop_token>
#include <thread>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace vst3host
{

using namespace Steinberg;

namespace
{

using Clock = std::chrono::steady_clock;

// Input bus indexes; the sidechain bus is filled only when the layout has a second input bus.
constexpr int32 kMainBus = 0;
constexpr int32 kSidechainBus = 1;
// Caches, pools and the allocator's arenas fill during the first minute; memory is compared after it.
constexpr double kSettleSeconds = 60.0;

// A tone plus noise whose level, pitch and mix jump to new random values every quarter to whole second, with
// stretches of silence: the detector sees attacks, releases and the gate's floor over and over.
class SoakSignal
{
public:
    // soak seeds the main and key signals differently (seed + 1 and seed + 2), so the two never
    // carry the same samples.
    SoakSignal(std::uint32_t seed, double sampleRateHz) : random_(seed), sampleRateHz_(sampleRateHz) {}

    void fill(std::span<float> samples) noexcept
    {
        for (float& sample : samples)
        {
            // The old value is compared: the count starts at 0, so the very first sample opens a
            // segment.
            if (framesLeft_-- <= 0)
                nextSegment();
            phase_ += cyclesPerSample_;
            // Keeps the phase in 0..1 so the sine's argument stays small however long the run,
            // e.g. 0.98 + 0.05 = 1.03 becomes 0.03.
            phase_ -= std::floor(phase_);
            const double tone = std::sin(2.0 * std::numbers::pi * phase_);
            sample = float(amplitude_ * (toneShare_ * tone + (1.0 - toneShare_) * noise_(random_)));
        }
    }

private:
    // At 48000 Hz a segment lasts 12000 to 48000 frames, with a tone of 40 to 4000 Hz (about
    // 0.00083 to 0.083 cycles per sample). Levels below -60 dB, 10 of the 76 dB drawn, about one
    // segment in eight, are silent. Others range from barely audible to +6 dB, an amplitude near
    // 2, above full scale.
    void nextSegment() noexcept
    {
        framesLeft_ =
            std::int64_t(std::uniform_real_distribution<double>(0.25, 1.0)(random_) * sampleRateHz_);
        const double levelDb = std::uniform_real_distribution<double>(-70.0, 6.0)(random_);
        amplitude_ = levelDb < -60.0 ? 0.0 : std::pow(10.0, levelDb / 20.0);
        cyclesPerSample_ = std::uniform_real_distribution<double>(40.0, 4000.0)(random_) / sampleRateHz_;
        toneShare_ = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    }

    // One generator draws both the segment choices and the noise, so the seed fixes the whole
    // signal.
    std::minstd_rand random_;
    std::uniform_real_distribution<double> noise_{-1.0, 1.0};
    double sampleRateHz_;
    std::int64_t framesLeft_ = 0;
    double amplitude_ = 0.0;
    double cyclesPerSample_ = 0.0;
    double toneShare_ = 0.0;
    double phase_ = 0.0;
};

// A parameter the audio loop moves every block; one flagged as bypass gets only 0 or 1.
struct Automated
{
    Vst::ParamID id = 0;
    bool bypass = false;
};

// Counters the audio thread and the host-side thread share; every value is read and written whole.
struct SharedCounts
{
    // Frames processed so far; the host-side thread paces its saves by it, and each sample turns
    // it into audio seconds.
    std::atomic<std::int64_t> audioFrames{0};
    std::atomic<std::int64_t> stateLoads{0};
    std::atomic<std::int64_t> failedStateLoads{0};
    std::atomic<std::int64_t> programChanges{0};
};

// The host's main thread: a save and restore for every second of audio, and now and then a program change.
void runHostSide(std::stop_token stop, Plugin& plugin, const SoakSettings& settings, SharedCounts& counts)
{
    const auto parameters = plugin.parameters();
    const auto programChange =
        std::ranges::find_if(parameters, [](const ParameterDesc& p)
                             { return (p.flags & Vst::ParameterInfo::kIsProgramChange) != 0; });
    // Only the first program-change parameter is used; without one, programId stays 0 and is never
    // sent.
    const bool hasPrograms = programChange != parameters.end();
    const Vst::ParamID programId = hasPrograms ? programChange->id : 0;
    std::int64_t nextSecond = 1;
    while (!stop.stop_requested())
    {
        // Waits until the audio has covered nextSecond seconds: at 48000 Hz the first save waits
        // for 48000 frames, the second for 96000. Once behind, it skips the sleep and does one
        // save per pass until caught up.
        if (double(counts.audioFrames.load()) < double(nextSecond) * settings.sampleRateHz)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        ++nextSecond;
        try
        {
            // A state that fails to load, or a throw while saving or loading, counts as failed,
            // and the loop goes on.
            const auto bytes = plugin.getState();
            if (plugin.setState(bytes) != kResultOk)
                counts.failedStateLoads.fetch_add(1);
        }
        catch (const HostError&)
        {
            counts.failedStateLoads.fetch_add(1);
        }
        // Counts every attempt, failed ones included; with stateLoadsPerProgramChange 5 the
        // program changes after loads 5, 10, 15 and so on.
        const std::int64_t loads = counts.stateLoads.fetch_add(1) + 1;
        if (hasPrograms && loads % settings.stateLoadsPerProgramChange == 0)
        {
            // Always the normalised value 0.0, the start of the program parameter's range.
            plugin.controller().setParamNormalized(programId, 0.0);
            counts.programChanges.fetch_add(1);
            // The host's record of the edits the program change announced; a long run must not pile them up.
            plugin.handler().clear();
        }
    }
}

} // namespace

// Resident size from the second field of /proc/self/statm, in pages. With 4096-byte pages each
// page is 4 KiB, so 2500 pages give 10000 KiB. Unreadable or non-Linux gives 0.
long residentMemoryKiB()
{
#if defined(__linux__)
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0;
    long residentPages = 0;
    if (!(statm >> totalPages >> residentPages))
        return 0;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return 0;
#endif
}

SoakReport soak(Module& module, const SoakSettings& settings,
                const std::function<void(const SoakSample&)>& progress)
{
    // stateLoadsPerProgramChange is also the divisor of runHostSide's modulo, so it must be at
    // least 1.
    if (settings.maxBlockFrames < 1 || settings.sampleRateHz <= 0.0 ||
        settings.stateLoadsPerProgramChange < 1)
        throw HostError("soak: the block size, the sample rate and the program interval must be positive");

    Plugin plugin(module);
    std::vector<Automated> automated;
    std::vector<Vst::ParamID> meters;
    for (const auto& p : plugin.parameters())
    {
        // Read-only parameters are treated as meters and watched in the output changes. Program
        // change is left out of the automation because runHostSide sends it.
        if ((p.flags & Vst::ParameterInfo::kIsReadOnly) != 0)
            meters.push_back(p.id);
        else if ((p.flags & Vst::ParameterInfo::kCanAutomate) != 0 &&
                 (p.flags & Vst::ParameterInfo::kIsProgramChange) == 0)
            automated.push_back({p.id, (p.flags & Vst::ParameterInfo::kIsBypass) != 0});
    }
    plugin.prepare(settings.sampleRateHz, settings.maxBlockFrames);
    ProcessHarness harness(ProcessHarness::layoutOf(plugin, settings.maxBlockFrames, settings.sampleRateHz));
    const ProcessLayout& layout = harness.layout();
    // The loop below indexes inputChannels[0] and outputChannels[0] without checking again.
    if (layout.inputChannels.empty() || layout.outputChannels.empty())
        throw HostError("soak: the plug-in has no main audio buses");

    std::mt19937 random(settings.seed);
    // Uniform from 1 to the maximum, so the plug-in also sees blocks of a single frame.
    std::uniform_int_distribution<int32> blockSize(1, settings.maxBlockFrames);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SoakSignal mainSignal(settings.seed + 1, settings.sampleRateHz);
    SoakSignal keySignal(settings.seed + 2, settings.sampleRateHz);

    SharedCounts counts;
    SoakReport report;
    SoakSample now;
    // Minimum starts above maximum, so a report showing 1..0 means no meter value came back.
    now.meterMin = 1.0;
    now.meterMax = 0.0;
    // Joined on every way out, a throw from the audio loop or from `progress` included.
    std::jthread hostSide([&](std::stop_token stop) { runHostSide(stop, plugin, settings, counts); });

    const auto start = Clock::now();
    double nextReportSeconds = settings.reportIntervalSeconds;
    bool settledAfterMinute = false;
    // Each counter is read separately while the host-side thread runs, so each is current at its
    // own read. The first sample sets the baseline, and the first sample at 60 s or later replaces
    // it once and freezes it. For example, a 30 s run with 3 s intervals keeps the 3 s value.
    const auto takeSample = [&](double wallSeconds)
    {
        now.wallSeconds = wallSeconds;
        now.audioSeconds = double(counts.audioFrames.load()) / settings.sampleRateHz;
        now.residentKiB = residentMemoryKiB();
        now.stateLoads = counts.stateLoads.load();
        now.failedStateLoads = counts.failedStateLoads.load();
        now.programChanges = counts.programChanges.load();
        report.samples.push_back(now);
        if (!settledAfterMinute && (wallSeconds >= kSettleSeconds || report.samples.size() == 1))
        {
            report.settledResidentKiB = now.residentKiB;
            settledAfterMinute = wallSeconds >= kSettleSeconds;
        }
        if (progress)
            progress(now);
    };

    for (;;)
    {
        const double wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The run is limited by wall time, not by audio produced.
        if (wallSeconds >= settings.seconds)
            break;
        // At most one sample per pass; after a late pass nextReportSeconds still steps by one
        // interval, so the next passes take the missed samples.
        if (wallSeconds >= nextReportSeconds)
        {
            takeSample(wallSeconds);
            nextReportSeconds += settings.reportIntervalSeconds;
        }

        const int32 frames = blockSize(random);
        // One change per automated parameter per block, at a random frame inside the block.
        std::uniform_int_distribution<int32> offset(0, frames - 1);
        for (const Automated& parameter : automated)
        {
            // Bypass goes on in about one block in 32 and usually off again with the next block.
            const double value = parameter.bypass ? (unit(random) < 1.0 / 32.0 ? 1.0 : 0.0) : unit(random);
            harness.inputChanges().addChange(parameter.id, offset(random), value);
        }
        const auto block = std::size_t(frames);
        // Only the first `frames` samples of each channel are written, matching the frames passed
        // to process.
        for (int32 channel = 0; channel < layout.inputChannels[0]; ++channel)
            mainSignal.fill(harness.input(kMainBus, channel).first(block));
        if (layout.inputChannels.size() > 1)
            for (int32 channel = 0; channel < layout.inputChannels[1]; ++channel)
                keySignal.fill(harness.input(kSidechainBus, channel).first(block));

        if (harness.process(plugin.processor(), frames) != kResultOk)
            throw HostError("soak: process failed");
        ++now.blocks;
        // Only the main output bus is checked for non-finite samples.
        for (int32 channel = 0; channel < layout.outputChannels[0]; ++channel)
            for (const float sample : harness.output(kMainBus, channel).first(block))
                if (!std::isfinite(sample))
                    ++now.nonFiniteSamples;
        for (const Vst::ParamID meter : meters)
            if (const auto value = harness.outputChanges().lastValue(meter))
            {
                now.meterMin = std::min(now.meterMin, *value);
                now.meterMax = std::max(now.meterMax, *value);
                // Written as a negated range test so a NaN counts as out of range too.
                if (!(*value >= 0.0 && *value <= 1.0))
                    ++now.metersOutOfRange;
            }
        // Published after the block is finished, so the host-side thread's pacing only counts
        // audio that has been processed.
        const std::int64_t framesDone = counts.audioFrames.fetch_add(frames) + frames;

        // When paced, sleeps until wall time catches up with audio time: 96000 frames at 48000 Hz
        // wait until 2 s after start.
        if (settings.paced)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(double(framesDone) / settings.sampleRateHz)));
    }

    // Stopped and joined before the final sample, so its counts include the host-side thread's
    // last save.
    hostSide.request_stop();
    hostSide.join();
    takeSample(std::chrono::duration<double>(Clock::now() - start).count());
    plugin.unprepare();
    return report;
}

} // namespace vst3host
