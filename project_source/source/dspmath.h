// Natural logarithm and exponential for the per-sample level and gain computations. They agree with the
// C library to better than 1e-10 relative, far below anything audible or visible on a meter, and inline
// into the sample loop without the library's error handling, which is most of its cost there.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numbers>

namespace dspmath
{

inline constexpr double kLn2Hi = 6.93147180369123816490e-01; // ln 2 with its low bits cleared
inline constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 - kLn2Hi

// ln(x) for a positive, finite, normal x.
inline double ln(double x) noexcept
{
    // x = m·2^e with m in [sqrt(1/2), sqrt(2)): positive doubles order like their bit patterns, so the
    // distance in bits from sqrt(1/2) counts whole octaves in its upper bits.
    constexpr uint64_t kSqrtHalfBits = 0x3FE6A09E667F3BCDull;
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int64_t e = static_cast<int64_t>(bits - kSqrtHalfBits) >> 52;
    const double m = std::bit_cast<double>(bits - (static_cast<uint64_t>(e) << 52));

    // ln(m) = 2·atanh(f) with f = (m - 1)/(m + 1), f² <= 0.0295: the odd series to f^11 leaves < 6e-11.
    const double f = (m - 1.0) / (m + 1.0);
    const double f2 = f * f;
    double p = 1.0 / 11.0;
    p = p * f2 + 1.0 / 9.0;
    p = p * f2 + 1.0 / 7.0;
    p = p * f2 + 1.0 / 5.0;
    p = p * f2 + 1.0 / 3.0;
    const double lnM = 2.0 * f + 2.0 * f * f2 * p;
    const double ed = static_cast<double>(e);
    return ed * kLn2Hi + (lnM + ed * kLn2Lo);
}

// e^y for a finite y, clamped to e^±690; e^-690 for a NaN.
inline double exp(double y) noexcept
{
    constexpr double kLimit = 690.0;
    // Adding 1.5·2^52 rounds to the nearest integer in the low mantissa bits.
    constexpr double kRoundingShift = 6755399441055744.0;
    // min and max rather than branches: one instruction each, and a NaN lands on the lower limit.
    y = std::max(-kLimit, std::min(y, kLimit));
    // y = k·ln2 + r with |r| <= ln2/2, and e^y = 2^k · e^r.
    const double k = (y * std::numbers::log2e + kRoundingShift) - kRoundingShift;
    const double r = (y - k * kLn2Hi) - k * kLn2Lo;
    // Taylor series of e^r to r^9 leaves < 1e-11 for |r| <= 0.347.
    double p = 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    const uint64_t scale = static_cast<uint64_t>(static_cast<int64_t>(k) + 1023) << 52;
    return p * std::bit_cast<double>(scale);
}

} // namespace dspmath
