// Decoded pixels of a bitmap as the platform's drawing back end keeps them.
// Created on the GUI thread by the platform factory's createBitmapFromPNG (iplatformfactory.h); read by
// that back end's draw context only.
#pragma once

#include "../cpoint.h"
#include "../vstguibase.h"

namespace VSTGUI
{

class IPlatformBitmap : public CBaseObject
{
public:
    // Size in pixels.
    virtual CPoint getSize() const noexcept = 0;
};

} // namespace VSTGUI
