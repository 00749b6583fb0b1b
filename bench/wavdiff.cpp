// The largest sample difference between two audio files of the same shape, e.g. renders of the same input
// through two builds of the module (see bench/demo-diff.sh). Exit code 1 when the shapes differ.
#include "vst3host/audiofile.h"
#include "vst3host/error.h"

#include <cmath>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: wavdiff A B\n");
        return 2;
    }
    try
    {
        const vst3host::AudioData a = vst3host::readAudioFile(argv[1]);
        const vst3host::AudioData b = vst3host::readAudioFile(argv[2]);
        if (a.channels.size() != b.channels.size() || a.frames() != b.frames())
        {
            std::fprintf(stderr, "wavdiff: the files differ in channels or length\n");
            return 1;
        }
        double largest = 0.0;
        std::int64_t differing = 0;
        for (std::size_t c = 0; c < a.channels.size(); ++c)
        {
            for (std::size_t i = 0; i < a.channels[c].size(); ++i)
            {
                const double difference = std::fabs(double(a.channels[c][i]) - double(b.channels[c][i]));
                largest = std::fmax(largest, difference);
                differing += difference > 0.0 ? 1 : 0;
            }
        }
        std::printf("largest sample difference %.3g, %lld of %lld samples differ\n", largest,
                    static_cast<long long>(differing),
                    static_cast<long long>(a.frames() * std::int64_t(a.channels.size())));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "wavdiff: %s\n", e.what());
        return 1;
    }
}
