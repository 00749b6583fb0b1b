/*
 * Builds and runs a save-file dialog as an external program, preferring zenity over kdialog, and
 * reads the chosen path from its standard output.
 */
#include "savefiledialog.h"

#include "subprocess.h"

namespace VSTGUI::X11
{

std::optional<std::vector<std::string>> saveFileDialogCommand(const SaveFileRequest& request)
{
    if (auto zenity = findOnPath("zenity"))
    {
        // zenity takes options as single --name=value words; --confirm-overwrite asks before an
        // existing file is accepted.
        std::vector<std::string> argv{*zenity, "--file-selection", "--save", "--confirm-overwrite"};
        if (!request.title.empty())
            argv.push_back("--title=" + request.title);
        if (!request.defaultName.empty())
            argv.push_back("--filename=" + request.defaultName);
        return argv;
    }
    if (auto kdialog = findOnPath("kdialog"))
    {
        std::vector<std::string> argv{*kdialog};
        if (!request.title.empty())
        {
            argv.emplace_back("--title");
            argv.push_back(request.title);
        }
        argv.emplace_back("--getsavefilename");
        // kdialog always gets a start path, "." when no default name is given.
        argv.push_back(request.defaultName.empty() ? std::string(".") : request.defaultName);
        return argv;
    }
    return std::nullopt;
}

std::optional<std::string> runSaveFileDialog(const SaveFileRequest& request)
{
    const auto command = saveFileDialogCommand(request);
    if (!command)
        return std::nullopt;
    auto output = runCapturingOutput(*command);
    // A dialog that could not start or that exited with a non-zero status ends here.
    if (!output)
        return std::nullopt;
    // Both programs print the path followed by one newline.
    while (!output->empty() && (output->back() == '\n' || output->back() == '\r'))
        output->pop_back();
    // Output of nothing but line ends answers empty rather than an empty path.
    if (output->empty())
        return std::nullopt;
    return output;
}

} // namespace VSTGUI::X11
