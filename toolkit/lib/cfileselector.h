// A file dialog. runModal blocks the GUI thread until the user answers, through the platform
// factory's runFileSelector (platform/iplatformfactory.h): zenity or kdialog on X11, an injected
// answer in tests. Without a platform factory the dialog counts as cancelled.
#pragma once

#include "platform/iplatformfileselector.h"
#include "vstguibase.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class CFrame;

class CNewFileSelector : public CBaseObject
{
public:
    enum Style
    {
        kSelectFile,
        kSelectSaveFile,
        kSelectDirectory
    };

    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    void setTitle(const std::string& text) { request.title = text; }
    void setDefaultSaveName(const std::string& name) { request.defaultSaveName = name; }
    void setInitialDirectory(const std::string& path) { request.initialDirectory = path; }
    // Answers whether the user chose a file.
    bool runModal();
    uint32_t getNumSelectedFiles() const noexcept { return static_cast<uint32_t>(selected.size()); }
    // Null when there is no selection with that index.
    UTF8StringPtr getSelectedFile(uint32_t index) const noexcept;

private:
    explicit CNewFileSelector(Style style);

    FileSelectorRequest request;
    std::vector<std::string> selected;
};

} // namespace VSTGUI
