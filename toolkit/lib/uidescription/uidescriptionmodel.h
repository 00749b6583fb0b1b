// What a UI description document holds, as the parser reads it and the builder and the lookups use
// it: colours, gradients, fonts, bitmaps (undecoded), control tags, custom attribute nodes and the
// templates with their trees of view nodes.
#pragma once

#include "../ccolor.h"
#include "../cfont.h"
#include "../cgradient.h"
#include "uiattributes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace VSTGUI
{

// Views nest at most this deep in a template, and in a view built from templates within templates.
inline constexpr int kMaxViewDepth = 64;

struct UIViewNode
{
    UIAttributes attributes;
    std::vector<UIViewNode> children;
};

struct UIBitmapEntry
{
    // PNG bytes from the document; when there are none, the bitmap is the resource `path`.
    std::vector<std::uint8_t> png;
    std::string path;
};

struct UIDescriptionModel
{
    std::map<std::string, CColor, std::less<>> colors;
    std::map<std::string, SharedPointer<CGradient>, std::less<>> gradients;
    std::map<std::string, SharedPointer<CFontDesc>, std::less<>> fonts;
    std::map<std::string, UIBitmapEntry, std::less<>> bitmaps;
    // In document order.
    std::vector<std::pair<std::string, int32_t>> controlTags;
    std::map<std::string, int32_t, std::less<>> tagByName;
    std::map<std::string, UIAttributes, std::less<>> customAttributes;
    // The first template of a name; the template node's attributes are those of its root view.
    std::map<std::string, UIViewNode, std::less<>> templates;
    std::vector<std::string> templateOrder;
};

} // namespace VSTGUI
