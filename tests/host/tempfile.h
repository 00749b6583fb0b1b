#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// A file name in the test temp folder that no other test process uses, so that builds running their tests at
// the same time (and ctest's parallel runs) never share a file.
inline std::filesystem::path tempPath(const std::string& name)
{
    return std::filesystem::path(testing::TempDir()) / ("vst3host_" + std::to_string(getpid()) + "_" + name);
}
