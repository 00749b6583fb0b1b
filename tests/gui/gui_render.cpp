// gui-render: draws pages of the shipped editor, as the controller builds them on the offscreen
// platform with the compressor's default settings and the needle meter settled on a value.
//
//   gui-render OUT.png [--page Main|Filter|Options|About] [--size 0..5] [--meter V] [--content-scale F]
//   gui-render --all DIR      every page at 65, 100 and 150 % into DIR/<page>-<percent>.png
//   gui-render --demo OUT.png the demonstration description of every extended control and custom view
//                             (tests/gui/data/demo.uidesc), its wave views fed and its meters at 0.6
//
// Sizes are the "Scale GUI" entries: 0 Tiny (65 %), 1 Small, 2 Medium, 3 Normal (100 %, the default),
// 4 Large, 5 Giant (150 %). The meter value defaults to 0.6. A content scale (a host's display scale, 2 for
// the 2x snapshot hosts show in their plug-in browsers) multiplies the size, 1 by default.
//
// The expected image of the rendering test is regenerated, when the art or the description changes,
// with: build/bin/gui-render tests/gui/data/main-100.png
#include "cairoexit.h"
#include "guitest_support.h"
#include "offscreenplatform.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

using namespace VSTGUI;
using namespace VSTGUI::Test;

namespace
{

int usage()
{
    std::cerr << "usage: gui-render OUT.png [--page Main|Filter|Options|About] [--size 0..5] [--meter V]"
                 " [--content-scale F]\n"
                 "       gui-render --all DIR\n"
                 "       gui-render --demo OUT.png\n";
    return 2;
}

bool readPage(const std::string& text, int32_t& page)
{
    for (int32_t i = 0; i < kPageCount; ++i)
    {
        if (text == kPageNames[i])
        {
            page = i;
            return true;
        }
    }
    return false;
}

int renderAll(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    constexpr struct
    {
        int32_t sizeIndex;
        int percent;
    } kSizes[] = {{0, 65}, {3, 100}, {5, 150}};
    for (int32_t page = 0; page < kPageCount; ++page)
    {
        for (const auto& size : kSizes)
        {
            const auto path =
                folder / (std::string(kPageNames[page]) + "-" + std::to_string(size.percent) + ".png");
            if (!renderEditorPage({page, size.sizeIndex, 0.6f}, path.string()))
            {
                std::cerr << "gui-render: could not draw " << path << "\n";
                return 1;
            }
        }
    }
    return 0;
}

int run(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string first = argv[1];
    if (first == "--all")
        return argc == 3 ? renderAll(argv[2]) : usage();
    if (first == "--demo")
    {
        if (argc != 3)
            return usage();
        if (const auto folder = std::filesystem::path(argv[2]).parent_path(); !folder.empty())
            std::filesystem::create_directories(folder);
        if (renderDemo(argv[2]))
            return 0;
        std::cerr << "gui-render: could not draw the demonstration to " << argv[2] << "\n";
        return 1;
    }
    RenderSettings settings;
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--page" && readPage(value, settings.page))
            continue;
        if (option == "--size")
            settings.sizeIndex = std::atoi(value.c_str());
        else if (option == "--meter")
            settings.meter = std::strtof(value.c_str(), nullptr);
        else if (option == "--content-scale")
            settings.contentScale = std::strtod(value.c_str(), nullptr);
        else
            return usage();
    }
    if (argc % 2 != 0)
        return usage();
    if (!renderEditorPage(settings, first))
    {
        std::cerr << "gui-render: could not draw " << first << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Offscreen::install();
    const int result = run(argc, argv);
    releaseFontCachesAtExit();
    return result;
}
