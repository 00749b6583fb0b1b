// One audio sample and one detector sample in, one output sample out: an RMS detector, a gain computer
// for compressor, limiter, downward expander and gate with an optional soft knee, and the output gain.
#pragma once

#include "envfollower.h"

#include <cstdint>
#include <memory>

enum ProcessorType : int32_t
{
    kProcessorComp = 0,
    kProcessorLimit = 1,
    kProcessorExpand = 2,
    kProcessorGate = 3,
};

class DynamicsEngine
{
public:
    DynamicsEngine(int32_t rate, double detectorGainDb, double threshold, double attackMs, double releaseMs,
                   double ratioValue, double outputGainDb, double kneeWidth, int32_t processor, int32_t mode);

    // Replaces every setting; the detector's level is kept.
    void setParameters(int32_t rate, double detectorGainDb, double threshold, double attackMs,
                       double releaseMs, double ratioValue, double outputGainDb, double kneeWidth,
                       int32_t processor, int32_t mode);
    double processSample(double x, double detectorInput) noexcept;
    // The gain computer alone: gain in dB for a detected level in dB.
    double computeGainDb(double levelDb) const noexcept;

    double getOutput() const noexcept { return output; }
    double getGainDb() const noexcept { return gainDb; }
    double getGain() const noexcept { return gain; }
    const EnvFollowerRMS& getDetector() const noexcept { return *detector; }

    int32_t processorType = kProcessorComp;
    int32_t analogMode = 0;
    double detectorGain = 1.0; // linear
    double thresholdDb = 0.0;
    double ratio = 1.0;
    double outputGain = 1.0; // linear
    double kneeWidthDb = 0.0;
    int32_t sampleRate = 44100;
    double gain = 1.0; // linear gain of the last sample
    double gainDb = 0.0;
    double output = 0.0;

private:
    void store(int32_t rate, double detectorGainDb, double threshold, double ratioValue, double outputGainDb,
               double kneeWidth, int32_t processor, int32_t mode) noexcept;

    std::unique_ptr<EnvFollowerRMS> detector;
};
