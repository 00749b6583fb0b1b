// The module carries the composed UI description as the DATA resource PLUGINGUI.UIDESC in US English, and
// Windows finds it by the name the GUI asks for, in any case.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

TEST(UIDescriptionResource, IsTheComposedDescriptionUnderItsNameInAnyCase)
{
    std::ifstream file(VORNIK_UIDESC, std::ios::binary);
    const std::vector<char> expected((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    ASSERT_GT(expected.size(), 1000u);

    const std::string path = VORNIK_MODULE;
    const HMODULE module =
        LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    for (const char* name : {"PluginGUI.uidesc", "PLUGINGUI.UIDESC", "pluginGUI.UIdesc"})
    {
        SCOPED_TRACE(name);
        const HRSRC resource =
            FindResourceExA(module, "DATA", name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        ASSERT_NE(resource, nullptr);
        const HGLOBAL loaded = LoadResource(module, resource);
        ASSERT_NE(loaded, nullptr);
        const auto* bytes = static_cast<const char*>(LockResource(loaded));
        ASSERT_EQ(SizeofResource(module, resource), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes));
    }
    // One language only: 1033.
    std::vector<WORD> languages;
    EnumResourceLanguagesA(
        module, "DATA", "PLUGINGUI.UIDESC",
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) -> BOOL
        {
            reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, std::vector<WORD>{1033});
    FreeLibrary(module);
}

} // namespace
