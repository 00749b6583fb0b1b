/*
 * Checks that save-file dialogs are run through an external zenity or kdialog program found on
 * PATH. The fixture replaces PATH with a temporary directory of shell scripts that record their
 * arguments and print a chosen answer, so each test can see which program ran, what it received,
 * and how its output and exit status become the result. The last test installs the X11 platform
 * and checks that its factory sends save requests down the same path, and that installing leaves a
 * factory already set in place.
 */
#include <gtest/gtest.h>

#include "cairoplatformfactory.h"
#include "savefiledialog.h"
#include "x11platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace VSTGUI::X11
{
namespace
{

namespace fs = std::filesystem;

// Puts fake dialog programs in a private directory that alone makes up PATH, and restores PATH afterwards.
class FakeDialogPath : public ::testing::Test
{
protected:
    // Runs before each test, so every test starts with an empty program directory and PATH
    // pointing only at it.
    void SetUp() override
    {
        // PATH may be unset; it is then stored as empty, and TearDown sets PATH to an empty string
        // instead of unsetting it.
        const char* old = std::getenv("PATH");
        oldPath = old != nullptr ? old : "";
        std::string pattern = (fs::temp_directory_path() / "fakedialog-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, which is why it gets the writable buffer of a
        // std::string; a failed ASSERT here ends the test before PATH is touched.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // With PATH holding only this directory, only the fake programs added by the test can be
        // found.
        setenv("PATH", dir.c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        // Removes the scripts together with every .args file they wrote.
        fs::remove_all(dir);
    }

    // A program that writes each argument on its own line to <name>.args, prints `output` and exits with
    // `status`. It uses shell builtins only, as PATH holds nothing else.
    void addProgram(const std::string& name, const std::string& output, int status)
    {
        // Each run overwrites the .args file, so argsOf always shows the latest call; `output` is
        // placed inside single quotes, so it must not contain a single quote.
        const auto path = dir / name;
        std::ofstream script(path);
        script << "#!/bin/sh\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir / (name + ".args")).string()
               << "'\n"
               << "printf '%s' '" << output << "'\n"
               << "exit " << status << "\n";
        script.close();
        // The owner gets read, write and execute, which the script needs to run.
        fs::permissions(path, fs::perms::owner_all);
    }

    // If the program never ran, no file exists and the answer is an empty string.
    std::string argsOf(const std::string& name) const
    {
        std::ifstream in(dir / (name + ".args"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string oldPath;
    fs::path dir;
};

// Both programs exist, and zenity is the one used; the trailing newline of its answer is not part
// of the path.
TEST_F(FakeDialogPath, ZenityAnswersTheChosenPathAndGetsArgumentsVerbatim)
{
    addProgram("zenity", "/home/u/My Preset.txt\n", 0);
    addProgram("kdialog", "/wrong\n", 0);
    // A title a shell would expand or split must reach the program unchanged.
    const SaveFileRequest request{"Save $(touch x) 'Preset' File", "preset.txt"};

    EXPECT_EQ(runSaveFileDialog(request), "/home/u/My Preset.txt");
    EXPECT_EQ(argsOf("zenity"), "--file-selection\n--save\n--confirm-overwrite\n"
                                "--title=Save $(touch x) 'Preset' File\n--filename=preset.txt\n");
    // No args file means kdialog was never started.
    EXPECT_FALSE(fs::exists(dir / "kdialog.args"));
}

TEST_F(FakeDialogPath, KdialogIsUsedWhenZenityIsMissing)
{
    addProgram("kdialog", "/tmp/out.txt\n", 0);

    EXPECT_EQ(runSaveFileDialog({"Save Preset File", "preset.txt"}), "/tmp/out.txt");
    // kdialog takes the title as a separate argument and the default name after --getsavefilename.
    EXPECT_EQ(argsOf("kdialog"), "--title\nSave Preset File\n--getsavefilename\npreset.txt\n");
}

// All three cases end in std::nullopt: no program on PATH, an empty answer, or a nonzero exit.
TEST_F(FakeDialogPath, CancelEmptyAnswerOrNoProgramGiveNoPath)
{
    EXPECT_EQ(runSaveFileDialog({"t", "n"}), std::nullopt) << "no dialog program";

    addProgram("zenity", "", 0);
    EXPECT_EQ(runSaveFileDialog({"t", "n"}), std::nullopt) << "empty answer";

    // Exit status 1 counts as cancelled even though a path was printed.
    addProgram("zenity", "/tmp/chosen\n", 1);
    EXPECT_EQ(runSaveFileDialog({"t", "n"}), std::nullopt) << "cancelled";
}

// A factory with a fixed answer, used to show that X11::install keeps a factory already installed.
class InjectedPathFactory final : public CairoPlatformFactory
{
public:
    std::optional<std::string> runFileSelector(const FileSelectorRequest&) const override
    {
        return "/injected";
    }
};

TEST_F(FakeDialogPath, ThePlatformRunsSaveDialogsAndKeepsAFactoryAlreadyInstalled)
{
    addProgram("zenity", "/tmp/saved.txt\n", 0);
    // Clears the factory so install sets its own; the old one is restored at the end.
    auto previous = setPlatformFactory(nullptr);
    X11::install();
    const auto* factory = getPlatformFactory();
    ASSERT_NE(factory, nullptr);
    FileSelectorRequest request;
    request.style = FileSelectorRequest::Style::kSelectSaveFile;
    request.title = "Save Preset File";
    request.defaultSaveName = "preset.txt";
    EXPECT_EQ(factory->runFileSelector(request), "/tmp/saved.txt");
    EXPECT_EQ(argsOf("zenity"), "--file-selection\n--save\n--confirm-overwrite\n--title=Save Preset File\n"
                                "--filename=preset.txt\n");
    request.style = FileSelectorRequest::Style::kSelectFile;
    // A request that is not a save request gives no path even though zenity would answer.
    EXPECT_EQ(factory->runFileSelector(request), std::nullopt) << "only save dialogs are shown";

    setPlatformFactory(std::make_unique<InjectedPathFactory>());
    // A factory is now installed, so install keeps it and requests reach InjectedPathFactory.
    X11::install();
    EXPECT_EQ(getPlatformFactory()->runFileSelector(request), "/injected");
    setPlatformFactory(std::move(previous));
}

} // namespace
} // namespace VSTGUI::X11
