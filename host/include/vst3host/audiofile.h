#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vst3host
{

// Non-interleaved audio: one vector of samples per channel, all the same length.
struct AudioData
{
    double sampleRateHz = 48000.0;
    std::vector<std::vector<float>> channels;

    std::int64_t frames() const noexcept
    {
        return channels.empty() ? 0 : std::int64_t(channels.front().size());
    }
};

// Any format libsndfile reads; throws HostError.
AudioData readAudioFile(const std::filesystem::path& path);
// 32-bit float WAV; throws HostError.
void writeAudioFile(const std::filesystem::path& path, const AudioData& audio);

} // namespace vst3host
