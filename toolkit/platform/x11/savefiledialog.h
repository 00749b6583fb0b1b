#pragma once

#include <optional>
#include <string>
#include <vector>

namespace VSTGUI::X11
{

struct SaveFileRequest
{
    std::string title;
    std::string defaultName;
};

// The command line of a save-file dialog: zenity when it is on PATH, else kdialog; empty when neither is.
std::optional<std::vector<std::string>> saveFileDialogCommand(const SaveFileRequest& request);

// Shows the save-file dialog modally and answers the chosen path; empty when no dialog program is installed
// or the user cancelled.
std::optional<std::string> runSaveFileDialog(const SaveFileRequest& request);

} // namespace VSTGUI::X11
