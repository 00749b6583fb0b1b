// How a setting moves from one value to the next, sample by sample, so that no change makes a step in the
// output. A Slew follows the host's piecewise-linear curve but never moves faster than its rate; a Fade
// moves a 0..1 weight between two states at a fixed rate. Both move in stretches of constant step, so that a
// loop can run a whole stretch with one addition per sample, and both end exactly on their target.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// A stretch that lasts until something else happens.
inline constexpr uint32_t kUntilChanged = std::numeric_limits<uint32_t>::max();

class Slew
{
public:
    // The largest change per sample.
    void setRate(double maxStepPerSample) noexcept { maxStep = maxStepPerSample; }
    // The value and the curve are `v`, at rest.
    void settle(double v) noexcept
    {
        current = curve = curveEnd = v;
        curveStep = 0.0;
        curveLeft = 0;
    }
    // From the next sample on, the curve moves in a straight line to `v`, reached `samples` samples from now
    // (1: at the next sample, a jump) and held there.
    void curveTo(double v, uint32_t samples) noexcept
    {
        curveEnd = v;
        curveLeft = std::max(samples, 1u);
        curveStep = (v - curve) / static_cast<double>(curveLeft);
    }

    double value() const noexcept { return current; }
    double target() const noexcept { return curveEnd; }
    bool atRest() const noexcept { return curveLeft == 0 && current == curve; }

    // The next stretch: how many samples the value moves by step() each (kUntilChanged at rest).
    uint32_t stretch() const noexcept
    {
        if (curveLeft == 0 && current == curve)
            return kUntilChanged;
        if (current == curve && std::abs(curveStep) <= maxStep)
            return curveLeft; // following the curve
        const double gap = curve - current;
        const double direction = gap > 0.0 || (gap == 0.0 && curveStep > 0.0) ? 1.0 : -1.0;
        // While chasing, the gap closes by (maxStep - direction·curveStep) a sample; the first sample whose
        // gap is within one step is a stretch of its own.
        const double closing = maxStep - direction * curveStep;
        const uint32_t chase = curveLeft == 0 ? kUntilChanged : curveLeft;
        if (closing <= 0.0)
            return chase;
        const double samplesToCatch = std::ceil(direction * gap / closing);
        if (samplesToCatch <= 1.0)
            return 1;
        return static_cast<uint32_t>(std::min(samplesToCatch - 1.0, static_cast<double>(chase)));
    }
    // The change per sample during the next stretch.
    double step() const noexcept
    {
        if (current == curve && std::abs(curveStep) <= maxStep)
            return curveStep;
        return std::clamp(curve + curveStep - current, -maxStep, maxStep);
    }
    // Moves `samples` samples on; `samples` is at most stretch().
    void advance(uint32_t samples) noexcept
    {
        if (samples == 0 || atRest())
            return;
        const bool following = current == curve && std::abs(curveStep) <= maxStep;
        const double moved = step();
        const uint32_t alongCurve = std::min(samples, curveLeft);
        curveLeft -= alongCurve;
        curve = curveLeft == 0 ? curveEnd : curve + curveStep * static_cast<double>(alongCurve);
        if (curveLeft == 0)
            curveStep = 0.0;
        if (following)
        {
            current = curve;
            return;
        }
        const double next = current + moved * static_cast<double>(samples);
        // Within one step of the curve, the value lands on it.
        current = std::abs(curve - next) <= maxStep * 1e-9 || (samples == 1 && std::abs(moved) < maxStep)
                      ? curve
                      : next;
    }

private:
    double current = 0.0;
    double curve = 0.0;
    double curveEnd = 0.0;
    double curveStep = 0.0;
    uint32_t curveLeft = 0;
    double maxStep = 0.0;
};

class Fade
{
public:
    // Moves from one end to the other in `samples` samples.
    void setLength(uint32_t samples) noexcept { rate = 1.0 / static_cast<double>(std::max(samples, 1u)); }
    void settle(bool on) noexcept { weight = goal = on ? 1.0 : 0.0; }
    // Starts moving toward 1 (on) or 0 from where the weight is.
    void set(bool on) noexcept { goal = on ? 1.0 : 0.0; }
    // Starts again from 0 toward 1.
    void restart() noexcept
    {
        weight = 0.0;
        goal = 1.0;
    }

    // The other end's weight, toward 1: for a fade between two states that swap places.
    void turnRound() noexcept
    {
        weight = 1.0 - weight;
        goal = 1.0;
    }

    double value() const noexcept { return weight; }
    bool on() const noexcept { return goal == 1.0; }
    bool atRest() const noexcept { return weight == goal; }
    uint32_t stretch() const noexcept
    {
        if (atRest())
            return kUntilChanged;
        // The margin keeps a distance of a whole number of steps from counting one step more.
        return static_cast<uint32_t>(std::max(1.0, std::ceil(std::abs(goal - weight) / rate - 1e-9)));
    }
    double step() const noexcept
    {
        const double signedRate = goal > weight ? rate : -rate;
        return std::abs(goal - weight) <= rate ? goal - weight : signedRate;
    }
    void advance(uint32_t samples) noexcept
    {
        if (atRest())
            return;
        const double moved = step() * static_cast<double>(samples);
        weight = std::abs(goal - weight) <= std::abs(moved) ? goal : weight + moved;
    }

private:
    double weight = 0.0;
    double goal = 0.0;
    double rate = 1.0;
};
