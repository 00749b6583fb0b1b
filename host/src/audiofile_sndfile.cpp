/*
 * Converts between libsndfile's interleaved frames and AudioData's one vector per channel. Reading
 * keeps only the frames actually read; writing produces a 32-bit float WAV and throws HostError
 * unless every frame was written.
 */
#include "vst3host/audiofile.h"

#include "vst3host/error.h"

#include <memory>
#include <sndfile.h>

namespace vst3host
{

namespace
{

// Lets unique_ptr close the file on every path, including when a HostError is thrown after
// opening.
struct SndfileCloser
{
    void operator()(SNDFILE* file) const noexcept { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

} // namespace

AudioData readAudioFile(const std::filesystem::path& path)
{
    SF_INFO info{};
    SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
        throw HostError("cannot read " + path.string() + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate < 1)
        throw HostError(path.string() + " has no audio");

    const auto channels = std::size_t(info.channels);
    std::vector<float> interleaved(std::size_t(info.frames) * channels);
    // Fewer frames than info.frames may come back, so the channels are sized by `got` and a short
    // read gives a shorter clip rather than trailing zeros.
    const sf_count_t got = sf_readf_float(file.get(), interleaved.data(), info.frames);
    AudioData audio;
    audio.sampleRateHz = info.samplerate;
    audio.channels.assign(channels, std::vector<float>(std::size_t(got)));
    // Frame f of channel c sits at f * channels + c: in stereo, frame 3's right sample is at index
    // 7.
    for (std::size_t f = 0; f < std::size_t(got); ++f)
    {
        for (std::size_t c = 0; c < channels; ++c)
            audio.channels[c][f] = interleaved[f * channels + c];
    }
    return audio;
}

void writeAudioFile(const std::filesystem::path& path, const AudioData& audio)
{
    if (audio.channels.empty())
        throw HostError("no channels to write to " + path.string());
    SF_INFO info{};
    // Rounds to the nearest whole rate: 44099.6 becomes 44100.
    info.samplerate = int(audio.sampleRateHz + 0.5);
    info.channels = int(audio.channels.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SndfileHandle file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file)
        throw HostError("cannot create " + path.string() + ": " + sf_strerror(nullptr));

    const auto channels = audio.channels.size();
    const auto frames = std::size_t(audio.frames());
    std::vector<float> interleaved(frames * channels);
    for (std::size_t f = 0; f < frames; ++f)
    {
        for (std::size_t c = 0; c < channels; ++c)
            interleaved[f * channels + c] = audio.channels[c][f];
    }
    // Passing the handle makes sf_strerror report this file's own error.
    if (sf_writef_float(file.get(), interleaved.data(), sf_count_t(frames)) != sf_count_t(frames))
        throw HostError("cannot write " + path.string() + ": " + sf_strerror(file.get()));
}

} // namespace vst3host
