#include "vst3host/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vst3host
{

namespace
{

struct Note
{
    double startSeconds;
    int midiPitch;
    double amplitude;    // of the pluck's excitation, 0..1
    double decaySeconds; // time for the string to fall by 60 dB
};

// An open-chord strum and a picked melody, with loud accents and soft ghost notes, so that a compressor has
// peaks to catch and quiet passages to lift.
constexpr Note kPhrase[] = {
    {0.00, 40, 0.90, 3.0}, {0.03, 47, 0.85, 3.0}, {0.06, 52, 0.80, 3.0}, {0.09, 55, 0.80, 3.0},
    {0.12, 59, 0.75, 3.0}, {0.15, 64, 0.75, 3.0}, {1.50, 52, 0.15, 1.2}, {1.80, 55, 0.12, 1.2},
    {2.10, 57, 0.15, 1.2}, {2.40, 59, 0.12, 1.2}, {2.70, 62, 0.95, 1.5}, {3.20, 64, 0.20, 1.0},
    {3.50, 62, 0.15, 1.0}, {3.80, 59, 0.18, 1.0}, {4.20, 45, 0.95, 2.5}, {4.23, 52, 0.90, 2.5},
    {4.26, 57, 0.85, 2.5}, {4.29, 60, 0.85, 2.5}, {4.32, 64, 0.80, 2.5}, {5.60, 64, 0.10, 0.8},
    {5.85, 67, 0.12, 0.8}, {6.10, 69, 0.10, 0.8}, {6.40, 71, 0.90, 2.0}, {7.20, 40, 0.60, 1.5},
};
constexpr double kLengthSeconds = 8.5;

// Deterministic white noise, the same on every platform and standard library.
class NoiseSource
{
public:
    double next() noexcept
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) / double(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x5EEDu;
};

// Karplus-Strong: a delay line one period long, filled with noise, fed back through a two-point average
// (which loses high frequencies first, like a real string) scaled for the wanted decay time.
void pluck(std::vector<float>& out, double sampleRateHz, const Note& note, NoiseSource& noise)
{
    const double frequencyHz = 440.0 * std::pow(2.0, (note.midiPitch - 69) / 12.0);
    const auto period = std::max<std::size_t>(2, std::size_t(std::lround(sampleRateHz / frequencyHz)));
    const double loopGain = std::pow(10.0, -3.0 / (note.decaySeconds * frequencyHz));
    // Soft picking excites fewer high harmonics: smooth the initial noise more for quiet notes.
    const double brightness = 0.3 + 0.7 * note.amplitude;
    std::vector<double> line(period);
    double smoothed = 0.0;
    for (auto& s : line)
    {
        smoothed += brightness * (noise.next() - smoothed);
        s = smoothed * note.amplitude;
    }
    const auto start = std::size_t(note.startSeconds * sampleRateHz);
    const auto length = std::size_t(std::min(note.decaySeconds * 1.5, kLengthSeconds) * sampleRateHz);
    std::size_t index = 0;
    for (std::size_t n = 0; n < length && start + n < out.size(); ++n)
    {
        const std::size_t nextIndex = (index + 1) % period;
        const double value = line[index];
        line[index] = loopGain * 0.5 * (line[index] + line[nextIndex]);
        out[start + n] += float(value);
        index = nextIndex;
    }
}

} // namespace

AudioData synthesizeGuitarPhrase(double sampleRateHz)
{
    AudioData audio;
    audio.sampleRateHz = sampleRateHz;
    audio.channels.assign(1, std::vector<float>(std::size_t(kLengthSeconds * sampleRateHz), 0.0f));
    NoiseSource noise;
    for (const auto& note : kPhrase)
        pluck(audio.channels[0], sampleRateHz, note, noise);

    // Peak at -3 dBFS, so loud notes sit well above a pedal's threshold and the file never clips.
    float peak = 0.0f;
    for (const float s : audio.channels[0])
        peak = std::max(peak, std::abs(s));
    if (peak > 0.0f)
    {
        const float scale = float(std::pow(10.0, -3.0 / 20.0)) / peak;
        for (float& s : audio.channels[0])
            s *= scale;
    }
    return audio;
}

} // namespace vst3host
