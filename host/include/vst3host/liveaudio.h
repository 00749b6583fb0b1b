#pragma once

#include "audiofile.h"
#include "processharness.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vst3host
{

class Plugin;

// A host's audio thread beside its GUI thread: runs a prepared plug-in block after block on a thread of its
// own while the caller's thread works with the controller and the editor. The input loops (silence when it
// is empty); the pace is real time unless `realTime` is false. What the plug-in reports back as outgoing
// parameter changes (its meters) is kept per parameter and handed to the controller on the GUI thread by
// forwardOutputChanges, as hosts do.
class LiveAudio
{
public:
    // Called on the audio thread before each block, to add the host's automation to the block.
    using BlockHook = std::function<void(ProcessHarness& harness, std::int64_t block)>;

    // Starts the thread. The plug-in must be prepared (buses, setupProcessing, active, processing) with a
    // maximum block of at least `blockFrames`. A digest of the main output is kept for each of the first
    // `digestBlocks` blocks, so that two runs can be compared without storing their audio.
    LiveAudio(Plugin& plugin, AudioData input, Steinberg::int32 blockFrames, bool realTime,
              BlockHook beforeBlock = {}, std::size_t digestBlocks = 0);
    // Stops and joins the thread.
    ~LiveAudio();
    LiveAudio(const LiveAudio&) = delete;
    LiveAudio& operator=(const LiveAudio&) = delete;

    std::int64_t blocksProcessed() const noexcept { return blocks.load(std::memory_order_relaxed); }
    // Non-finite samples seen in the outputs so far.
    std::int64_t nonFiniteSamples() const noexcept { return nonFinite.load(std::memory_order_relaxed); }
    // GUI thread: passes the newest outgoing value of each parameter to the controller's setParamNormalized.
    void forwardOutputChanges();
    // After the thread has stopped (stop()): the digests of the blocks processed, at most `digestBlocks`.
    std::vector<std::uint64_t> outputDigests() const;
    // Stops and joins the thread; the destructor does it too.
    void stop();

private:
    void run(std::stop_token stop);

    Plugin& plugin;
    AudioData input;
    Steinberg::int32 blockFrames;
    bool realTime;
    BlockHook beforeBlock;
    std::unique_ptr<ProcessHarness> harness;
    std::vector<Steinberg::Vst::ParamID> parameterIds;
    // Per entry of parameterIds: the newest outgoing value, and whether it has not been forwarded yet.
    std::unique_ptr<std::atomic<double>[]> outgoingValues;
    std::unique_ptr<std::atomic<bool>[]> outgoingFresh;
    std::vector<std::uint64_t> digests;
    std::atomic<std::int64_t> blocks{0};
    std::atomic<std::int64_t> nonFinite{0};
    std::jthread thread;
};

} // namespace vst3host
