/*
 * Sets up and reconfigures the envelope follower. The attack and release coefficients come from
 * base^(1000/(rate·ms)), where the mode chooses the base. For example, digital mode at 44100 Hz
 * with a 10 ms attack gives 0.01^(1000/441000) ≈ 0.9896. init and reset also clear the envelope;
 * setParameters and setMode keep it. The decimated dB reading recomputes the level only when its
 * countdown reaches zero.
 */
#include "envfollower.h"

#include <cmath>

namespace
{
constexpr double kDigitalBase = 0.01;       // the envelope covers 99 % of a step in the stated time
constexpr double kAnalogBase = 0.367879441; // e^-1: an RC time constant
} // namespace

EnvFollower::EnvFollower(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode)
    : analogMode(mode)
{
    // analogMode is set before this call because setCoefficients reads it to pick the base.
    setCoefficients(attackTimeMs, releaseTimeMs, rate);
}

void EnvFollower::init(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode)
{
    envelope = 0.0;
    envelopeDb = kLevelFloorDb;
    analogMode = mode;
    setCoefficients(attackTimeMs, releaseTimeMs, rate);
}

void EnvFollower::reset(double attackTimeMs, double releaseTimeMs, int32_t rate)
{
    envelope = 0.0;
    envelopeDb = kLevelFloorDb;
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
    envelopeDb = kLevelFloorDb;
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
    // Integer division gives 441 at 44100 Hz. A rate below 100 gives 0, so the level is refreshed
    // on every call.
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
    // This reuses the stored times and rate, so only the base changes.
    setCoefficients(attackMs, releaseMs, sampleRate);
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
    // The countdown runs 0, then -1, then back to dbInterval. A fresh reading is taken only when
    // the value before the decrement was 0.
    const int32_t count = dbCountdown--;
    if (dbCountdown < 0)
        dbCountdown = dbInterval;
    return count == 0 ? getLevelDb() : storedLevelDb();
}
