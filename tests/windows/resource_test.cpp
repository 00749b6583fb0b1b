// The module carries the composed UI description as the DATA resource PLUGINGUI.UIDESC in US English, and
// every image the description names, at 1x and 2x, under its file name; Windows finds each by the name the
// GUI asks for, in any case. Its version resource, which Explorer and installers show, gives the product's
// version and names.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Checks that the DATA resource matches the built description file byte for byte, and that looking
// it up by name ignores letter case.
TEST(UIDescriptionResource, IsTheComposedDescriptionUnderItsNameInAnyCase)
{
    // The expected bytes are the whole file read in binary mode.
    std::ifstream file(VORNIK_UIDESC, std::ios::binary);
    const std::vector<char> expected((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // A missing or empty file reads as zero bytes, so this check stops it from passing against an
    // empty resource.
    ASSERT_GT(expected.size(), 1000u);

    const std::string path = VORNIK_MODULE;
    // Loading as a data file and image resource maps the module's resources without running its
    // code, so no plugin host is needed.
    const HMODULE module =
        LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    // Three spellings of one name: FindResourceEx compares string resource names without regard to
    // case, so each spelling must find the same resource.
    for (const char* name : {"PluginGUI.uidesc", "PLUGINGUI.UIDESC", "pluginGUI.UIdesc"})
    {
        SCOPED_TRACE(name);
        // The language is fixed, so a resource stored only under some other language fails here.
        const HRSRC resource =
            FindResourceExA(module, "DATA", name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        ASSERT_NE(resource, nullptr);
        const HGLOBAL loaded = LoadResource(module, resource);
        ASSERT_NE(loaded, nullptr);
        const auto* bytes = static_cast<const char*>(LockResource(loaded));
        // The size is checked first because std::equal reads expected.size() bytes from the
        // resource.
        ASSERT_EQ(SizeofResource(module, resource), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes));
    }
    // One language only: 1033.
    std::vector<WORD> languages;
    // The callback appends each language the named resource is stored under to the vector passed
    // through the last argument; returning TRUE keeps the enumeration going.
    EnumResourceLanguagesA(
        module, "DATA", "PLUGINGUI.UIDESC",
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) -> BOOL
        {
            reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    // Exactly one entry, equal to the MAKELANGID value used above, so the lookups found the only
    // copy.
    EXPECT_EQ(languages, std::vector<WORD>{1033});
    FreeLibrary(module);
}

// Keeps only the low byte of each wide character, which is exact for ASCII text.
std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Reads the version resource through the version API by file path, without loading the module.
TEST(VersionResource, GivesTheProductVersionAndNames)
{
    const std::wstring path = []
    {
        const std::string module = VORNIK_MODULE;
        // Widens the path byte by byte, which is exact only for an ASCII path.
        return std::wstring(module.begin(), module.end());
    }();
    DWORD handle = 0;
    // A size of zero means the file has no version resource, so the test stops here.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // The root query "\\" returns the fixed-size block of binary version numbers.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    ASSERT_EQ(fixedSize, sizeof(VS_FIXEDFILEINFO));
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, VORNIK_VERSION);
    // Both halves of the product version must equal the file version.
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    const struct
    {
        const wchar_t* key;
        const char* expected;
    } strings[] = {
        {L"FileVersion", VORNIK_VERSION},
        {L"ProductVersion", VORNIK_VERSION},
        {L"CompanyName", "Ombrel"},
        {L"ProductName", "VornikV0010"},
        {L"OriginalFilename", "VornikV0010.vst3"},
    };
    // Each key must be present and hold its expected text; the key is streamed into any failure
    // message so the failing entry is named.
    for (const auto& entry : strings)
    {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + entry.key;
        wchar_t* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
            << narrow(entry.key);
        EXPECT_EQ(narrow(value), entry.expected) << narrow(entry.key);
    }
    wchar_t* description = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\FileDescription",
                               reinterpret_cast<void**>(&description), &length));
    // The description only has to contain the product name, so other words around it still pass.
    EXPECT_NE(narrow(description).find("VornikV0010"), std::string::npos);
}

// Splits the build's comma-separated list into names: an empty list gives no names, and two commas
// in a row give an empty name.
std::vector<std::string> imageFiles()
{
    std::vector<std::string> files;
    std::istringstream list(VORNIK_IMAGE_FILES);
    for (std::string file; std::getline(list, file, ',');)
        files.push_back(file);
    return files;
}

TEST(ImageResources, AreEveryImageAtEveryScaleUnderItsFileName)
{
    const HMODULE module =
        LoadLibraryExA(VORNIK_MODULE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    const std::vector<std::string> files = imageFiles();
    const auto doubled = std::count_if(files.begin(), files.end(),
                                       [](const std::string& file) { return file.ends_with("_2x.png"); });
    // Only counts are compared, so 4 names of which 2 end in _2x.png pass.
    EXPECT_EQ(files.size(), 2u * static_cast<std::size_t>(doubled)) << "each image at 1x and 2x";
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(VORNIK_ART_DIR) + "/" + file, std::ios::binary);
        const std::vector<char> expected((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // A missing or empty art file stops this image, so nothing is compared against zero bytes.
        ASSERT_FALSE(expected.empty());
        // An upper-case copy of the name, looked up along with the name as listed.
        std::string upper = file;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        for (const std::string& name : {file, upper})
        {
            const HRSRC resource =
                FindResourceExA(module, "DATA", name.c_str(), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
            ASSERT_NE(resource, nullptr) << name;
            const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
            ASSERT_EQ(SizeofResource(module, resource), expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes));
        }
    }
    FreeLibrary(module);
}

} // namespace
