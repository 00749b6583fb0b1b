// Reads a UI description document (XML, root element "vstgui-ui-description") into its model.
// Sections: colors, gradients, fonts, bitmaps (PNG in base64), control-tags, custom (named attribute
// nodes) and templates. Unknown sections, nodes and attributes are kept out of the model or ignored.
#pragma once

#include "uidescriptionmodel.h"

#include <string_view>

namespace VSTGUI
{

// Embedded images larger than this many pixels are not decoded: the bitmap reads as missing. Cairo
// holds 4 bytes a pixel, and a few kilobytes of compressed data can claim gigabytes.
inline constexpr std::uint64_t kMaxBitmapPixels = std::uint64_t{1} << 24;

// Fills `model` from the text. Refuses (false, `model` untouched) a document that is not well-formed,
// has another root, holds bitmap data that is not base64, or nests views deeper than kMaxViewDepth.
bool parseUIDescription(std::string_view xml, UIDescriptionModel& model);

// "#rrggbb", "#rrggbbaa", a stock colour ("~ BlackCColor") or a colour of `named`.
bool parseColorText(std::string_view text, const std::map<std::string, CColor, std::less<>>& named,
                    CColor& color);

} // namespace VSTGUI
