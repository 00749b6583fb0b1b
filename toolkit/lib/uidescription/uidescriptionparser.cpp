/*
 * Turns UI description XML text into a UIDescriptionModel. The XML reader first builds an element
 * tree. Then one reader per section fills a local model in a fixed order: colours, gradients,
 * fonts, bitmaps, control tags, custom attributes and templates. Colours come before gradients
 * because gradient stops look up colours by name. A failure in the bitmaps or templates stage
 * abandons the whole result, so the caller's model is replaced only on full success.
 * parseColorText is also exported: the colour and gradient readers use it to resolve hex, stock
 * and named colours.
 */
#include "uidescriptionparser.h"

#include "../cbitmap.h"
#include "xmlreader.h"

#include <array>
#include <cstring>

namespace VSTGUI
{
namespace
{

// parseUIDescription compares the root element's name with this text exactly and refuses any other
// root.
constexpr std::string_view kRootName = "vstgui-ui-description";

// One built-in colour that parseColorText matches by its exact text.
struct StockColor
{
    std::string_view name;
    CColor color;
};

// parseColorText looks these up before the document's named colours. A document colour stored
// under one of these names is therefore never returned by name lookups.
constexpr std::array kStockColors{
    StockColor{"~ BlackCColor", kBlackCColor},     StockColor{"~ WhiteCColor", kWhiteCColor},
    StockColor{"~ GreyCColor", kGreyCColor},       StockColor{"~ RedCColor", kRedCColor},
    StockColor{"~ GreenCColor", kGreenCColor},     StockColor{"~ BlueCColor", kBlueCColor},
    StockColor{"~ YellowCColor", kYellowCColor},   StockColor{"~ CyanCColor", kCyanCColor},
    StockColor{"~ MagentaCColor", kMagentaCColor}, StockColor{"~ TransparentCColor", kTransparentCColor},
};

// Answers the value 0 to 15 of one hex digit in either case, or -1 so the caller can refuse the
// text.
int hexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes base64, skipping whitespace; answers false on any other character outside the alphabet.
bool decodeBase64(std::string_view text, std::vector<std::uint8_t>& out)
{
    // Maps the standard base64 alphabet to 0 to 63 and gives -1 for anything else.
    auto sextet = [](char c) -> int
    {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    // Each character adds 6 bits to `buffer`, and a byte is emitted once at least 8 are pending.
    // For example, four characters give 24 bits, which is 3 bytes. High bits shifted out of the
    // 32-bit buffer are never read again, because only the low `bits + 8` bits matter.
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text)
    {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        // Padding ends the input: later characters are not examined, and fewer than 8 leftover
        // bits are dropped.
        if (c == '=')
            break;
        const int v = sextet(c);
        if (v < 0)
            return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFFu));
        }
    }
    return true;
}

// Copies every attribute of the element. When a name repeats, the last value is kept in the map.
UIAttributes attributesOf(const XmlElement& element)
{
    UIAttributes::Map map;
    for (const auto& [name, value] : element.attributes)
        map[name] = value;
    return UIAttributes(std::move(map));
}

// The value of an attribute, empty when it is absent.
const std::string& attributeOf(const XmlElement& element, std::string_view name)
{
    // Static, so the returned reference stays valid after the call for absent attributes. The loop
    // returns the first attribute with a matching name.
    static const std::string kNone;
    for (const auto& [attributeName, value] : element.attributes)
    {
        if (attributeName == name)
            return value;
    }
    return kNone;
}

// Calls `visit` for every element `item` inside every element `section` of the root, in document order,
// stopping at the first call that answers false. Answers whether none did.
template <typename Visit>
bool allItems(const XmlElement& root, std::string_view section, std::string_view item, Visit&& visit)
{
    // Sections and items are matched by exact element name. Other children are skipped.
    for (const auto& sectionElement : root.children)
    {
        if (sectionElement.name != section)
            continue;
        for (const auto& itemElement : sectionElement.children)
        {
            if (itemElement.name == item && !visit(itemElement))
                return false;
        }
    }
    return true;
}

// The first child named `name`, or null.
const XmlElement* firstChild(const XmlElement& element, std::string_view name) noexcept
{
    for (const auto& child : element.children)
    {
        if (child.name == name)
            return &child;
    }
    return nullptr;
}

// The node and its "view" children, at most kMaxViewDepth levels deep.
bool readViewNode(const XmlElement& element, int depth, UIViewNode& node)
{
    // Templates start at depth 1, so a template may hold kMaxViewDepth levels including its root.
    // A deeper chain makes the whole parse fail.
    if (depth > kMaxViewDepth)
        return false;
    node.attributes = attributesOf(element);
    for (const auto& child : element.children)
    {
        if (child.name != "view")
            continue;
        // The child is appended first and filled in place, so recursion needs no copy. Children
        // not named "view" are ignored.
        node.children.emplace_back();
        if (!readViewNode(child, depth + 1, node.children.back()))
            return false;
    }
    return true;
}

void readColors(const XmlElement& root, UIDescriptionModel& model)
{
    // Colours are parsed against the map being filled, so a colour may name one defined earlier in
    // the document but not a later one. A repeated name overwrites, and entries with no name or an
    // unreadable rgba are skipped.
    allItems(root, "colors", "color",
             [&](const XmlElement& color)
             {
                 CColor value;
                 const auto& name = attributeOf(color, "name");
                 if (!name.empty() && parseColorText(attributeOf(color, "rgba"), model.colors, value))
                     model.colors[name] = value;
                 return true;
             });
}

void readGradients(const XmlElement& root, UIDescriptionModel& model)
{
    allItems(root, "gradients", "gradient",
             [&](const XmlElement& gradient)
             {
                 // Stops whose name, colour or start does not parse are skipped one by one. The
                 // gradient keeps the stops that did parse.
                 auto g = makeOwned<CGradient>();
                 for (const auto& stop : gradient.children)
                 {
                     CColor color;
                     double start = 0;
                     if (stop.name == "color-stop" &&
                         parseColorText(attributeOf(stop, "rgba"), model.colors, color) &&
                         UIAttributes::parseDouble(attributeOf(stop, "start"), start))
                         g->addColorStop(start, color);
                 }
                 // The gradient is stored even with no valid stops, and its name is not checked. A
                 // repeated name replaces the earlier gradient.
                 model.gradients[attributeOf(gradient, "name")] = g;
                 return true;
             });
}

void readFonts(const XmlElement& root, UIDescriptionModel& model)
{
    allItems(root, "fonts", "font",
             [&](const XmlElement& font)
             {
                 const auto attributes = attributesOf(font);
                 // Size 12 and the normal face are the defaults when the attributes are absent or
                 // unreadable. Each style flag is added only when it parses as true.
                 double fontSize = 12;
                 attributes.getDoubleAttribute("size", fontSize);
                 int32_t style = kNormalFace;
                 bool flag = false;
                 if (attributes.getBooleanAttribute("bold", flag) && flag)
                     style |= kBoldFace;
                 if (attributes.getBooleanAttribute("italic", flag) && flag)
                     style |= kItalicFace;
                 if (attributes.getBooleanAttribute("underline", flag) && flag)
                     style |= kUnderlineFace;
                 // An absent or empty font-name falls back to the stock family.
                 const auto* family = attributes.getAttributeValue("font-name");
                 model.fonts[attributeOf(font, "name")] = makeOwned<CFontDesc>(
                     family && !family->empty() ? *family : kStockFontFamily, fontSize, style);
                 return true;
             });
}

bool readBitmaps(const XmlElement& root, UIDescriptionModel& model)
{
    return allItems(root, "bitmaps", "bitmap",
                    [&](const XmlElement& bitmap)
                    {
                        UIBitmapEntry entry;
                        entry.path = attributeOf(bitmap, "path");
                        if (const auto* data = firstChild(bitmap, "data"))
                        {
                            // An encoding other than base64, or a character outside the alphabet,
                            // fails the whole parse rather than only this bitmap.
                            if (attributeOf(*data, "encoding") != "base64" ||
                                !decodeBase64(data->text, entry.png))
                                return false;
                            // Bytes that do not start like a PNG are left to the decoder to refuse.
                            const auto size = pngImageSize(entry.png);
                            // The pixel count is compared as a double. For example, 4096 by 4096
                            // is exactly 2^24 and is kept, while 4097 by 4096 exceeds the limit.
                            if (size && size->x * size->y > static_cast<double>(kMaxBitmapPixels))
                                entry = {};
                        }
                        model.bitmaps[attributeOf(bitmap, "name")] = std::move(entry);
                        return true;
                    });
}

void readControlTags(const XmlElement& root, UIDescriptionModel& model)
{
    allItems(root, "control-tags", "control-tag",
             [&](const XmlElement& tag)
             {
                 int32_t value = -1;
                 const auto& name = attributeOf(tag, "name");
                 // The ordered list keeps every valid entry, including duplicates. tagByName keeps
                 // the value of the last one with a given name.
                 if (!name.empty() && UIAttributes::parseInteger(attributeOf(tag, "tag"), value))
                 {
                     model.controlTags.emplace_back(name, value);
                     model.tagByName[name] = value;
                 }
                 return true;
             });
}

void readCustomAttributes(const XmlElement& root, UIDescriptionModel& model)
{
    allItems(root, "custom", "attributes",
             [&](const XmlElement& attributes)
             {
                 auto read = attributesOf(attributes);
                 // The "name" attribute becomes the map key, so it is removed from the stored
                 // attribute set.
                 read.removeAttribute("name");
                 model.customAttributes[attributeOf(attributes, "name")] = std::move(read);
                 return true;
             });
}

bool readTemplates(const XmlElement& root, UIDescriptionModel& model)
{
    for (const auto& element : root.children)
    {
        if (element.name != "template")
            continue;
        const auto& name = attributeOf(element, "name");
        // Nameless templates are skipped. For duplicate names the first template wins, and later
        // ones are ignored without reading their views.
        if (name.empty() || model.templates.contains(name))
            continue;
        UIViewNode view;
        // A depth failure in any template fails the parse.
        if (!readViewNode(element, 1, view))
            return false;
        model.templates[name] = std::move(view);
        // templateOrder records names in document order of their first appearance.
        model.templateOrder.push_back(name);
    }
    return true;
}

} // namespace

bool parseUIDescription(std::string_view xml, UIDescriptionModel& model)
{
    const auto readXml = getXmlDocumentReader();
    XmlElement root;
    // No reader available, unreadable XML or the wrong root all refuse before any section is read.
    if (!readXml || !readXml(xml, root) || root.name != kRootName)
        return false;
    // Sections are read into a local model, and `model` is assigned only at the end, so it is
    // untouched on failure.
    UIDescriptionModel read;
    readColors(root, read);
    readGradients(root, read);
    readFonts(root, read);
    if (!readBitmaps(root, read))
        return false;
    readControlTags(root, read);
    readCustomAttributes(root, read);
    if (!readTemplates(root, read))
        return false;
    model = std::move(read);
    return true;
}

bool parseColorText(std::string_view text, const std::map<std::string, CColor, std::less<>>& named,
                    CColor& color)
{
    // Only lengths 7 and 9 take the hex path. Other text starting with '#' falls through to the
    // stock and named lookups.
    if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9))
    {
        std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
        // (size - 1) / 2 gives the channel count. "#ff8000" has 3 channels and gives 255, 128, 0
        // with alpha staying 255; a 9-character text also sets alpha.
        for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i)
        {
            const int hi = hexDigit(text[1 + 2 * i]);
            const int lo = hexDigit(text[2 + 2 * i]);
            if (hi < 0 || lo < 0)
                return false;
            channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        color = CColor(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    // Order of lookup: hex, then stock names, then `named`. Text found in none of them answers
    // false and leaves `color` unchanged.
    for (const auto& stock : kStockColors)
    {
        if (text == stock.name)
        {
            color = stock.color;
            return true;
        }
    }
    const auto it = named.find(text);
    if (it == named.end())
        return false;
    color = it->second;
    return true;
}

} // namespace VSTGUI
