/*
 * Builds a JSON description of a loaded module. It takes the module name from the bundle's file
 * stem and the version from the first class. It writes the factory's vendor, URL, e-mail and
 * flags, then each class's fields, its '|'-separated sub-categories split into an array, and the
 * PNG snapshots found for its ID in the bundle's Snapshots folder. The text is written by hand
 * into an ostringstream. Every string goes through jsonString, and separators are chosen by index
 * so that no array ends with a comma. "Compatibility" is always written as an empty array.
 */
#include "vst3host/moduleinfo.h"

#include <pluginterfaces/base/funknown.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace vst3host
{
namespace
{

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
        else
        {
            out += c;
        }
    }
    return out + "\"";
}

const char* boolean(bool value) noexcept
{
    return value ? "true" : "false";
}

// "Fx|Delay" gives ["Fx", "Delay"] and "Fx||" gives ["Fx", "", ""]. Empty text gives no parts
// rather than one empty part.
std::vector<std::string> splitSubCategories(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    for (std::size_t start = 0;;)
    {
        const std::size_t bar = text.find('|', start);
        // On the last part bar is npos, so bar - start is a huge count and substr takes the rest
        // of the string.
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// FUID::toString writes the 16-byte ID as 32 characters, and the 33rd byte holds the terminator.
std::string classId(const Steinberg::TUID cid)
{
    Steinberg::char8 text[33]{};
    Steinberg::FUID::fromTUID(cid).toString(text);
    return text;
}

// path is relative to the bundle's root, as it is written into the JSON.
struct Snapshot
{
    double scale;
    std::string path;
};

// The class's pictures in the bundle's snapshot folder, smallest scale first.
std::vector<Snapshot> snapshotsOf(const std::filesystem::path& bundle, const std::string& cid)
{
    // A missing folder, or an iterator that fails to open, yields an empty list instead of an
    // exception.
    const std::filesystem::path folder = bundle / "Contents" / "Resources" / "Snapshots";
    std::vector<Snapshot> found;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return found;
    const std::string prefix = cid + "_snapshot";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        // Accepted names are the prefix, an optional scale suffix and ".png": "<cid>_snapshot.png"
        // has scale 1.0 and "<cid>_snapshot_2.0x.png" has scale 2.0. Any other file is skipped.
        if (name.size() < prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        double scale = 1.0;
        if (!rest.empty())
        {
            // "_2.0x": an underscore, a positive number and an x, nothing else.
            if (rest.size() < 3 || rest.front() != '_' || rest.back() != 'x')
                continue;
            // The text between the underscore and the x: "_2.0x" gives "2.0". strtod must use all
            // of it, so "2.0a" is rejected, and !(scale > 0.0) also rejects zero, negatives and
            // NaN.
            const std::string number = rest.substr(1, rest.size() - 2);
            char* end = nullptr;
            scale = std::strtod(number.c_str(), &end);
            if (end != number.c_str() + number.size() || !(scale > 0.0))
                continue;
        }
        found.push_back({scale, "Contents/Resources/Snapshots/" + name});
    }
    // std::sort is not stable, so two files with the same scale may come out in either order.
    std::sort(found.begin(), found.end(),
              [](const Snapshot& a, const Snapshot& b) { return a.scale < b.scale; });
    return found;
}

// One decimal place: 2 becomes "2.0" and 1.5 becomes "1.5".
std::string scaleText(double scale)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", scale);
    return text;
}

} // namespace

std::string moduleInfoJson(const Module& module, const std::filesystem::path& bundle)
{
    // stem drops the last extension: "Foo.vst3" becomes "Foo".
    const std::string moduleName = bundle.stem().string();
    // factoryInfo throws HostError when the factory gives no information, and then no JSON is
    // produced.
    const FactoryInfo factory = module.factoryInfo();
    const std::vector<ClassInfo> classes = module.classes();
    std::ostringstream json;
    json << "{\n"
         << "  \"Name\": " << jsonString(moduleName) << ",\n"
         << "  \"Version\": " << jsonString(classes.empty() ? std::string() : classes.front().version)
         << ",\n"
         << "  \"Factory Info\": {\n"
         << "    \"Vendor\": " << jsonString(factory.vendor) << ",\n"
         << "    \"URL\": " << jsonString(factory.url) << ",\n"
         << "    \"E-Mail\": " << jsonString(factory.email) << ",\n"
         << "    \"Flags\": {\n"
         << "      \"Unicode\": " << boolean(factory.flags & Steinberg::PFactoryInfo::kUnicode) << ",\n"
         << "      \"Classes Discardable\": "
         << boolean(factory.flags & Steinberg::PFactoryInfo::kClassesDiscardable) << ",\n"
         << "      \"Component Non Discardable\": "
         << boolean(factory.flags & Steinberg::PFactoryInfo::kComponentNonDiscardable) << "\n"
         << "    }\n"
         << "  },\n"
         << "  \"Compatibility\": [],\n"
         << "  \"Classes\": [";
    for (std::size_t i = 0; i < classes.size(); ++i)
    {
        const ClassInfo& c = classes[i];
        const std::string cid = classId(c.cid);
        // The first class is preceded by "\n" and each later one by ",\n", so the array never ends
        // with a comma.
        json << (i == 0 ? "\n" : ",\n") << "    {\n"
             << "      \"CID\": " << jsonString(cid) << ",\n"
             << "      \"Category\": " << jsonString(c.category) << ",\n"
             << "      \"Name\": " << jsonString(c.name) << ",\n"
             << "      \"Vendor\": " << jsonString(c.vendor) << ",\n"
             << "      \"Version\": " << jsonString(c.version) << ",\n"
             << "      \"SDKVersion\": " << jsonString(c.sdkVersion) << ",\n"
             << "      \"Sub Categories\": [";
        const auto subCategories = splitSubCategories(c.subCategories);
        for (std::size_t s = 0; s < subCategories.size(); ++s)
            json << (s == 0 ? "" : ", ") << jsonString(subCategories[s]);
        json << "],\n"
             << "      \"Class Flags\": " << c.classFlags << ",\n"
             << "      \"Cardinality\": " << c.cardinality << ",\n"
             << "      \"Snapshots\": [";
        // Snapshot files are matched against the same CID text written above, so their names must
        // use that exact form.
        const std::vector<Snapshot> snapshots = snapshotsOf(bundle, cid);
        for (std::size_t s = 0; s < snapshots.size(); ++s)
            json << (s == 0 ? "\n" : ",\n") << "        {\n"
                 << "          \"Scale Factor\": " << scaleText(snapshots[s].scale) << ",\n"
                 << "          \"Path\": " << jsonString(snapshots[s].path) << "\n"
                 << "        }";
        // An empty array closes on the same line as "[" ("[]"); a non-empty one closes on its own
        // indented line.
        json << (snapshots.empty() ? "]\n" : "\n      ]\n") << "    }";
    }
    json << (classes.empty() ? "]\n" : "\n  ]\n") << "}\n";
    return json.str();
}

} // namespace vst3host
