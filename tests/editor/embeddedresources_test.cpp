// The resources the Linux module carries for its editor: the composed UI description and every image the
// build drew, at 1x and 2x, each under its file name and byte for byte the file.
#include "cresource.h"
#include "embeddedresources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

std::vector<char> readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

::testing::AssertionResult carries(const std::filesystem::path& file)
{
    const std::vector<char> expected = readFile(file);
    const auto bytes = VSTGUI::findResource(file.filename().string());
    if (expected.empty() || bytes.size() != expected.size() ||
        !std::equal(expected.begin(), expected.end(), reinterpret_cast<const char*>(bytes.data())))
        return ::testing::AssertionFailure() << "not as " << file << " (" << bytes.size() << " bytes)";
    return ::testing::AssertionSuccess();
}

TEST(EmbeddedResources, AreTheDescriptionAndEveryImageAtEveryScale)
{
    Steinberg::Vst::Tessel::registerEmbeddedResources();
    EXPECT_TRUE(carries(VORNIK_UIDESC_FILE));
    int images = 0;
    int doubled = 0;
    for (const auto& file : std::filesystem::directory_iterator(VORNIK_ART_DIR))
    {
        EXPECT_TRUE(carries(file.path()));
        ++images;
        doubled += file.path().stem().string().ends_with("_2x") ? 1 : 0;
    }
    EXPECT_EQ(images, 2 * doubled) << "each image at 1x and 2x";
    EXPECT_GE(doubled, 11);
}

} // namespace
