// A file stream for writing (and reading) raw bytes and text.
#pragma once

#include "vstguibase.h"

#include <cstdio>
#include <string>

namespace VSTGUI
{

class CFileStream
{
public:
    enum Mode : int32_t
    {
        kReadMode = 1 << 0,
        kWriteMode = 1 << 1,
        kTruncateMode = 1 << 2,
    };

    CFileStream() = default;
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;
    ~CFileStream() noexcept;

    bool open(UTF8StringPtr path, int32_t mode);
    bool isOpen() const noexcept { return file != nullptr; }
    // Answers the number of bytes written or read.
    uint32_t writeRaw(const void* buffer, uint32_t size);
    uint32_t readRaw(void* buffer, uint32_t size);
    CFileStream& operator<<(const std::string& text);
    bool close() noexcept;

private:
    std::FILE* file{nullptr};
};

} // namespace VSTGUI
