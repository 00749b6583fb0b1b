#include "vst3host/moduleinfo.h"

#include <pluginterfaces/base/funknown.h>

#include <cstdio>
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

std::vector<std::string> splitSubCategories(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    for (std::size_t start = 0;;)
    {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

std::string classId(const Steinberg::TUID cid)
{
    Steinberg::char8 text[33]{};
    Steinberg::FUID::fromTUID(cid).toString(text);
    return text;
}

} // namespace

std::string moduleInfoJson(const Module& module, const std::string& moduleName)
{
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
        json << (i == 0 ? "\n" : ",\n") << "    {\n"
             << "      \"CID\": " << jsonString(classId(c.cid)) << ",\n"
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
             << "      \"Snapshots\": []\n"
             << "    }";
    }
    json << (classes.empty() ? "]\n" : "\n  ]\n") << "}\n";
    return json.str();
}

} // namespace vst3host
