// The Windows installer's pictures, drawn from the editor's own art.
#pragma once

#include <string>

namespace art
{

// The files writeInstallerArt writes: the installer's and uninstaller's icon (16 to 256 pixels), the
// header picture (150 x 57) and the welcome and finish pages' picture (164 x 314), as NSIS's Modern UI
// takes them.
inline constexpr const char* kInstallerIcon = "VornikV0010.ico";
inline constexpr const char* kInstallerHeader = "installer-header.bmp";
inline constexpr const char* kInstallerWizard = "installer-wizard.bmp";

// Draws the three into `outDir`; false, with the reason in `error`, when a file cannot be written. The fonts
// must be loaded.
bool writeInstallerArt(const std::string& outDir, std::string& error);

} // namespace art
