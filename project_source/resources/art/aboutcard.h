// The quick-reference card printed on the About page.
#pragma once

#include <cairo.h>

namespace art
{

void drawAboutCard(cairo_t* cr);

} // namespace art
