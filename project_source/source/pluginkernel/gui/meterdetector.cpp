#include "meterdetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VSTGUI
{
namespace
{

// 1000 · ln(0.367) and 1000 · ln(0.01), as single-precision values: the times are in milliseconds.
constexpr float kAnalogTimeConstant = -1002.3934326171875f;
constexpr float kDigitalTimeConstant = -4605.169921875f;
constexpr float kMeterFloorDb = -60.f;
// The single-precision value nearest 1/60: maps the -60..0 dB span onto 0..1.
constexpr float kPerDb = 0.01666666753590107f;

} // namespace

void MeterDetector::setup(float rate, float attackMs, float releaseMs, bool analogTimeConstant, int32_t mode,
                          bool logOutput) noexcept
{
    detectionMode = mode;
    rateHz = rate;
    logarithmic = logOutput;
    attackTimeMs = attackMs;
    analog = analogTimeConstant;
    releaseTimeMs = releaseMs;
    envelope = 0.f;
    const float k = analog ? kAnalogTimeConstant : kDigitalTimeConstant;
    attackCoefficient = std::exp(k / (rateHz * attackTimeMs));
    releaseCoefficient = std::exp(k / (rateHz * releaseTimeMs));
}

float MeterDetector::processLevel(float x) noexcept
{
    float input = std::fabs(x);
    if (detectionMode == kMeanSquare || detectionMode == kRms)
        input *= input;
    else if (detectionMode == kReduction)
        input = 1.f - std::min(input, 1.f);
    const float coefficient = input > envelope ? attackCoefficient : releaseCoefficient;
    float e = coefficient * (envelope - input) + input;
    if (e != 0.f && std::fabs(e) < std::numeric_limits<float>::min())
        e = 0.f;
    // Written so that a NaN input leaves the envelope at 0 rather than NaN for good.
    if (!(e > 0.f))
        e = 0.f;
    else if (e > 1.f)
        e = 1.f;
    envelope = e;
    if (detectionMode == kRms)
        e = std::sqrt(e);
    else if (detectionMode == kReduction)
        e = 1.f - e;
    if (!logarithmic)
        return e;
    if (e <= 0.f)
        return 0.f;
    return (std::max(kMeterFloorDb, 20.f * std::log10(e)) - kMeterFloorDb) * kPerDb;
}

} // namespace VSTGUI
