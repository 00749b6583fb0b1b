#include "dynamicsengine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// 10^(dB/20) == exp(dB * ln(10)/20), and exp is the cheaper of the two.
constexpr double kNepersPerDb = std::numbers::ln10 / 20.0;

double dbToGain(double db) noexcept
{
    return std::exp(db * kNepersPerDb);
}
} // namespace

DynamicsEngine::DynamicsEngine(int32_t rate, double detectorGainDb, double threshold, double attackMs,
                               double releaseMs, double ratioValue, double outputGainDb, double kneeWidth,
                               int32_t processor, int32_t mode)
    : detector(std::make_unique<EnvFollowerRMS>())
{
    detector->init(attackMs, releaseMs, rate, mode);
    store(rate, detectorGainDb, threshold, ratioValue, outputGainDb, kneeWidth, processor, mode);
    detector->setParameters(attackMs, releaseMs, rate, mode);
}

void DynamicsEngine::setParameters(int32_t rate, double detectorGainDb, double threshold, double attackMs,
                                   double releaseMs, double ratioValue, double outputGainDb, double kneeWidth,
                                   int32_t processor, int32_t mode)
{
    store(rate, detectorGainDb, threshold, ratioValue, outputGainDb, kneeWidth, processor, mode);
    detector->setParameters(attackMs, releaseMs, rate, mode);
}

void DynamicsEngine::store(int32_t rate, double detectorGainDb, double threshold, double ratioValue,
                           double outputGainDb, double kneeWidth, int32_t processor, int32_t mode) noexcept
{
    sampleRate = rate;
    detectorGain = dbToGain(detectorGainDb);
    thresholdDb = threshold;
    ratio = ratioValue;
    outputGain = dbToGain(outputGainDb);
    kneeWidthDb = kneeWidth;
    processorType = processor;
    analogMode = mode;
}

double DynamicsEngine::computeGainDb(double levelDb) const noexcept
{
    const double halfKnee = 0.5 * kneeWidthDb;
    const bool inKnee =
        kneeWidthDb > 0.0 && levelDb > thresholdDb - halfKnee && levelDb < thresholdDb + halfKnee;
    const double kneeStart = thresholdDb - halfKnee;
    const double kneeEnd = std::min(0.0, thresholdDb + halfKnee);

    double slope = 0.0;
    if (processorType == kProcessorComp || processorType == kProcessorLimit)
    {
        slope = processorType == kProcessorLimit ? 1.0 : 1.0 - 1.0 / ratio;
        // Inside the knee the slope rises linearly from 0 at its start to the full slope at its end.
        if (inKnee)
            slope *= (levelDb - kneeStart) / (kneeEnd - kneeStart);
    }
    else
    {
        slope = processorType == kProcessorGate ? -1.0 : 1.0 / ratio - 1.0;
        // Inside the knee the slope falls linearly from the full slope at its start to 0 at its end.
        if (inKnee)
            slope *= (levelDb - kneeEnd) / (kneeStart - kneeEnd);
    }
    return std::min(0.0, slope * (thresholdDb - levelDb));
}

double DynamicsEngine::processSample(double x, double detectorInput) noexcept
{
    detector->processSample(detectorInput * detectorGain);
    if (processorType >= kProcessorComp && processorType <= kProcessorGate)
        gainDb = computeGainDb(detector->getLevelDb());
    gain = dbToGain(gainDb);
    output = gain * outputGain * x;
    return output;
}
