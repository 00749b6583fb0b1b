// uidesc-render FILE TEMPLATE OUT.png [--scale F] [--set TAG=VALUE]... [--entries TAG=A,B,...]...
//
// Builds a template of a UI description on the offscreen platform, sets the value of every control
// with a numeric tag, draws at the zoom factor and writes a PNG. --entries fills the option menus of
// a tag with entries (an editor fills them from its parameters).
#include "cairoexit.h"
#include "offscreenframe.h"
#include "offscreenplatform.h"
#include "vstgui.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace
{

// The largest image drawn, in pixels (8192 x 8192): the offscreen frame holds 4 bytes a pixel, and
// a description's sizes or the scale could otherwise ask for gigabytes.
constexpr double kMaxImagePixels = 1 << 26;

int usage()
{
    std::cerr << "usage: uidesc-render FILE TEMPLATE OUT.png [--scale F] [--set TAG=VALUE]... "
                 "[--entries TAG=A,B,...]...\n";
    return 2;
}

bool splitAssignment(const std::string& text, int32_t& tag, std::string& rest)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos || !UIAttributes::parseInteger(text.substr(0, equals), tag))
        return false;
    rest = text.substr(equals + 1);
    return true;
}

void applySettings(CViewContainer* root, const std::map<int32_t, float>& values,
                   const std::map<int32_t, std::vector<std::string>>& entries)
{
    root->forEachDescendant(
        [&](CView* view)
        {
            auto* control = dynamic_cast<CControl*>(view);
            if (!control)
                return;
            if (auto* menu = dynamic_cast<COptionMenu*>(control))
            {
                if (const auto it = entries.find(menu->getTag());
                    it != entries.end() && menu->getNbEntries() == 0)
                {
                    for (const auto& entry : it->second)
                        menu->addEntry(entry);
                    menu->setCurrent(0);
                }
            }
            if (const auto it = values.find(control->getTag()); it != values.end())
            {
                control->setValue(it->second);
                control->bounceValue();
                control->setDirty();
            }
        });
}

} // namespace

int render(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string file = argv[1];
    const std::string templateName = argv[2];
    const std::string outPath = argv[3];
    double scale = 1.0;
    std::map<int32_t, float> values;
    std::map<int32_t, std::vector<std::string>> entries;
    for (int i = 4; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage();
        const std::string argument = argv[++i];
        int32_t tag = 0;
        std::string rest;
        if (option == "--scale")
        {
            if (!UIAttributes::parseDouble(argument, scale) || scale <= 0)
                return usage();
        }
        else if (option == "--set")
        {
            double value = 0;
            if (!splitAssignment(argument, tag, rest) || !UIAttributes::parseDouble(rest, value))
                return usage();
            values[tag] = static_cast<float>(value);
        }
        else if (option == "--entries")
        {
            if (!splitAssignment(argument, tag, rest))
                return usage();
            std::istringstream stream(rest);
            auto& list = entries[tag];
            for (std::string entry; std::getline(stream, entry, ',');)
                list.push_back(entry);
        }
        else
            return usage();
    }

    auto description = makeOwned<UIDescription>(CResourceDescription(file));
    if (!description->parseFile(file))
    {
        std::cerr << "uidesc-render: cannot read the UI description " << file << "\n";
        return 1;
    }
    CView* view = description->createView(templateName.c_str(), nullptr);
    if (!view)
    {
        std::cerr << "uidesc-render: cannot build the template " << templateName << "\n";
        return 1;
    }
    const CCoord width = view->getWidth() * scale;
    const CCoord height = view->getHeight() * scale;
    if (!(width * height <= kMaxImagePixels))
    {
        view->forget();
        std::cerr << "uidesc-render: the template is too large to render at " << width << " x " << height
                  << "\n";
        return 1;
    }
    auto frame = makeOwned<CFrame>(CRect(0, 0, width, height), nullptr);
    if (!frame->open(nullptr, PlatformType::kOffscreen))
    {
        view->forget();
        std::cerr << "uidesc-render: cannot open an offscreen frame\n";
        return 1;
    }
    // Values set before the view joins the frame choose the pages that page switches build.
    if (auto* container = dynamic_cast<CViewContainer*>(view))
        applySettings(container, values, entries);
    frame->addView(view);
    frame->setTransform(CGraphicsTransform().scale(scale, scale));
    applySettings(frame, values, entries);
    Offscreen::renderFrame(frame);
    if (!Offscreen::getOffscreenFrame(frame)->writePNG(outPath))
    {
        std::cerr << "uidesc-render: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    Offscreen::install();
    const int result = render(argc, argv);
    releaseFontCachesAtExit();
    return result;
}
