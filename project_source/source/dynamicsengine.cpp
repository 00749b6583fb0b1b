#include "dynamicsengine.h"

#include <algorithm>
#include <cmath>

namespace
{
double dbToGain(double db) noexcept
{
    return std::exp(db * DynamicsEngine::kNepersPerDb);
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

    law = GainLaw::of(thresholdDb, 1.0 / ratio, kneeWidthDb, processor);
    quietLevel = quietLevelOf(law, processor);
}

double DynamicsEngine::quietLevelOf(const GainLaw& gainLaw, int32_t processor) noexcept
{
    // Below both the threshold and the knee's start the slope is the full one, and a slope of 0 or more
    // times a positive distance to the threshold is cut to 0 dB. (A negative knee width puts its start
    // above the threshold; a NaN anywhere leaves the shortcut off.)
    const bool compressing = processor == kProcessorComp || processor == kProcessorLimit;
    const double quietDb = std::min(gainLaw.kneeStart, gainLaw.thresholdDb) - kQuietMarginDb;
    return compressing && gainLaw.fullSlope >= 0.0 && quietDb > kLevelFloorDb ? dbToGain(quietDb) : 0.0;
}
