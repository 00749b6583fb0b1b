// The preset writer, run as the user runs it: a control tagged WRITE_PRESET_FILE changes, the save
// dialog answers with a path (injected here), and the file holds the host's values as preset code.
#include "shippededitor.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace VSTGUI::Test
{
namespace
{

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The shipped editor with a button tagged WRITE_PRESET_FILE and a scratch folder for the files.
class PresetWriter : public ShippedEditor
{
protected:
    void SetUp() override
    {
        folder =
            fs::temp_directory_path() /
            ("vornik-preset-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(open());
        writer = new COnOffButton(CRect(0, 0, 10, 10), &gui);
        frame()->addView(writer);
        writer->setTag(WRITE_PRESET_FILE);
    }
    void TearDown() override
    {
        ShippedEditor::TearDown();
        fs::remove_all(folder);
    }
    // Presses the writer's button while the save dialog answers `chosen` (nothing: cancelled).
    std::vector<FileSelectorRequest> pressWriter(std::optional<std::string> chosen)
    {
        const DialogAnswer dialog(std::move(chosen));
        clickAt(frame(), CPoint(5, 5));
        return dialog.requests();
    }

    fs::path folder;
    COnOffButton* writer{nullptr};
};

TEST_F(PresetWriter, WritesEveryParameterWithTheHostsValueInEveryNumberFormByteForByte)
{
    // One value per parameter, in registration order; the fixture spells out how each is written.
    const std::pair<uint32_t, double> values[] = {
        {0, 0.},          {1, -30.},         {2, 0.5},      {3, 1000.},     {4, 1e-5},
        {5, 1234567.},    {6, 123456.},      {7, 3.},       {8, 0.0001},    {9, 1e6},
        {10, 3.14159265}, {11, 0.000123456}, {12, -2.5e-7}, {13, 999999.5}, {14, 100.25},
        {39, -0.},        {15, 0.84},        {131077, 3.},  {17, 62.5}};
    for (const auto& [id, value] : values)
        connector.actual[id] = value;
    const fs::path path = folder / "Warm.Comp.txt";
    // An existing file is replaced, not appended to.
    writeBytes(path, std::string(4096, 'x'));

    const auto requests = pressWriter(path.string());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].style, FileSelectorRequest::Style::kSelectSaveFile);
    EXPECT_EQ(requests[0].title, "Save Preset File");
    EXPECT_EQ(requests[0].defaultSaveName, "Preset_X.txt");
    EXPECT_EQ(readBytes(path), readBytes(GUI_DATA_DIR "/preset-Warm.Comp.txt"));
    // The switch snaps back and nothing is reported.
    EXPECT_EQ(writer->getValue(), 0.f);
    EXPECT_TRUE(connector.reports.empty());
}

// What the writer wrote is code that compiles beside the kernel's preset functions, and every value reads
// back as the same double.
TEST_F(PresetWriter, TheFileCompilesAndItsValuesReadBackExactly)
{
    const std::pair<uint32_t, double> values[] = {{1, -30.000000000000004}, {10, 3.14159265}, {11, 0.1 + 0.2},
                                                  {13, 999999.5},           {15, -0.},        {3, 1e-300}};
    for (const auto& [id, value] : values)
        connector.actual[id] = value;
    const fs::path path = folder / "9 Warm.Comp \"live\".txt";
    pressWriter(path.string());
    const std::string text = readBytes(path);

    std::map<uint32_t, double> written;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        const auto call = line.find("->presetParameters, ");
        if (line.find("setPresetParameter(") == std::string::npos || call == std::string::npos)
            continue;
        const char* at = line.c_str() + call + std::strlen("->presetParameters, ");
        char* end = nullptr;
        const auto id = static_cast<uint32_t>(std::strtoul(at, &end, 10));
        written[id] = std::strtod(end + 2, nullptr);
    }
    for (const auto& [id, value] : values)
    {
        ASSERT_TRUE(written.count(id)) << id;
        EXPECT_EQ(std::memcmp(&written[id], &value, sizeof value), 0) << id << ": " << written[id];
    }
    // The editor's list of the presets is no setting of a preset.
    EXPECT_FALSE(written.count(PRESET_LIST));

#ifdef VORNIK_CXX_COMPILER
    const fs::path source = folder / "presets.cpp";
    std::ofstream(source) << "#include <vector>\n"
                             "struct PresetEntry { unsigned id; double value; };\n"
                             "struct PresetInfo { PresetInfo(int, const char*) {} std::vector<PresetEntry> "
                             "presetParameters; };\n"
                             "void initPresetParameters(std::vector<PresetEntry>&) {}\n"
                             "void setPresetParameter(std::vector<PresetEntry>&, unsigned, double) {}\n"
                             "void addPreset(PresetInfo*) {}\n"
                             "void presets()\n{\n"
                          << text << "}\n";
    const std::string command =
        std::string(VORNIK_CXX_COMPILER) + " -std=c++20 -fsyntax-only -Werror \"" + source.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << text;
#endif
}

TEST_F(PresetWriter, TheStemIsTheFilePartWithoutItsLastExtension)
{
    struct Case
    {
        const char* file; // inside the scratch folder
        const char* stem;
        const char* variable; // the stem as a C++ identifier
        const char* name;     // the stem as a C++ string literal's contents
    };
    fs::create_directories(folder / "dir.v2");
    const Case cases[] = {
        {"Soft", "Soft", "Soft", "Soft"},
        {"dir.v2/Soft", "Soft", "Soft", "Soft"},
        {"Bright.txt", "Bright", "Bright", "Bright"},
        {"a.b.c", "a.b", "a_b", "a.b"},
        {"7 strings.txt", "7 strings", "preset_7_strings", "7 strings"},
        {"_Lead--Tone\"x\".txt", "_Lead--Tone\"x\"", "preset_Lead_Tone_x_", "_Lead--Tone\\\"x\\\""},
        // On Linux a backslash is part of a file name; the stem still starts after it.
        {"dir.v2/old\\Dark.preset", "Dark", "Dark", "Dark"},
    };
    for (const auto& c : cases)
    {
        const fs::path path = folder / c.file;
        pressWriter(path.string());
        const std::string text = readBytes(path);
        const std::string variable = c.variable;
        EXPECT_NE(text.find("\t// --- Plugin Preset: " + std::string(c.stem) + "\n"), std::string::npos)
            << c.file;
        EXPECT_NE(
            text.find("\tPresetInfo* " + variable + " = new PresetInfo(index++, \"" + c.name + "\");\n"),
            std::string::npos)
            << c.file;
        EXPECT_NE(
            text.find("\tsetPresetParameter(" + variable + "->presetParameters, 1, 0);\t// --- Threshold\n"),
            std::string::npos)
            << c.file;
    }
}

TEST_F(PresetWriter, ACancelledDialogOrAFileThatCannotBeOpenedWritesNothing)
{
    const fs::path existing = folder / "Keep.txt";
    writeBytes(existing, "untouched");
    EXPECT_EQ(pressWriter(std::nullopt).size(), 1u);
    EXPECT_EQ(pressWriter(std::string()).size(), 1u);
    EXPECT_EQ(readBytes(existing), "untouched");

    pressWriter((folder / "missing" / "Lost.txt").string());
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_EQ(writer->getValue(), 0.f);
    EXPECT_TRUE(connector.reports.empty());
}

TEST(PresetWriterAlone, WithoutKernelParametersTheFileHoldsTheHeaderOnlyAndWithoutConnectorNoDialogRuns)
{
    const fs::path path = fs::temp_directory_path() / "vornik-preset-Empty.txt";
    const ParameterList none;
    FakeConnector connector(none);
    PluginGUI gui("PluginGUI.uidesc");
    ASSERT_TRUE(gui.openEditor("Editor", nullptr, &none, PlatformType::kOffscreen, &connector));
    {
        const DialogAnswer dialog(path.string());
        gui.savePresetFile();
    }
    EXPECT_EQ(readBytes(path),
              "\tint index = 0;\t/*** declare this once at the top of the presets function, "
              "comment out otherwise */\n"
              "\t// --- Plugin Preset: vornik-preset-Empty\n"
              "\tPresetInfo* vornik_preset_Empty = new PresetInfo(index++, \"vornik-preset-Empty\");\n"
              "\tinitPresetParameters(vornik_preset_Empty->presetParameters);\n");
    gui.closeEditor();
    fs::remove(path);

    PluginGUI unconnected("PluginGUI.uidesc");
    ASSERT_TRUE(unconnected.openEditor("Editor", nullptr, &none, PlatformType::kOffscreen, nullptr));
    const DialogAnswer dialog(path.string());
    unconnected.savePresetFile();
    EXPECT_TRUE(dialog.requests().empty());
    EXPECT_FALSE(fs::exists(path));
    unconnected.closeEditor();
}

} // namespace
} // namespace VSTGUI::Test
