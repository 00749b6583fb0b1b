/*
 * Runs each frame of a transition with every weight and setting advanced one step first. The right
 * channel is mixed in by its weight, the detector is built from the input and side chain and
 * optionally band-pass filtered, and the level sets a gain that crossfades between the old and new
 * processor. The processed signal is then blended with the input and crossfaded with the dry
 * signal by Bypass. The filter's states and the engine's detector, gain and output carry over to
 * later calls.
 */
#include "transitionloop.h"

#include <algorithm>
#include <cmath>

void runTransition(TransitionRun run, SideChainFilter& filter, DynamicsEngine& engine) noexcept
{
    EnvFollowerRMS& level = engine.detectorState();
    // A weight at 0 that is not rising stays 0 for the whole run, so that path is skipped
    // throughout.
    const bool compressorRuns = run.compressorOn.value > 0.0 || run.compressorOn.step > 0.0;
    const bool filterRuns = run.filterOn.value > 0.0 || run.filterOn.step > 0.0;
    const bool processorFades = run.newProcessor.value < 1.0 || run.newProcessor.step != 0.0;
    double lastFilterInput = 0.0;
    for (uint32_t i = 0; i < run.frames; ++i)
    {
        const double right = run.rightChannel.next();
        const double sideChain = run.sideChain.next();
        const double filterOn = run.filterOn.next();
        const double compressorOn = run.compressorOn.next();
        const double newProcessor = run.newProcessor.next();
        const double bypass = run.bypass.next();
        const double detectorGainDb = run.detectorGainDb.next();
        const double thresholdDb = run.thresholdDb.next();
        const double inverseRatio = run.inverseRatio.next();
        const double kneeWidthDb = run.kneeWidthDb.next();
        const double outputGainDb = run.outputGainDb.next();
        const double filterOctave = run.filterOctave.next();
        const double filterQOctave = run.filterQOctave.next();
        const double blend = run.blend.next();

        const double left = run.left[i];
        // With weight 0 this is the left sample, with 1 the right, with 0.5 their mean; a mono
        // input points right at left, so x is left.
        const double x = left + right * (run.right[i] - left);
        double y = x;
        if (compressorRuns)
        {
            double detector = x;
            if (run.auxLeft)
            {
                const double auxLeft = run.auxLeft[i];
                const double key = auxLeft + right * (run.auxRight[i] - auxLeft);
                detector += sideChain * (key - detector);
            }
            if (filterRuns)
            {
                if (run.filterMoves)
                    filter.setCoefficients(std::exp2(filterOctave), run.sampleRateHz,
                                           std::exp2(filterQOctave));
                // Kept so the band-reject output, finished once after the loop, uses the last
                // sample the filter saw.
                lastFilterInput = detector;
                detector += filterOn * (filter.advance(detector) - detector);
            }
            level.processSample(detector * std::exp(detectorGainDb * DynamicsEngine::kNepersPerDb));
            const double levelDb = level.getLevelDb();
            double gainDb =
                GainLaw::of(thresholdDb, inverseRatio, kneeWidthDb, run.processor).gainDb(levelDb);
            if (processorFades)
            {
                const double oldGainDb =
                    GainLaw::of(thresholdDb, inverseRatio, kneeWidthDb, run.oldProcessor).gainDb(levelDb);
                gainDb = oldGainDb + newProcessor * (gainDb - oldGainDb);
            }
            engine.gainDb = gainDb;
            // Weighted by compressorOn, so a switched-off compressor contributes 0 dB.
            engine.deepestGainDb = std::min(engine.deepestGainDb, compressorOn * gainDb);
            engine.gain = std::exp(gainDb * DynamicsEngine::kNepersPerDb);
            // With compressorOn at 0 the factor is 1 and y equals x, output gain included.
            y = std::exp(compressorOn * (gainDb + outputGainDb) * DynamicsEngine::kNepersPerDb) * x;
            engine.output = y;
        }
        y = x * (1.0 - blend) + y * blend;
        const float first = run.dry[0][i];
        const float second = run.output[1] ? run.dry[1][i] : 0.0f;
        run.output[0][i] = static_cast<float>(y + bypass * (first - y));
        if (run.output[1])
            run.output[1][i] = static_cast<float>(y + bypass * (second - y));
    }
    if (filterRuns && run.frames > 0)
        filter.finishBandReject(lastFilterInput);
}
