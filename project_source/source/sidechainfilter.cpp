#include "sidechainfilter.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 6.2831853072;
}

void SideChainFilter::setCoefficients(double fc, double fs, double Q) noexcept
{
    const double wc = kTwoPi * fc;
    const double T = 1.0 / fs;
    // Prewarped analog frequency wa = (2/T)·tan(wc·T/2); the integrator gain is wa·T/2.
    const double wa = (2.0 / T) * std::tan(wc * T / 2.0);
    g = wa * T / 2.0;
    damping = 0.5 / Q;
    twoRPlusG = 2.0 * damping + g;
    h = 1.0 / (1.0 + 2.0 * damping * g + g * g);
}
