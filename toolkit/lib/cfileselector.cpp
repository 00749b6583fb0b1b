/*
 * Maps the public dialog style onto the platform request and hands it to the platform factory.
 * runModal keeps at most one chosen path, so getSelectedFile answers index 0 after a choice and
 * null otherwise.
 */
#include "cfileselector.h"

#include "platform/iplatformfactory.h"

namespace VSTGUI
{

CNewFileSelector::CNewFileSelector(Style style)
{
    switch (style)
    {
    case kSelectSaveFile:
        request.style = FileSelectorRequest::Style::kSelectSaveFile;
        break;
    case kSelectDirectory:
        request.style = FileSelectorRequest::Style::kSelectDirectory;
        break;
    case kSelectFile:
        request.style = FileSelectorRequest::Style::kSelectFile;
        break;
    }
}

CNewFileSelector* CNewFileSelector::create(CFrame*, Style style)
{
    return new CNewFileSelector(style);
}

bool CNewFileSelector::runModal()
{
    // The list is cleared first, so a cancelled or failed run leaves no path from an earlier run.
    // An empty answer counts as a cancel.
    selected.clear();
    const auto* factory = getPlatformFactory();
    if (!factory)
        return false;
    auto chosen = factory->runFileSelector(request);
    if (!chosen || chosen->empty())
        return false;
    selected.push_back(std::move(*chosen));
    return true;
}

UTF8StringPtr CNewFileSelector::getSelectedFile(uint32_t index) const noexcept
{
    return index < selected.size() ? selected[index].c_str() : nullptr;
}

} // namespace VSTGUI
