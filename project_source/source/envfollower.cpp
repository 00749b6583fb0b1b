#include "envfollower.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kDigitalBase = 0.01;       // the envelope covers 99 % of a step in the stated time
constexpr double kAnalogBase = 0.367879441; // e^-1: an RC time constant
constexpr double kFloorLevel = 1.584893e-5; // -96 dB
constexpr double kFloorDb = -96.0;
constexpr double kFlushThreshold = 1e-18;
// 20*log10(x) == ln(x) * 20/ln(10); the natural log is cheaper than log10 here.
constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;
} // namespace

double levelToDb(double level) noexcept
{
    return level > kFloorLevel ? std::log(level) * kDbPerNeper : kFloorDb;
}

EnvFollower::EnvFollower(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode)
    : analogMode(mode)
{
    setCoefficients(attackTimeMs, releaseTimeMs, rate);
}

void EnvFollower::init(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode)
{
    envelope = 0.0;
    envelopeDb = kFloorDb;
    analogMode = mode;
    setCoefficients(attackTimeMs, releaseTimeMs, rate);
}

void EnvFollower::reset(double attackTimeMs, double releaseTimeMs, int32_t rate)
{
    envelope = 0.0;
    envelopeDb = kFloorDb;
    setCoefficients(attackTimeMs, releaseTimeMs, rate);
}

void EnvFollower::setDefaults()
{
    analogMode = 0;
    attackMs = 1.0;
    releaseMs = 1.0;
    attackCoef = 0.900841792501361;
    releaseCoef = 0.900841792501361;
    envelope = 0.0;
    envelopeDb = kFloorDb;
    sampleRate = 44100;
    dbCountdown = 441;
    dbInterval = 441;
}

void EnvFollower::setCoefficients(double attackTimeMs, double releaseTimeMs, int32_t rate)
{
    attackMs = attackTimeMs;
    releaseMs = releaseTimeMs;
    sampleRate = rate;
    const double base = analogMode != 0 ? kAnalogBase : kDigitalBase;
    attackCoef = std::pow(base, 1000.0 / (rate * attackTimeMs));
    releaseCoef = std::pow(base, 1000.0 / (rate * releaseTimeMs));
    dbInterval = rate / 100;
    dbCountdown = dbInterval;
}

void EnvFollower::setParameters(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode)
{
    analogMode = mode;
    setCoefficients(attackTimeMs, releaseTimeMs, rate);
}

void EnvFollower::setMode(int32_t mode)
{
    analogMode = mode;
    setCoefficients(attackMs, releaseMs, sampleRate);
}

double EnvFollower::step(double magnitude) noexcept
{
    const double coef = magnitude > envelope ? attackCoef : releaseCoef;
    double next = coef * (envelope - magnitude) + magnitude;
    // A NaN or infinite input would otherwise poison the envelope for good: start again from silence.
    if (!std::isfinite(next))
        next = 0.0;
    if (next > -kFlushThreshold && next < kFlushThreshold)
        next = 0.0;
    envelope = std::clamp(next, 0.0, 1.0);
    return envelope;
}

double EnvFollower::processSample(double x)
{
    return step(std::fabs(x));
}

double EnvFollower::getLevelDb()
{
    envelopeDb = levelToDb(envelope);
    return envelopeDb;
}

double EnvFollower::getLevelDbDecimated()
{
    const int32_t count = dbCountdown--;
    if (dbCountdown < 0)
        dbCountdown = dbInterval;
    return count == 0 ? getLevelDb() : storedLevelDb();
}

double EnvFollowerRMS::processSample(double x)
{
    rmsLevel = std::sqrt(step(x * x));
    return rmsLevel;
}

double EnvFollowerRMS::getLevelDb()
{
    rmsDb = levelToDb(rmsLevel);
    return rmsDb;
}
