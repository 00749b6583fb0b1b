/*
 * Checks a UI description's bitmaps against the PNG files in an art directory and writes a copy
 * that names every higher-scale picture beside its 1x bitmap. pngSize reads only the first 24
 * bytes of a file to get its pixel size, and fileName builds the file names that the scaled
 * entries point to. composeDescription parses the source, checks each bitmap's 1x file and then
 * each scaled file against it, inserts one entry per scale and saves. The first problem ends the
 * run with a message in `error`, before anything is written.
 */
#include "compose.h"

#include "images.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

namespace art
{
namespace
{

struct PixelSize
{
    std::uint32_t width;
    std::uint32_t height;
};

// The size a PNG file's header gives; nothing when the file is missing or no PNG.
std::optional<PixelSize> pngSize(const std::string& path)
{
    // A missing file or one shorter than 24 bytes leaves the stream failed, so the check below
    // answers nothing.
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    constexpr std::array<unsigned char, 16> kStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!file || !std::equal(kStart.begin(), kStart.end(), bytes.begin()))
        return std::nullopt;
    auto be32 = [&](std::size_t at)
    {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    // Width and height are read as big-endian values from bytes 16 and 20.
    return PixelSize{be32(16), be32(20)};
}

} // namespace

// For example ("knob", 2) gives "knob_2x.png", and scale 1 gives "knob.png".
std::string fileName(const char* name, int scale)
{
    std::string file = name;
    if (scale != 1)
        file.append("_").append(std::to_string(scale)).append("x");
    return file.append(".png");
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
    pugi::xml_node bitmaps = document.child("vstgui-ui-description").child("bitmaps");
    if (!bitmaps)
    {
        error = sourcePath + ": no bitmaps section";
        return false;
    }
    for (pugi::xml_node bitmap = bitmaps.child("bitmap"); bitmap; bitmap = bitmap.next_sibling("bitmap"))
    {
        const std::string name = bitmap.attribute("name").value();
        const auto base = pngSize(artDir + "/" + bitmap.attribute("path").value());
        if (!base)
        {
            error = "no image for the bitmap \"" + name + "\" in " + artDir;
            return false;
        }
        for (const int scale : kScales)
        {
            if (scale == 1)
                continue;
            const std::string file = fileName(name.c_str(), scale);
            const auto scaled = pngSize(artDir + "/" + file);
            // A base of 40 by 60 needs exactly 80 by 120 at scale 2; a missing file or one of any
            // other size fails.
            if (!scaled || scaled->width != base->width * static_cast<std::uint32_t>(scale) ||
                scaled->height != base->height * static_cast<std::uint32_t>(scale))
            {
                error = "no image " + file + " of \"" + name + "\" at its scale in " + artDir;
                return false;
            }
            // Moving `bitmap` to the new node makes the outer loop's next_sibling skip the
            // inserted entries, and keeps each scale's entry after the previous one, in kScales
            // order.
            bitmap = bitmaps.insert_child_after("bitmap", bitmap);
            const std::string scaledName =
                std::string(name).append("#").append(std::to_string(scale)).append("x");
            bitmap.append_attribute("name") = scaledName.c_str();
            bitmap.append_attribute("path") = file.c_str();
        }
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
