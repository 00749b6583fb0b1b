// An image decoded from PNG bytes by the platform factory (platform/iplatformfactory.h): from base64
// text in a UI description, or from an embedded resource looked up by name (cresource.h). Without a
// platform factory every bitmap stays empty.
#pragma once

#include "cpoint.h"
#include "crect.h"
#include "platform/iplatformbitmap.h"
#include "vstguibase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VSTGUI
{

class CDrawContext;

// Names an embedded resource (a bitmap file such as "knob.png").
class CResourceDescription
{
public:
    CResourceDescription(std::string resourceName) : name(std::move(resourceName)) {}
    CResourceDescription(const char* resourceName) : name(resourceName ? resourceName : "") {}
    const std::string& getName() const noexcept { return name; }

private:
    std::string name;
};

class CBitmap : public CBaseObject
{
public:
    // Looks the resource up and decodes it; an unknown or undecodable resource gives an empty bitmap.
    explicit CBitmap(const CResourceDescription& description);
    explicit CBitmap(SharedPointer<IPlatformBitmap> platformBitmap);

    static SharedPointer<CBitmap> fromPNG(const std::uint8_t* data, std::size_t size);

    // Draws the part of the bitmap that starts at `offset` into `rect`, unscaled, with `alpha`.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);

    CCoord getWidth() const noexcept;
    CCoord getHeight() const noexcept;
    CPoint getSize() const noexcept { return {getWidth(), getHeight()}; }
    bool isLoaded() const noexcept { return platformBitmap != nullptr; }
    IPlatformBitmap* getPlatformBitmap() const noexcept { return platformBitmap; }
    const std::string& getResourceName() const noexcept { return resourceName; }

private:
    SharedPointer<IPlatformBitmap> platformBitmap;
    std::string resourceName;
};

} // namespace VSTGUI
