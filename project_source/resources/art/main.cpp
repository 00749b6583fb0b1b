// vornik-art images OUTDIR
//     Draws every image of the editor at every scale into OUTDIR as 8-bit RGBA PNGs: NAME.png as the
//     description names the bitmap, NAME_2x.png at twice the size.
// vornik-art compose SOURCE.uidesc ARTDIR OUT.uidesc
//     Writes the description with every bitmap's scaled images added, once ARTDIR holds them all.
// vornik-art installer OUTDIR
//     Draws the Windows installer's icon, header and welcome picture from the same art (installer.h).
#include "compose.h"
#include "images.h"
#include "installer.h"

#include <iostream>
#include <string>

namespace
{

int usage()
{
    std::cerr << "usage: vornik-art images OUTDIR\n"
                 "       vornik-art compose SOURCE.uidesc ARTDIR OUT.uidesc\n"
                 "       vornik-art installer OUTDIR\n";
    return 2;
}

bool loadFonts()
{
    if (art::loadFonts())
        return true;
    std::cerr << "vornik-art: the DejaVu fonts are missing from " << VORNIK_FONT_DIR << "\n";
    art::releaseFonts();
    return false;
}

int writeImages(const std::string& outDir)
{
    if (!loadFonts())
        return 1;
    int result = 0;
    for (const art::ImageSpec& spec : art::kImages)
    {
        for (const int scale : art::kScales)
        {
            art::Image image(spec.width, spec.height, scale);
            spec.draw(image);
            const std::string path = outDir + "/" + art::fileName(spec.name, scale);
            if (!image.writePng(path))
            {
                std::cerr << "vornik-art: cannot write " << path << "\n";
                result = 1;
            }
        }
    }
    art::releaseFonts();
    return result;
}

int writeInstallerArt(const std::string& outDir)
{
    if (!loadFonts())
        return 1;
    std::string error;
    const bool written = art::writeInstallerArt(outDir, error);
    art::releaseFonts();
    if (written)
        return 0;
    std::cerr << "vornik-art: " << error << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "images" && argc == 3)
        return writeImages(argv[2]);
    if (command == "installer" && argc == 3)
        return writeInstallerArt(argv[2]);
    if (command == "compose" && argc == 5)
    {
        std::string error;
        if (art::composeDescription(argv[2], argv[3], argv[4], error))
            return 0;
        std::cerr << "vornik-art: " << error << "\n";
        return 1;
    }
    return usage();
}
