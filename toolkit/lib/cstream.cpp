/*
 * Wraps a C stdio file opened in binary mode, with read and write mode flags mapped onto fopen
 * modes. Reads and writes pass straight through to fread and fwrite; the file is closed on close
 * or on destruction.
 */
#include "cstream.h"

namespace VSTGUI
{

CFileStream::~CFileStream() noexcept
{
    close();
}

bool CFileStream::open(UTF8StringPtr path, int32_t mode)
{
    // A stream holds one file at a time; an open stream must be closed before reopening.
    if (file || !path)
        return false;
    const bool read = (mode & kReadMode) != 0;
    const bool write = (mode & kWriteMode) != 0;
    const bool truncate = (mode & kTruncateMode) != 0;
    const char* fopenMode = nullptr;
    if (write && truncate)
        fopenMode = read ? "w+b" : "wb";
    else if (write)
        fopenMode = read ? "r+b" : "ab";
    else if (read)
        fopenMode = "rb";
    // A mode without read or write flags opens nothing.
    if (!fopenMode)
        return false;
    file = std::fopen(path, fopenMode);
    return file != nullptr;
}

uint32_t CFileStream::writeRaw(const void* buffer, uint32_t size)
{
    if (!file || !buffer)
        return 0;
    return static_cast<uint32_t>(std::fwrite(buffer, 1, size, file));
}

uint32_t CFileStream::readRaw(void* buffer, uint32_t size)
{
    if (!file || !buffer)
        return 0;
    return static_cast<uint32_t>(std::fread(buffer, 1, size, file));
}

CFileStream& CFileStream::operator<<(const std::string& text)
{
    writeRaw(text.data(), static_cast<uint32_t>(text.size()));
    return *this;
}

bool CFileStream::close() noexcept
{
    if (!file)
        return false;
    const bool ok = std::fclose(file) == 0;
    // Cleared even when fclose fails, so the stream reads as closed and a second close returns
    // false.
    file = nullptr;
    return ok;
}

} // namespace VSTGUI
