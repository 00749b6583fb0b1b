// Composes the editor's UI description: the source names each bitmap's PNG by file name, the composed
// description carries the PNG itself, base64 in a <data> child, as the editor reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art
{

std::string encodeBase64(const std::vector<std::uint8_t>& bytes);

// Reads `sourcePath`, inlines every bitmap from `artDir` and writes `outPath`. On failure answers false
// and says why in `error`.
bool composeDescription(const std::string& sourcePath, const std::string& artDir, const std::string& outPath,
                        std::string& error);

} // namespace art
