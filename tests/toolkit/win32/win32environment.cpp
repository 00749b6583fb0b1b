// Installs the Win32 platform before the first test of a program, with the program's own module for the
// resources (win32test.rc), as the plug-in installs it with its own.
#include "win32platform.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

class Win32Environment final : public testing::Environment
{
public:
    void SetUp() override { VSTGUI::Win32::install(GetModuleHandleW(nullptr)); }
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment(new Win32Environment);

} // namespace
