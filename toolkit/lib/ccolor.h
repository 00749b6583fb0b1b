// An 8-bit RGBA colour and the stock colours ("~ BlackCColor" and so on in a UI description).
#pragma once

#include <cstdint>

namespace VSTGUI
{

struct CColor
{
    // Every channel defaults to 255, so a default CColor is opaque white.
    std::uint8_t red{255};
    std::uint8_t green{255};
    std::uint8_t blue{255};
    std::uint8_t alpha{255};

    constexpr CColor() noexcept = default;
    constexpr CColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) noexcept
        : red(r), green(g), blue(b), alpha(a)
    {
    }
    // The defaulted comparison checks all four channels, alpha included.
    constexpr bool operator==(const CColor&) const noexcept = default;

    // Each channel as a fraction from 0 to 1: 255 gives 1.0 and 127 gives about 0.498.
    constexpr double normRed() const noexcept { return red / 255.; }
    constexpr double normGreen() const noexcept { return green / 255.; }
    constexpr double normBlue() const noexcept { return blue / 255.; }
    constexpr double normAlpha() const noexcept { return alpha / 255.; }
};

// Transparent is white with alpha 0, so it differs from a default CColor only in alpha.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
// Grey uses 127 for each colour channel, just under half of 255.
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
inline constexpr CColor kCyanCColor{0, 255, 255, 255};
inline constexpr CColor kMagentaCColor{255, 0, 255, 255};

} // namespace VSTGUI
