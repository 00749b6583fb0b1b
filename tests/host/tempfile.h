#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

// A file name in the test temp folder that no other test process uses, so that builds running their tests at
// the same time (and ctest's parallel runs) never share a file.
inline std::filesystem::path tempPath(const std::string& name)
{
#if defined(_WIN32)
    const int processId = _getpid();
#else
    const int processId = getpid();
#endif
    return std::filesystem::path(testing::TempDir()) / ("vst3host_" + std::to_string(processId) + "_" + name);
}
