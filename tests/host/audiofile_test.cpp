/*
 * Writes float WAV files with writeAudioFile and reads them back with readAudioFile at several
 * sample rates and channel counts, expecting identical samples, and expects exceptions for a
 * missing file, for audio with no channels and for a path in a directory that does not exist.
 */
#include "vst3host/audiofile.h"

#include "tempfile.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(AudioFile, FloatWavRoundTripKeepsEverySampleRateAndChannel)
{
    struct Case
    {
        double sampleRateHz;
        std::size_t channels;
    };
    for (const Case c : {Case{44100.0, 1}, Case{48000.0, 2}, Case{96000.0, 3}})
    {
        vst3host::AudioData audio;
        audio.sampleRateHz = c.sampleRateHz;
        for (std::size_t ch = 0; ch < c.channels; ++ch)
        {
            std::vector<float> samples(1001);
            // i % 17 cycles the value from -8/7 to 8/7 (i = 0 gives about -1.14), and the
            // per-channel offset makes every channel distinct, so swapped channels fail the
            // comparison.
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] =
                    float(int(i % 17) - 8) / 7.0f + float(ch) * 1e-7f; // beyond +-1 and tiny steps too
            audio.channels.push_back(samples);
        }
        const auto path = tempPath("roundtrip.wav");
        vst3host::writeAudioFile(path, audio);
        const auto back = vst3host::readAudioFile(path);
        // Removed before the checks, because a failing ASSERT returns early and would otherwise
        // leave the file behind.
        std::filesystem::remove(path);

        EXPECT_EQ(back.sampleRateHz, c.sampleRateHz);
        ASSERT_EQ(back.channels.size(), c.channels);
        EXPECT_EQ(back.channels, audio.channels) << "32-bit float files are exact";
    }
}

TEST(AudioFile, MissingOrEmptyFilesAreErrors)
{
    EXPECT_ANY_THROW(vst3host::readAudioFile(tempPath("does_not_exist.wav")));
    EXPECT_ANY_THROW(vst3host::writeAudioFile(tempPath("empty.wav"), vst3host::AudioData{}));
    // One non-empty 4-sample channel at 48 kHz, so the failure comes from the path.
    EXPECT_ANY_THROW(vst3host::writeAudioFile("/nonexistent-dir/out.wav",
                                              vst3host::AudioData{48000.0, {std::vector<float>(4)}}));
}
