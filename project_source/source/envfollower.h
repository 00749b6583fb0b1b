// Level detectors: a peak envelope follower with separate attack and release times, and an RMS follower
// that runs the same step on the squared signal. Levels are linear and in dB with a -96 dB floor.
#pragma once

#include "dspmath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

inline constexpr double kLevelFloorDb = -96.0;
inline constexpr double kLevelFloor = 1.584893e-5; // -96 dB

// Level in dB with the -96 dB floor.
inline double levelToDb(double level) noexcept
{
    // 20·log10(x) == ln(x)·20/ln(10).
    constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;
    return level > kLevelFloor ? dspmath::ln(level) * kDbPerNeper : kLevelFloorDb;
}

class EnvFollower
{
public:
    EnvFollower() = default;
    EnvFollower(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode);
    virtual ~EnvFollower() = default;

    // Clears the envelope and sets mode, times and sample rate.
    virtual void init(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode);
    // Clears the envelope and sets times and sample rate, keeping the mode.
    virtual void reset(double attackTimeMs, double releaseTimeMs, int32_t rate);
    virtual void setDefaults();
    virtual double processSample(double x);
    virtual double getLevel() const { return envelope; }
    virtual double getLevelDb();
    // The dB level refreshed once every dbInterval + 1 calls.
    virtual double getLevelDbDecimated();

    // Never clears the envelope, so a change of times keeps the current level.
    void setCoefficients(double attackTimeMs, double releaseTimeMs, int32_t rate);
    void setParameters(double attackTimeMs, double releaseTimeMs, int32_t rate, int32_t mode);
    void setMode(int32_t mode);

    int32_t analogMode = 0; // 0: digital (99 % in the stated time), else analog (63.2 %)
    double attackMs = 1.0;
    double releaseMs = 1.0;
    double attackCoef = 0.900841792501361; // digital, 1 ms at 44100 Hz
    double releaseCoef = 0.900841792501361;
    double envelope = 0.0; // linear, within 0..1
    double envelopeDb = -96.0;
    int32_t sampleRate = 44100;
    int32_t dbCountdown = 441;
    int32_t dbInterval = 441;

protected:
    static constexpr double kFlushThreshold = 1e-18;

    // One peak step on a non-negative input; returns the envelope.
    double step(double magnitude) noexcept
    {
        const double coef = magnitude > envelope ? attackCoef : releaseCoef;
        const double next = coef * (envelope - magnitude) + magnitude;
        // Anything below the flush threshold becomes 0: tiny and negative values, and also a NaN, which
        // compares false and would otherwise poison the envelope for good (an infinite input gives NaN here).
        // The envelope never exceeds 1.0 (0 dBFS).
        envelope = next >= kFlushThreshold ? std::min(next, 1.0) : 0.0;
        return envelope;
    }
    // The dB value last computed by getLevelDb.
    virtual double storedLevelDb() const { return envelopeDb; }
};

class EnvFollowerRMS final : public EnvFollower
{
public:
    using EnvFollower::EnvFollower;

    double processSample(double x) override
    {
        rmsLevel = std::sqrt(step(x * x));
        return rmsLevel;
    }
    double getLevel() const override { return rmsLevel; }
    double getLevelDb() override
    {
        rmsDb = levelToDb(rmsLevel);
        return rmsDb;
    }

    double rmsLevel = 0.0;
    double rmsDb = 0.0;

protected:
    double storedLevelDb() const override { return rmsDb; }
};
