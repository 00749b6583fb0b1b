// Images for tests, drawn with cairo and encoded as PNG files, the form in which images reach the toolkit,
// and a platform that counts what it decodes.
#pragma once

#include "cairoplatformfactory.h"
#include "cbitmap.h"
#include "ccolor.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI::Test
{

// The PNG file of a `width` x `height` image drawn by `draw`.
std::string drawPng(int width, int height, const std::function<void(cairo_t*)>& draw);

// The PNG file of a vertical film strip of solid frames of one colour each, `frameHeight` pixels high.
std::string stripPng(int width, int frameHeight, const std::vector<CColor>& frames);

// That film strip as a bitmap decoded from its PNG bytes.
SharedPointer<CBitmap> makeStrip(int width, int frameHeight, const std::vector<CColor>& frames);

// The cairo platform with the offscreen platform's hand-driven timers, keeping the size of every image it
// decodes.
class CountingPlatform final : public CairoPlatformFactory
{
public:
    explicit CountingPlatform(std::shared_ptr<std::vector<CPoint>> decodedSizes);
    SharedPointer<IPlatformBitmap> createBitmapFromPNG(const std::uint8_t* data,
                                                       std::size_t size) const override;
    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const override;

private:
    std::shared_ptr<std::vector<CPoint>> sizes;
};

} // namespace VSTGUI::Test
