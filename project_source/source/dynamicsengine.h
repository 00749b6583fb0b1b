// One audio sample and one detector sample in, one output sample out: an RMS detector, a gain computer
// for compressor, limiter, downward expander and gate with an optional soft knee, and the output gain.
#pragma once

#include "envfollower.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numbers>

enum ProcessorType : int32_t
{
    kProcessorComp = 0,
    kProcessorLimit = 1,
    kProcessorExpand = 2,
    kProcessorGate = 3,
};

// Everything the engine is set with.
struct DynamicsSettings
{
    int32_t sampleRateHz = 44100;
    double detectorGainDb = 0.0;
    double thresholdDb = 0.0;
    double attackMs = 1.0;
    double releaseMs = 1.0;
    double ratio = 1.0;
    double outputGainDb = 0.0;
    double kneeWidthDb = 0.0;
    int32_t processor = kProcessorComp;
    int32_t timeConstant = 0; // 0: digital, else analog
};

// The gain computer: gain in dB for a detected level in dB. Above the threshold a compressor or limiter takes
// away `fullSlope` dB per dB of overshoot, below it an expander or gate as much per dB of undershoot; inside
// a soft knee the slope moves linearly between 0 and its full value. Holds what the per-sample computation
// derives from the settings, so that it needs no division.
struct GainLaw
{
    double thresholdDb = 0.0;
    double fullSlope = 0.0;  // dB of gain change per dB past the threshold, outside the knee
    double kneeStart = 0.0;  // threshold - knee/2
    double kneeTop = 0.0;    // threshold + knee/2; the knee holds levels strictly between the two
    double kneeZeroDb = 0.0; // the knee edge where the slope is 0
    double kneeScale = 0.0;  // 1 / (the other edge, capped at 0 dBFS - kneeZeroDb)

    // `inverseRatio` is 1/ratio.
    static GainLaw of(double threshold, double inverseRatio, double kneeWidth, int32_t processor) noexcept
    {
        GainLaw law;
        law.thresholdDb = threshold;
        const bool compressing = processor == kProcessorComp || processor == kProcessorLimit;
        switch (processor)
        {
        case kProcessorComp:
            law.fullSlope = 1.0 - inverseRatio;
            break;
        case kProcessorLimit:
            law.fullSlope = 1.0;
            break;
        case kProcessorExpand:
            law.fullSlope = inverseRatio - 1.0;
            break;
        default:
            law.fullSlope = -1.0;
            break;
        }
        law.kneeStart = threshold - 0.5 * kneeWidth;
        law.kneeTop = threshold + 0.5 * kneeWidth;
        const double kneeEnd = std::min(0.0, law.kneeTop);
        // A compressor's slope grows from the knee's start, an expander's fades out toward its end.
        law.kneeZeroDb = compressing ? law.kneeStart : kneeEnd;
        const double kneeFullDb = compressing ? kneeEnd : law.kneeStart;
        law.kneeScale = kneeWidth > 0.0 ? 1.0 / (kneeFullDb - law.kneeZeroDb) : 0.0;
        return law;
    }

    double gainDb(double levelDb) const noexcept
    {
        double slope = fullSlope;
        if (levelDb > kneeStart && levelDb < kneeTop)
            slope *= (levelDb - kneeZeroDb) * kneeScale;
        return std::min(0.0, slope * (thresholdDb - levelDb));
    }
};

// Settings that move during a run of frames: each holds its value before the run's first frame and moves by
// its step (the linear gains by their factor) at every frame. The gain law moves as a whole, every field by
// its own step, which holds while the knee's width stays and its top stays on one side of 0 dBFS.
struct GlidingSettings
{
    GainLaw law;
    GainLaw lawStep; // kneeScale does not move
    double detectorGain = 1.0;
    double detectorGainFactor = 1.0;
    double outputGain = 1.0;
    double outputGainFactor = 1.0;
    // A detector level below which every frame of the run computes 0 dB (0: no such level).
    double quietLevel = 0.0;
};

class DynamicsEngine
{
public:
    // 10^(dB/20) == e^(dB·ln(10)/20).
    static constexpr double kNepersPerDb = std::numbers::ln10 / 20.0;
    // How far below the threshold or the knee the quiet shortcut starts.
    static constexpr double kQuietMarginDb = 1e-6;

    explicit DynamicsEngine(const DynamicsSettings& settings);

    // Replaces every setting; the detector's level is kept.
    void setParameters(const DynamicsSettings& settings);
    double processSample(double x, double detectorInput) noexcept
    {
        detector->processSample(detectorInput * detectorGain);
        if (processorType >= kProcessorComp && processorType <= kProcessorGate)
            gainDb = law.gainDb(detector->getLevelDb());
        gain = dspmath::exp(gainDb * kNepersPerDb);
        output = gain * outputGain * x;
        deepestGainDb = std::min(deepestGainDb, gainDb);
        return output;
    }

    // processSample for `frames` samples in a row, with the detector and the gain held in locals meanwhile:
    // audio[i] is the audio sample, detectorAt(i, audio[i]) gives the detector sample and write(i, output)
    // takes the result. Ends in the state processSample would leave; a compressor or limiter frame far
    // below the knee takes its known 0 dB without the log and exp.
    template <class DetectorAt, class Write>
    [[gnu::always_inline]] void processFrames(const float* audio, uint32_t frames, DetectorAt&& detectorAt,
                                              Write&& write) noexcept
    {
        runFrames<false>(audio, frames, nullptr, detectorAt, write);
    }

    // processFrames with settings that move from frame to frame (the processor stays); ends in the state
    // processFrames would leave but for the settings, which the caller sets when they come to rest.
    template <class DetectorAt, class Write>
    [[gnu::always_inline]] void processFramesGliding(const float* audio, uint32_t frames,
                                                     const GlidingSettings& moving, DetectorAt&& detectorAt,
                                                     Write&& write) noexcept
    {
        runFrames<true>(audio, frames, &moving, detectorAt, write);
    }

    // The gain computer alone: gain in dB for a detected level in dB.
    double computeGainDb(double levelDb) const noexcept { return law.gainDb(levelDb); }

    // The RMS level below which a compressor or limiter with this law is known to compute 0 dB: under the
    // threshold and outside the knee, by a margin far wider than the rounding of the dB reading. 0 where no
    // such level exists (expander, gate, a negative slope, a threshold at the floor).
    static double quietLevelOf(const GainLaw& gainLaw, int32_t processor) noexcept;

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
    // The lowest gain of any frame since the caller last set it (to 0 dB): the deepest reduction.
    double deepestGainDb = 0.0;

    const GainLaw& getLaw() const noexcept { return law; }
    // The detector, for loops that run it frame by frame with settings of their own.
    EnvFollowerRMS& detectorState() noexcept { return *detector; }

private:
    // The frames of processFrames, with the engine's own settings or with `moving` ones stepped at every
    // frame.
    template <bool kGliding, class DetectorAt, class Write>
    [[gnu::always_inline]] void runFrames(const float* audio, uint32_t frames, const GlidingSettings* moving,
                                          DetectorAt& detectorAt, Write& write) noexcept
    {
        if (frames == 0)
            return;
        EnvFollowerRMS level = *detector;
        const bool computes = processorType >= kProcessorComp && processorType <= kProcessorGate;
        const GainLaw step = kGliding ? moving->lawStep : GainLaw{};
        const double detectorGainFactor = kGliding ? moving->detectorGainFactor : 1.0;
        const double outputGainFactor = kGliding ? moving->outputGainFactor : 1.0;
        GainLaw now = kGliding ? moving->law : law;
        double nowDetectorGain = kGliding ? moving->detectorGain : detectorGain;
        double nowOutputGain = kGliding ? moving->outputGain : outputGain;
        const double quiet = kGliding ? moving->quietLevel : quietLevel;
        double frameGainDb = gainDb;
        double frameGain = gain;
        double frameOutput = output;
        double deepest = deepestGainDb;
        for (uint32_t i = 0; i < frames; ++i)
        {
            if constexpr (kGliding)
            {
                nowDetectorGain *= detectorGainFactor;
                nowOutputGain *= outputGainFactor;
                now.thresholdDb += step.thresholdDb;
                now.fullSlope += step.fullSlope;
                now.kneeStart += step.kneeStart;
                now.kneeTop += step.kneeTop;
                now.kneeZeroDb += step.kneeZeroDb;
            }
            const double x = audio[i];
            if (level.processSample(detectorAt(i, x) * nowDetectorGain) < quiet)
            {
                frameGainDb = 0.0;
                frameGain = 1.0;
            }
            else
            {
                if (computes)
                    frameGainDb = now.gainDb(level.getLevelDb());
                frameGain = dspmath::exp(frameGainDb * kNepersPerDb);
                deepest = std::min(deepest, frameGainDb);
            }
            frameOutput = frameGain * nowOutputGain * x;
            write(i, frameOutput);
        }
        // The last frame's dB reading, which a quiet frame leaves out.
        if (computes)
            level.getLevelDb();
        *detector = level;
        gainDb = frameGainDb;
        gain = frameGain;
        output = frameOutput;
        deepestGainDb = deepest;
    }

    GainLaw law;
    // quietLevelOf(law, processorType).
    double quietLevel = 0.0;

    void store(const DynamicsSettings& settings) noexcept;

    std::unique_ptr<EnvFollowerRMS> detector;
};
