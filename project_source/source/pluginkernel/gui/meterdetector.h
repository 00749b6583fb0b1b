// The ballistics of a GUI meter: a one-pole envelope follower in single precision, advanced one step
// per redraw of the meter, with peak, mean-square, RMS or reduction detection and an optional dB scale.
#pragma once

#include <cstdint>

namespace VSTGUI
{

class MeterDetector
{
public:
    enum Mode : int32_t
    {
        kPeak = 0,
        kMeanSquare = 1,
        kRms = 2,
        // A gain-reduction meter, whose value falls as the reduction deepens: peak detection of how far the
        // value lies below full scale, so that the attack moves the needle toward more reduction and the
        // release brings it back.
        kReduction = 3,
    };

    // `rate` is the number of steps per second. With `analogTimeConstant` the times are those to reach
    // 63.3 % of a step (the envelope keeps 36.7 %), otherwise those to reach 99 % (1 % left). The
    // envelope restarts at 0.
    void setup(float rate, float attackMs, float releaseMs, bool analogTimeConstant, int32_t mode,
               bool logOutput) noexcept;

    // One step with input `x`; answers the level to show, 0 to 1. With the dB scale -60 dB and below
    // show 0 and 0 dB shows 1.
    float processLevel(float x) noexcept;

    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getEnvelope() const noexcept { return envelope; }
    int32_t getMode() const noexcept { return detectionMode; }

private:
    float attackCoefficient{0.f};
    float releaseCoefficient{0.f};
    float attackTimeMs{0.f};
    float releaseTimeMs{0.f};
    float rateHz{44100.f};
    float envelope{0.f};
    bool analog{false};
    bool logarithmic{false};
    int32_t detectionMode{kPeak};
};

} // namespace VSTGUI
