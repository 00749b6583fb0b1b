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

    const bool compressing = processor == kProcessorComp || processor == kProcessorLimit;
    switch (processor)
    {
    case kProcessorComp:
        fullSlope = 1.0 - 1.0 / ratio;
        break;
    case kProcessorLimit:
        fullSlope = 1.0;
        break;
    case kProcessorExpand:
        fullSlope = 1.0 / ratio - 1.0;
        break;
    default:
        fullSlope = -1.0;
        break;
    }
    kneeStart = thresholdDb - 0.5 * kneeWidthDb;
    kneeTop = thresholdDb + 0.5 * kneeWidthDb;
    const double kneeEnd = std::min(0.0, kneeTop);
    // A compressor's slope grows from the knee's start, an expander's fades out toward its end.
    kneeZeroDb = compressing ? kneeStart : kneeEnd;
    const double kneeFullDb = compressing ? kneeEnd : kneeStart;
    kneeScale = kneeWidthDb > 0.0 ? 1.0 / (kneeFullDb - kneeZeroDb) : 0.0;

    // Below both the threshold and the knee's start the slope is the full one, and a slope of 0 or more
    // times a positive distance to the threshold is cut to 0 dB. (A negative knee width puts its start
    // above the threshold; a NaN anywhere leaves the shortcut off.)
    const double quietDb = std::min(kneeStart, thresholdDb) - kQuietMarginDb;
    quietLevel = compressing && fullSlope >= 0.0 && quietDb > kLevelFloorDb ? dbToGain(quietDb) : 0.0;
}
