/*
 * Runs a plug-in's processor on its own thread from construction until stop(), looping the given
 * audio through the main input bus block after block, optionally paced to real time. In each block
 * an optional hook may adjust the harness, the processor runs, output parameter changes are stored
 * in atomics for forwardOutputChanges to pass to the controller from another thread, and a digest
 * of the main output is kept for the first digestBlocks blocks.
 */
#include "vst3host/liveaudio.h"

#include "vst3host/plugin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace vst3host
{

using namespace Steinberg;

LiveAudio::LiveAudio(Plugin& target, AudioData samples, int32 frames, bool paced, BlockHook hook,
                     std::size_t digestBlocks)
    : plugin(target), input(std::move(samples)), blockFrames(frames), realTime(paced),
      beforeBlock(std::move(hook)), digests(digestBlocks)
{
    // With no positive rate in the input, the harness runs at 48000 Hz.
    const double rate = input.sampleRateHz > 0.0 ? input.sampleRateHz : 48000.0;
    harness = std::make_unique<ProcessHarness>(ProcessHarness::layoutOf(plugin, blockFrames, rate));
    for (const ParameterDesc& parameter : plugin.parameters())
        parameterIds.push_back(parameter.id);
    outgoingValues = std::make_unique<std::atomic<double>[]>(parameterIds.size());
    outgoingFresh = std::make_unique<std::atomic<bool>[]>(parameterIds.size());
    // Started last, once the harness and the parameter arrays that run() uses exist.
    thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

LiveAudio::~LiveAudio()
{
    stop();
}

void LiveAudio::stop()
{
    // After the first call the thread is no longer joinable, so later calls, including the one in
    // the destructor, return at once.
    if (!thread.joinable())
        return;
    thread.request_stop();
    thread.join();
}

std::vector<std::uint64_t> LiveAudio::outputDigests() const
{
    // Only the slots of blocks already processed are returned, and never more than digestBlocks.
    const auto count = std::min(digests.size(), static_cast<std::size_t>(blocksProcessed()));
    return {digests.begin(), digests.begin() + static_cast<std::ptrdiff_t>(count)};
}

void LiveAudio::run(std::stop_token stop)
{
    using Clock = std::chrono::steady_clock;
    const ProcessLayout& layout = harness->layout();
    const auto blockDuration = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(blockFrames) / layout.sampleRateHz));
    auto due = Clock::now();
    std::int64_t position = 0;
    for (std::int64_t block = 0; !stop.stop_requested(); ++block)
    {
        const std::int64_t length = input.frames();
        if (!layout.inputChannels.empty())
            for (int32 c = 0; c < layout.inputChannels[0]; ++c)
            {
                auto destination = harness->input(0, c);
                if (length == 0)
                {
                    std::fill(destination.begin(), destination.end(), 0.0f);
                    continue;
                }
                // Input channels beyond those in the audio reuse its last channel, so a mono file
                // feeds both inputs of a stereo bus.
                const auto& source =
                    input.channels[std::min<std::size_t>(std::size_t(c), input.channels.size() - 1)];
                // The input loops: with 1000 frames, 256-frame blocks and position 768, the block
                // reads 768..999 then 0..23, and the next position is (768+256) % 1000 = 24.
                for (std::size_t i = 0; i < destination.size(); ++i)
                    destination[i] = source[std::size_t((position + std::int64_t(i)) % length)];
            }
        position = length > 0 ? (position + blockFrames) % length : 0;

        // The hook runs after the input is filled and before processing, so it can set this
        // block's events or changes.
        if (beforeBlock)
            beforeBlock(*harness, block);
        harness->process(plugin.processor(), blockFrames);

        ParameterChanges& outgoing = harness->outputChanges();
        for (std::size_t i = 0; i < parameterIds.size(); ++i)
            if (const auto value = outgoing.lastValue(parameterIds[i]))
            {
                // Only the newest value per parameter survives; the release store of the flag
                // makes that value visible to the acquire in forwardOutputChanges.
                outgoingValues[i].store(*value, std::memory_order_relaxed);
                outgoingFresh[i].store(true, std::memory_order_release);
            }
        // FNV-1a over the bytes of every main output sample.
        std::uint64_t digest = 14695981039346656037ull;
        for (int32 c = 0; c < (layout.outputChannels.empty() ? 0 : layout.outputChannels[0]); ++c)
            for (const float sample : harness->output(0, c).first(std::size_t(blockFrames)))
            {
                // Non-finite samples are counted but still hashed like any other.
                if (!std::isfinite(sample))
                    nonFinite.fetch_add(1, std::memory_order_relaxed);
                std::uint32_t bits = 0;
                std::memcpy(&bits, &sample, sizeof bits);
                for (int shift = 0; shift < 32; shift += 8)
                    digest = (digest ^ ((bits >> shift) & 0xFFu)) * 1099511628211ull;
            }
        if (std::size_t(block) < digests.size())
            digests[std::size_t(block)] = digest;
        blocks.fetch_add(1, std::memory_order_relaxed);

        if (realTime)
        {
            // The deadline advances by whole blocks from the start, so timing error does not
            // accumulate; after a slow block, the following blocks run back to back until they
            // catch up.
            due += blockDuration;
            std::this_thread::sleep_until(due);
        }
    }
}

// Meant for the controller's thread: each fresh flag is cleared as it is read, so each value is
// sent once, and values that came between two calls are skipped.
void LiveAudio::forwardOutputChanges()
{
    for (std::size_t i = 0; i < parameterIds.size(); ++i)
        if (outgoingFresh[i].exchange(false, std::memory_order_acquire))
            plugin.controller().setParamNormalized(parameterIds[i],
                                                   outgoingValues[i].load(std::memory_order_relaxed));
}

} // namespace vst3host
