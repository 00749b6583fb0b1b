/*
 * Moves bytes between spans, Steinberg memory streams and files. makeStream and streamBytes
 * convert to and from a MemoryStream. readFileBytes and writeFileBytes read or replace a whole
 * file and throw HostError when it cannot be opened or transferred.
 */
#include "vst3host/streams.h"

#include "vst3host/error.h"

#include <fstream>
#include <iterator>

namespace vst3host
{

Steinberg::IPtr<Steinberg::MemoryStream> makeStream(std::span<const std::uint8_t> bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    if (!bytes.empty())
    {
        // MemoryStream::write takes a mutable pointer but only copies from it.
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        stream->write(copy.data(), Steinberg::int32(copy.size()), nullptr);
        // Rewound so a reader starts at the first byte; an empty span gives an empty stream at
        // position 0.
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    }
    return stream;
}

std::vector<std::uint8_t> streamBytes(const Steinberg::MemoryStream& stream)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream.getData());
    // A stream nothing was written to has no buffer; that gives an empty vector.
    if (data == nullptr)
        return {};
    // Copies getSize bytes from the buffer's start, whatever the stream's current position.
    return std::vector<std::uint8_t>(data, data + stream.getSize());
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw HostError("cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of file stops the iterators and is not an error; only bad() marks a failed
    // read.
    if (in.bad())
        throw HostError("cannot read " + path.string());
    return bytes;
}

void writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    // trunc replaces any existing file, so a shorter write leaves no old bytes behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw HostError("cannot create " + path.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw HostError("cannot write " + path.string());
}

} // namespace vst3host
