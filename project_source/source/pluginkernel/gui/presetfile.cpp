// The preset writer: the current value of every parameter as a fragment of the kernel's preset set-up
// code, in a text file the user names. The file's stem names the preset and its variable:
//
//	int index = 0;	/*** declare this once ... */
//	// --- Plugin Preset: Warm
//	PresetInfo* Warm = new PresetInfo(index++, "Warm");
//	initPresetParameters(Warm->presetParameters);
//	setPresetParameter(Warm->presetParameters, 1, -30);	// --- Threshold
//	...
//	addPreset(Warm);
//
// The variable is the stem made a C++ identifier (every other character an underscore, "preset_" before one
// that would start with a digit or an underscore); the name keeps the stem, as a C++ string literal. Values
// are the host's, in the parameter's own units, in the fewest digits that read back as the same double.
// Lines end with a line feed; the file has no byte-order mark.
#include "plugingui.h"

#include <array>
#include <cctype>
#include <charconv>
#include <locale>
#include <sstream>
#include <string>

namespace VSTGUI
{
namespace
{

constexpr const char* kDialogTitle = "Save Preset File";
constexpr const char* kDefaultFileName = "Preset_X.txt";

// The file part of `path` (after the last "\" or "/") without its last extension.
std::string presetStem(const std::string& path)
{
    const auto separator = path.find_last_of("\\/");
    std::string file = separator == std::string::npos ? path : path.substr(separator + 1);
    if (const auto dot = file.rfind('.'); dot != std::string::npos)
        file.erase(dot);
    return file;
}

// `stem` as a C++ identifier that is not reserved.
std::string identifierOf(const std::string& stem)
{
    std::string identifier;
    for (const char c : stem)
        identifier +=
            std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80 ? c : '_';
    if (identifier.empty() || identifier.front() == '_' ||
        std::isdigit(static_cast<unsigned char>(identifier.front())))
        identifier.insert(0, "preset_");
    // A double underscore is reserved anywhere in a name.
    for (auto at = identifier.find("__"); at != std::string::npos; at = identifier.find("__", at))
        identifier.erase(at, 1);
    return identifier;
}

// `text` as a C++ string literal's contents.
std::string literalOf(const std::string& text)
{
    std::string literal;
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return literal;
}

// The shortest decimal that reads back as `value`.
std::string numberText(double value)
{
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() ? std::string(digits.data(), end) : std::string("0");
}

// The path the user chose to save to, or empty when the dialog was cancelled or cannot be shown.
std::string choosePresetPath(CFrame* frame)
{
    SharedPointer<CNewFileSelector> selector =
        owned(CNewFileSelector::create(frame, CNewFileSelector::kSelectSaveFile));
    if (!selector)
        return {};
    selector->setTitle(kDialogTitle);
    selector->setDefaultSaveName(kDefaultFileName);
    if (!selector->runModal())
        return {};
    const char* chosen = selector->getSelectedFile(0);
    return chosen ? std::string(chosen) : std::string();
}

} // namespace

void PluginGUI::savePresetFile()
{
    if (!connector)
        return;
    const std::string path = choosePresetPath(frame);
    if (path.empty())
        return;
    CFileStream file;
    if (!file.open(path.c_str(), CFileStream::kWriteMode | CFileStream::kTruncateMode))
        return;

    const std::string stem = presetStem(path);
    const std::string variable = identifierOf(stem);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "\tint index = 0;\t/*** declare this once at the top of the presets function, comment out "
            "otherwise */\n"
         << "\t// --- Plugin Preset: " << stem << "\n"
         << "\tPresetInfo* " << variable << " = new PresetInfo(index++, \"" << literalOf(stem) << "\");\n"
         << "\tinitPresetParameters(" << variable << "->presetParameters);\n";
    // The last entry is the writer's own switch; the presets' list is no setting of a preset.
    for (std::size_t i = 0; i + 1 < guiParameters.size(); ++i)
    {
        const PluginParameter* parameter = guiParameters[i].get();
        if (!parameter || parameter->controlID == PRESET_LIST)
            continue;
        const auto id = static_cast<uint32_t>(parameter->controlID);
        text << "\tsetPresetParameter(" << variable << "->presetParameters, " << id << ", "
             << numberText(connector->getParameterActual(id)) << ");\t// --- " << parameter->controlName
             << "\n";
    }
    if (guiParameters.size() > 1)
        text << "\taddPreset(" << variable << ");\n\n";
    file << text.str();
    file.close();
}

} // namespace VSTGUI
