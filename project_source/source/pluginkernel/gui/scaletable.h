// The six GUI sizes the "Scale GUI" parameter picks from, and the zoom factor of each.
#pragma once

#include <array>
#include <cstdint>

namespace VSTGUI
{

// Percent of the design size for size indices 0 to 5: Tiny, Small, Medium, Normal, Large, Giant.
inline constexpr std::array<float, 6> kScalePercent{65.f, 75.f, 85.f, 100.f, 125.f, 150.f};

// The zoom factor of a size index; any index outside the table is Normal. Computed in single precision
// and then widened, so Tiny is 0.6499999761581421 and Medium 0.8499999642372131: a 741 x 700 design
// then measures just under 481.65 x 455 and 629.85 x 595, and a host window truncated from it is
// 481 x 454 and 629 x 594.
inline double zoomFactorForSize(int32_t sizeIndex) noexcept
{
    const bool known = sizeIndex >= 0 && sizeIndex < static_cast<int32_t>(kScalePercent.size());
    const float percent = known ? kScalePercent[static_cast<std::size_t>(sizeIndex)] : 100.f;
    const float factor = percent * 0.01f;
    return static_cast<double>(factor);
}

} // namespace VSTGUI
