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

DynamicsEngine::DynamicsEngine(const DynamicsSettings& settings)
    : detector(std::make_unique<EnvFollowerRMS>())
{
    detector->init(settings.attackMs, settings.releaseMs, settings.sampleRateHz, settings.timeConstant);
    setParameters(settings);
}

void DynamicsEngine::setParameters(const DynamicsSettings& settings)
{
    store(settings);
    detector->setParameters(settings.attackMs, settings.releaseMs, settings.sampleRateHz,
                            settings.timeConstant);
}

void DynamicsEngine::store(const DynamicsSettings& settings) noexcept
{
    sampleRate = settings.sampleRateHz;
    detectorGain = dbToGain(settings.detectorGainDb);
    thresholdDb = settings.thresholdDb;
    ratio = settings.ratio;
    outputGain = dbToGain(settings.outputGainDb);
    kneeWidthDb = settings.kneeWidthDb;
    processorType = settings.processor;
    analogMode = settings.timeConstant;

    law = GainLaw::of(thresholdDb, 1.0 / ratio, kneeWidthDb, processorType);
    quietLevel = quietLevelOf(law, processorType);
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
