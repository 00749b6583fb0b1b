// Second-order state-variable filter in trapezoidal (topology-preserving) form with low-pass, band-pass,
// band-reject and high-pass outputs. Feeds the detector its band-pass output.
#pragma once

#include <cmath>

class SideChainFilter
{
public:
    // 120 dB over full scale: no sound signal drives a state this far.
    static constexpr double kStateCeiling = 1e6;

    // Recomputes the coefficients; outputs and states are kept.
    void setCoefficients(double fc, double fs, double Q) noexcept;
    // One sample; returns the band-pass output scaled to unity peak gain.
    double processSample(double x) noexcept
    {
        advance(x);
        finishBandReject(x);
        return 2.0 * damping * bandPass;
    }
    // One sample of the states and of every output but the band-reject; returns the band-pass output. A
    // loop that needs only the band calls this per sample and finishBandReject with the last sample.
    double advance(double x) noexcept
    {
        highPass = (x - twoRPlusG * s1 - s2) * h;
        bandPass = g * highPass + s1;
        s1 = bandPass + g * highPass;
        lowPass = g * bandPass + s2;
        s2 = lowPass + g * bandPass;
        // A state that is not finite or has run far past full scale (garbage on the input, or a rate below
        // twice the centre frequency, where the coefficients are unstable) would never decay: the filter
        // starts again from rest. The test is false for NaN too.
        if (!(std::abs(s1) + std::abs(s2) < kStateCeiling)) [[unlikely]]
            restart();
        return bandPass;
    }
    void finishBandReject(double x) noexcept { bandReject = x - 2.0 * damping * bandPass; }
    // Clears the states and outputs.
    void restart() noexcept
    {
        s1 = s2 = 0.0;
        lowPass = bandPass = bandReject = highPass = 0.0;
    }

    double getLowPass() const noexcept { return lowPass; }
    double getBandPass() const noexcept { return bandPass; }
    double getBandReject() const noexcept { return bandReject; }
    double getHighPass() const noexcept { return highPass; }

    // Defaults: fc 440 Hz, fs 44100 Hz, Q 1.
    double damping = 0.5;
    double g = 0.031354957919015346;
    double h = 0.9686749025561621;
    double twoRPlusG = 1.0313549579190153;
    double lowPass = 0.0;
    double bandPass = 0.0;
    double bandReject = 0.0;
    double highPass = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
};
