#include "compose.h"

#include <pugixml.hpp>

#include <fstream>
#include <iterator>

namespace art
{
namespace
{

constexpr std::size_t kBase64LineLength = 76;
// The <data> text sits four levels deep: description, bitmaps, bitmap, data.
constexpr const char* kDataIndent = "\t\t\t\t";
constexpr const char* kDataCloseIndent = "\t\t\t";

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// The base64 text laid out in indented lines, as the data node's content.
std::string dataText(const std::vector<std::uint8_t>& png)
{
    const std::string encoded = encodeBase64(png);
    std::string text = "\n";
    for (std::size_t i = 0; i < encoded.size(); i += kBase64LineLength)
    {
        text += kDataIndent;
        text += encoded.substr(i, kBase64LineLength);
        text += '\n';
    }
    text += kDataCloseIndent;
    return text;
}

} // namespace

std::string encodeBase64(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3)
    {
        const std::uint32_t v =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        if (rest == 2)
            v |= std::uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool composeDescription(const std::string& sourcePath, const std::string& artDir, const std::string& outPath,
                        std::string& error)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(sourcePath.c_str());
    if (!parsed)
    {
        error = sourcePath + ": " + parsed.description();
        return false;
    }
    const pugi::xml_node bitmaps = document.child("vstgui-ui-description").child("bitmaps");
    if (!bitmaps)
    {
        error = sourcePath + ": no bitmaps section";
        return false;
    }
    for (pugi::xml_node bitmap : bitmaps.children("bitmap"))
    {
        const std::string file = bitmap.attribute("path").value();
        std::vector<std::uint8_t> png;
        if (file.empty() || !readFile(artDir + "/" + file, png) || png.empty())
        {
            error = "no image for the bitmap \"" + std::string(bitmap.attribute("name").value()) + "\" in " +
                    artDir;
            return false;
        }
        bitmap.remove_children();
        pugi::xml_node data = bitmap.append_child("data");
        data.append_attribute("encoding") = "base64";
        data.append_child(pugi::node_pcdata).set_value(dataText(png).c_str());
    }
    // The default declaration is <?xml version="1.0"?>; indentation with tabs, LF line ends.
    if (!document.save_file(outPath.c_str(), "\t", pugi::format_indent, pugi::encoding_utf8))
    {
        error = "cannot write " + outPath;
        return false;
    }
    return true;
}

} // namespace art
