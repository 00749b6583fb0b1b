// Images for tests, drawn with cairo and encoded as PNG files, the form in which images reach the toolkit.
#pragma once

#include "cbitmap.h"
#include "ccolor.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI::Test
{

// The PNG file of a `width` x `height` image drawn by `draw`.
std::string drawPng(int width, int height, const std::function<void(cairo_t*)>& draw);

// A vertical film strip of solid frames of one colour each, as a bitmap decoded from PNG bytes.
SharedPointer<CBitmap> makeStrip(int width, int frameHeight, const std::vector<CColor>& frames);

} // namespace VSTGUI::Test
