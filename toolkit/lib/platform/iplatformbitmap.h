// Decoded pixels of a bitmap as the drawing back end keeps them.
// Created on the GUI thread by createPlatformBitmapFromPNG (implemented by the drawing back end,
// cairo here); read by that back end's draw context only.
#pragma once

#include "../cpoint.h"
#include "../vstguibase.h"

#include <cstddef>
#include <cstdint>

namespace VSTGUI
{

class IPlatformBitmap : public CBaseObject
{
public:
    // Size in pixels.
    virtual CPoint getSize() const noexcept = 0;
};

// Decodes a complete PNG file; answers null when the bytes are not a PNG the back end can read.
SharedPointer<IPlatformBitmap> createPlatformBitmapFromPNG(const std::uint8_t* data, std::size_t size);

} // namespace VSTGUI
