// Composes the editor's UI description: the source names each bitmap's 1x PNG by file name; the composed
// description also names, beside each bitmap NAME, the same picture at every higher scale the art is drawn
// at (the bitmap NAME#2x from NAME_2x.png), which the toolkit's scale suffix makes a representation of NAME.
// The PNGs themselves travel beside the description, as resources of the module under their file names.
#pragma once

#include <string>

namespace art
{

// Reads `sourcePath`, checks that `artDir` holds every bitmap's PNG at every scale, each exactly that
// many times the 1x size, and writes the description with the scaled bitmaps added to `outPath`. On
// failure answers false and says why in `error`.
bool composeDescription(const std::string& sourcePath, const std::string& artDir, const std::string& outPath,
                        std::string& error);

} // namespace art
