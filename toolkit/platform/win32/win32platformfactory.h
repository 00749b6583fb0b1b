// The Win32 platform's services beside frames: PNG decoding through the Windows Imaging Component,
// SetTimer timers on the GUI thread, the module's named DATA resources and the system's file dialogs.
#pragma once

#include "platform/iplatformfactory.h"

#include <windows.h>

namespace VSTGUI::Win32
{

class Win32PlatformFactory final : public IPlatformFactory
{
public:
    // `resourceModule` is the module whose resources findResource answers from (the plug-in's own).
    explicit Win32PlatformFactory(HINSTANCE resourceModule) noexcept : module(resourceModule) {}

    SharedPointer<IPlatformBitmap> createBitmapFromPNG(const std::uint8_t* data,
                                                       std::size_t size) const override;
    // Fires from the thread's message loop, which the host's GUI thread runs.
    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const override;
    // A DATA resource of the module, by a name Windows compares without regard to case.
    std::span<const std::uint8_t> findResource(const std::string& name) const noexcept override;
    // IFileSaveDialog for saving, IFileOpenDialog for choosing a file or a folder.
    std::optional<std::string> runFileSelector(const FileSelectorRequest& request) const override;

private:
    HINSTANCE module;
};

} // namespace VSTGUI::Win32
