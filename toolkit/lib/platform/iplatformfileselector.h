// What CNewFileSelector asks the platform for: the kind of dialog and its texts.
//
// Threads: the platform factory's runFileSelector (iplatformfactory.h) runs on the GUI thread and
// blocks it until the user answers (a modal dialog). The X11 platform shows zenity or kdialog when
// present; tests install a factory of their own to inject the chosen path. Without a platform factory
// every dialog is cancelled.
#pragma once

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

} // namespace VSTGUI
