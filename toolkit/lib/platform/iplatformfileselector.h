// The platform side of CNewFileSelector: shows a file dialog and answers the chosen path.
//
// Threads: run on the GUI thread and blocks it until the user answers (a modal dialog).
// The Linux runner (zenity or kdialog, when present) is installed by the X11 platform; tests
// install their own runner to inject the chosen path. Without a runner every dialog is cancelled.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace VSTGUI
{

struct FileSelectorRequest
{
    enum class Style
    {
        kSelectFile,
        kSelectSaveFile,
        kSelectDirectory
    };
    Style style{Style::kSelectFile};
    std::string title;
    std::string defaultSaveName;
    std::string initialDirectory;
};

// Answers the chosen path, or nothing when the user cancelled.
using FileSelectorRunner = std::function<std::optional<std::string>(const FileSelectorRequest&)>;

// Installs the runner and answers the previous one.
FileSelectorRunner setFileSelectorRunner(FileSelectorRunner runner);
const FileSelectorRunner& getFileSelectorRunner() noexcept;

} // namespace VSTGUI
