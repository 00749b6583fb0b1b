#pragma once

#include <pluginterfaces/base/smartpointer.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vst3host
{

// A fresh SDK MemoryStream holding a copy of `bytes`, positioned at the start (what a host hands to
// setState).
Steinberg::IPtr<Steinberg::MemoryStream> makeStream(std::span<const std::uint8_t> bytes);
// Everything written to the stream, from its start to its size.
std::vector<std::uint8_t> streamBytes(const Steinberg::MemoryStream& stream);

// Whole-file binary I/O for state files; throws HostError on failure.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace vst3host
