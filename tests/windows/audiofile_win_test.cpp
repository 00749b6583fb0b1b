// WAV files as other programs write them, read through Windows' multimedia file I/O: every sample width and
// kind the reader takes, the extensible format, and chunks it must step over.
#include "vst3host/audiofile.h"
#include "vst3host/error.h"

#include "../host/tempfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Each test builds a two-channel WAV file in memory, writes it to a temporary file and reads it
// back with vst3host::readAudioFile. wavFile encodes kInterleaved in the width and kind a Format
// gives, and can wrap it in the extensible header. It always puts a LIST chunk between the format
// and the samples, so every read must step over a chunk it does not know. One test checks every
// sample of seven formats; the other expects 8-bit PCM to be refused with HostError.
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
// Written as the format tag when Format::extensible is set; the real kind, kPcm or kFloat, then
// goes into the sub-format GUID.
constexpr std::uint16_t kExtensible = 0xFFFE;

// Two channels, three frames; every value is exact in each format below.
const std::vector<double> kInterleaved{0.5, -0.25, 0.125, -1.0, 0.0, 0.75};

// One encoding under test: tag is kPcm or kFloat, bits is the sample width, and extensible selects
// the extensible header.
struct Format
{
    const char* name;
    std::uint16_t tag;
    std::uint16_t bits;
    bool extensible;
};

class Bytes
{
public:
    void text(const char* fourChars) { data.insert(data.end(), fourChars, fourChars + 4); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    // Appends the low `count` bytes of v, least significant first: 0x1234 with count 2 gives 0x34,
    // then 0x12.
    void little(std::uint64_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::vector<char> data;
};

std::vector<char> wavFile(const Format& f)
{
    Bytes samples;
    for (const double v : kInterleaved)
    {
        if (f.tag == kFloat && f.bits == 32)
        {
            const float x = float(v);
            std::uint32_t word = 0;
            std::memcpy(&word, &x, 4);
            samples.u32(word);
        }
        else if (f.tag == kFloat)
        {
            std::uint64_t word = 0;
            std::memcpy(&word, &v, 8);
            samples.little(word, 8);
        }
        else
        {
            // Integer samples scale by 2^(bits-1) and are capped at full - 1. For 16 bits, full is
            // 32768, so -0.25 becomes -8192 and -1.0 becomes -32768.
            const double full = std::ldexp(1.0, f.bits - 1);
            const auto value = static_cast<std::int64_t>(std::min(v * full, full - 1.0));
            // The two's-complement bits survive the cast to unsigned, so the low bits/8 bytes hold
            // the signed value, with 3 bytes for 24-bit samples.
            samples.little(static_cast<std::uint64_t>(value), f.bits / 8);
        }
    }
    // Bytes per frame for two channels: 4 for 16-bit samples, 6 for 24-bit, 16 for 64-bit float.
    const std::uint16_t blockAlign = std::uint16_t(2 * f.bits / 8);
    Bytes format;
    format.u16(f.extensible ? kExtensible : f.tag);
    format.u16(2);
    format.u32(44100);
    format.u32(44100u * blockAlign);
    format.u16(blockAlign);
    format.u16(f.bits);
    if (f.extensible)
    {
        // The 22 extra bytes are the valid bits (2), the channel mask (4) and the sub-format GUID
        // (16).
        format.u16(22);
        format.u16(f.bits);
        format.u32(3); // front left and right
        // The sub-format GUID: the plain tag, then the fixed tail of every audio sub-format.
        format.u32(f.tag);
        for (const std::uint8_t b : {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
            format.little(b, 1);
    }

    Bytes file;
    file.text("RIFF");
    const std::uint32_t listSize = 4;
    // The RIFF size counts "WAVE", each chunk's 8-byte header with its body, and the 4-byte body
    // of the LIST chunk.
    file.u32(std::uint32_t(4 + 8 + format.data.size() + 8 + listSize + 8 + samples.data.size()));
    file.text("WAVE");
    file.text("fmt ");
    file.u32(std::uint32_t(format.data.size()));
    file.data.insert(file.data.end(), format.data.begin(), format.data.end());
    // A chunk the reader does not know sits between the format and the samples.
    file.text("LIST");
    file.u32(listSize);
    file.text("INFO");
    file.text("data");
    file.u32(std::uint32_t(samples.data.size()));
    file.data.insert(file.data.end(), samples.data.begin(), samples.data.end());
    return file.data;
}

void writeFile(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(WindowsWavReader, ReadsEveryWidthAndKindExactly)
{
    for (const Format& f : {Format{"pcm16", kPcm, 16, false}, Format{"pcm24", kPcm, 24, false},
                            Format{"pcm32", kPcm, 32, false}, Format{"float32", kFloat, 32, false},
                            Format{"float64", kFloat, 64, false}, Format{"pcm24ext", kPcm, 24, true},
                            Format{"float32ext", kFloat, 32, true}})
    {
        SCOPED_TRACE(f.name);
        const auto path = tempPath(std::string(f.name) + ".wav");
        writeFile(path, wavFile(f));
        const vst3host::AudioData audio = vst3host::readAudioFile(path);
        std::filesystem::remove(path);
        EXPECT_EQ(audio.sampleRateHz, 44100.0);
        ASSERT_EQ(audio.channels.size(), 2u);
        ASSERT_EQ(audio.frames(), 3);
        // Sample i belongs to channel i % 2 and frame i / 2. The test compares for exact equality,
        // because every value is a small power-of-two fraction.
        for (std::size_t i = 0; i < kInterleaved.size(); ++i)
            EXPECT_EQ(audio.channels[i % 2][i / 2], float(kInterleaved[i])) << "sample " << i;
    }
}

TEST(WindowsWavReader, RefusesWidthsItDoesNotRead)
{
    const auto path = tempPath("pcm8.wav");
    writeFile(path, wavFile(Format{"pcm8", kPcm, 8, false}));
    // With 8 bits, wavFile writes one byte per sample, scaled by 128.
    EXPECT_THROW(vst3host::readAudioFile(path), vst3host::HostError);
    std::filesystem::remove(path);
}

} // namespace
