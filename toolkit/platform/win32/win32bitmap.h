// A decoded image as the Win32 platform keeps it: premultiplied BGRA pixels, top row first, which a
// Direct2D render target turns into a bitmap of its own when it first draws the image.
#pragma once

#include "platform/iplatformbitmap.h"

#include <cstdint>
#include <vector>

namespace VSTGUI::Win32
{

class Win32Bitmap final : public IPlatformBitmap
{
public:
    Win32Bitmap(std::uint32_t widthPx, std::uint32_t heightPx, std::vector<std::uint8_t> pixels)
        : width(widthPx), height(heightPx), bgra(std::move(pixels))
    {
    }

    CPoint getSize() const noexcept override { return CPoint(width, height); }
    std::uint32_t widthPx() const noexcept { return width; }
    std::uint32_t heightPx() const noexcept { return height; }
    const std::vector<std::uint8_t>& pixels() const noexcept { return bgra; }

private:
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> bgra;
};

} // namespace VSTGUI::Win32
