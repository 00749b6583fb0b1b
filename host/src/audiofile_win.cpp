// WAV files through Windows' multimedia I/O (mmio), which walks the RIFF chunks; read are PCM of 16, 24 and
// 32 bits and IEEE floats of 32 and 64 bits, plain or in the extensible format; written is 32-bit float.
#include "vst3host/audiofile.h"

#include "vst3host/error.h"

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>

#include <cstring>
#include <memory>
#include <string>

namespace vst3host
{

namespace
{

// Deleter for the handle below, so every early throw in the read and write paths still closes the
// file through mmioClose.
struct MmioCloser
{
    void operator()(HMMIO file) const noexcept { mmioClose(file, 0); }
};
using MmioHandle = std::unique_ptr<std::remove_pointer_t<HMMIO>, MmioCloser>;

// Chunk identifiers as four-character codes; kWave is a RIFF form type, while the other three name
// chunks inside that form.
constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFormat = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kFact = mmioFOURCC('f', 'a', 'c', 't');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');

// The first two bytes of the extensible format's sub-format GUID carry the plain format tag.
WORD formatTag(const WAVEFORMATEXTENSIBLE& format) noexcept
{
    // The size check keeps a short plain format chunk from being read as extensible: format is
    // zero-initialised, so any bytes past the chunk stay zero.
    if (format.Format.wFormatTag != WAVE_FORMAT_EXTENSIBLE || format.Format.cbSize < 22)
        return format.Format.wFormatTag;
    return static_cast<WORD>(format.SubFormat.Data1);
}

MmioHandle open(const std::filesystem::path& path, DWORD flags)
{
    // The wide path goes to mmioOpenW, so non-ASCII file names open; the string lives until the
    // call returns.
    std::wstring name = path.wstring();
    return MmioHandle(mmioOpenW(name.data(), nullptr, flags));
}

// Reads one sample at bytes and gives it as a float; tag and bits must already be one of the
// combinations readAudioFile accepts.
float sampleAt(const unsigned char* bytes, WORD tag, WORD bits)
{
    if (tag == WAVE_FORMAT_IEEE_FLOAT && bits == 32)
    {
        float value = 0.0f;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    if (tag == WAVE_FORMAT_IEEE_FLOAT && bits == 64)
    {
        double value = 0.0;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<float>(value);
    }
    // Little-endian PCM, left-aligned into 32 bits so one scale fits every width.
    std::uint32_t word = 0;
    // Byte i goes to bit 8*(4-byteCount+i): for 24-bit, bytes 00 00 40 become 0x40000000, which
    // gives 0.5, and 16-bit 0x8000 becomes 0x80000000, which gives -1.0.
    const int byteCount = bits / 8;
    for (int i = 0; i < byteCount; ++i)
        word |= std::uint32_t(bytes[i]) << (8 * (4 - byteCount + i));
    return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(word)) / 2147483648.0);
}

} // namespace

// Descends into the RIFF WAVE form, reads the format chunk, then the data chunk, and
// de-interleaves it into one float vector per channel; any failure throws HostError.
AudioData readAudioFile(const std::filesystem::path& path)
{
    const MmioHandle file = open(path, MMIO_READ | MMIO_ALLOCBUF);
    if (!file)
        throw HostError("cannot read " + path.string());
    MMCKINFO riff{};
    riff.fccType = kWave;
    if (mmioDescend(file.get(), &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
        throw HostError(path.string() + " is not a WAV file");

    MMCKINFO formatChunk{};
    formatChunk.ckid = kFormat;
    WAVEFORMATEXTENSIBLE format{};
    // Both chunk searches are limited to the RIFF form, and the chunk must hold at least the plain
    // PCM header fields.
    if (mmioDescend(file.get(), &formatChunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR ||
        formatChunk.cksize < sizeof(PCMWAVEFORMAT))
        throw HostError(path.string() + " has no WAV format chunk");
    // Copies no more than the struct holds, so a longer chunk is cut off and a shorter one leaves
    // the rest of format at zero.
    const LONG formatBytes = LONG(std::min<DWORD>(formatChunk.cksize, sizeof format));
    if (mmioRead(file.get(), reinterpret_cast<HPSTR>(&format), formatBytes) != formatBytes)
        throw HostError("cannot read the format of " + path.string());
    // Leaves the format chunk, so the next search starts after it; a data chunk placed before the
    // format chunk is then not found.
    mmioAscend(file.get(), &formatChunk, 0);

    const WORD tag = formatTag(format);
    const WORD bits = format.Format.wBitsPerSample;
    const bool pcm = tag == WAVE_FORMAT_PCM && (bits == 16 || bits == 24 || bits == 32);
    const bool floating = tag == WAVE_FORMAT_IEEE_FLOAT && (bits == 32 || bits == 64);
    const std::size_t channels = format.Format.nChannels;
    // The tag from formatTag sees through the extensible wrapper, so an extensible 24-bit PCM file
    // passes just as a plain one does.
    if ((!pcm && !floating) || channels < 1 || format.Format.nSamplesPerSec < 1)
        throw HostError(path.string() + " is not 16-, 24- or 32-bit PCM or 32- or 64-bit float audio");

    MMCKINFO dataChunk{};
    dataChunk.ckid = kData;
    if (mmioDescend(file.get(), &dataChunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        throw HostError(path.string() + " has no audio data");
    // The buffer is sized from the chunk header, but only the bytes mmioRead returns are used
    // below.
    std::vector<unsigned char> bytes(dataChunk.cksize);
    const LONG got = mmioRead(file.get(), reinterpret_cast<HPSTR>(bytes.data()), LONG(bytes.size()));
    if (got < 0)
        throw HostError("cannot read the audio of " + path.string());

    const std::size_t sampleBytes = bits / 8;
    // A trailing partial frame is dropped: with 2 channels of 24 bits, 1000 bytes give 1000/6 =
    // 166 frames and the last 4 bytes are ignored.
    const std::size_t frames = std::size_t(got) / (sampleBytes * channels);
    AudioData audio;
    audio.sampleRateHz = format.Format.nSamplesPerSec;
    audio.channels.assign(channels, std::vector<float>(frames));
    for (std::size_t f = 0; f < frames; ++f)
    {
        for (std::size_t c = 0; c < channels; ++c)
            audio.channels[c][f] = sampleAt(&bytes[(f * channels + c) * sampleBytes], tag, bits);
    }
    return audio;
}

// Writes the channels interleaved as 32-bit float in a RIFF WAVE with format, fact and data
// chunks; every channel must hold audio.frames() samples.
void writeAudioFile(const std::filesystem::path& path, const AudioData& audio)
{
    if (audio.channels.empty())
        throw HostError("no channels to write to " + path.string());
    const MmioHandle file = open(path, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
    if (!file)
        throw HostError("cannot create " + path.string());
    const auto fail = [&path] { return HostError("cannot write " + path.string()); };

    const auto channels = audio.channels.size();
    const auto frames = std::size_t(audio.frames());
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    format.nChannels = WORD(channels);
    // The rate is rounded to the nearest integer, so 44100.4 Hz is written as 44100.
    format.nSamplesPerSec = DWORD(audio.sampleRateHz + 0.5);
    format.wBitsPerSample = 32;
    // Four bytes per channel per frame: stereo gives 8, and at 48000 Hz nAvgBytesPerSec is 384000.
    format.nBlockAlign = WORD(channels * sizeof(float));
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.cbSize = 0;

    std::vector<float> interleaved(frames * channels);
    for (std::size_t f = 0; f < frames; ++f)
    {
        for (std::size_t c = 0; c < channels; ++c)
            interleaved[f * channels + c] = audio.channels[c][f];
    }
    const DWORD frameCount = DWORD(frames);
    // Creates each chunk with its size set in advance, writes the payload and ascends, which
    // closes the chunk; any step that fails throws.
    const auto writeChunk = [&](FOURCC id, const void* data, LONG size)
    {
        MMCKINFO chunk{};
        chunk.ckid = id;
        chunk.cksize = DWORD(size);
        if (mmioCreateChunk(file.get(), &chunk, 0) != MMSYSERR_NOERROR ||
            mmioWrite(file.get(), static_cast<const char*>(data), size) != size ||
            mmioAscend(file.get(), &chunk, 0) != MMSYSERR_NOERROR)
            throw fail();
    };

    MMCKINFO riff{};
    riff.fccType = kWave;
    // The outer RIFF chunk has to exist before the inner chunks are written; the final ascend
    // below then closes it around them.
    if (mmioCreateChunk(file.get(), &riff, MMIO_CREATERIFF) != MMSYSERR_NOERROR)
        throw fail();
    writeChunk(kFormat, &format, LONG(sizeof format));
    // The fact chunk holds the count of frames per channel, which a non-PCM WAV carries beside its
    // format.
    writeChunk(kFact, &frameCount, LONG(sizeof frameCount));
    writeChunk(kData, interleaved.data(), LONG(interleaved.size() * sizeof(float)));
    if (mmioAscend(file.get(), &riff, 0) != MMSYSERR_NOERROR)
        throw fail();
}

} // namespace vst3host
