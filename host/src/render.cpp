#include "vst3host/render.h"

#include "vst3host/automation.h"
#include "vst3host/error.h"
#include "vst3host/paramvalue.h"
#include "vst3host/plugin.h"
#include "vst3host/processharness.h"
#include "vst3host/streams.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <utility>

namespace vst3host
{

using namespace Steinberg;

namespace
{

constexpr double kFloorDb = -96.0;
constexpr double kAnalysisWindowSeconds = 0.01;
// Windows quieter than this carry no meaningful gain: a decaying note's tail is at the mercy of float
// rounding and of the effect's noise floor.
constexpr double kSignalGateDb = -60.0;

double powerToDb(double meanSquare) noexcept
{
    return meanSquare > 0.0 ? std::max(kFloorDb, 10.0 * std::log10(meanSquare)) : kFloorDb;
}

double amplitudeToDb(double amplitude) noexcept
{
    return amplitude > 0.0 ? std::max(kFloorDb, 20.0 * std::log10(amplitude)) : kFloorDb;
}

Vst::SpeakerArrangement arrangementFor(std::size_t channels) noexcept
{
    return channels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
}

// Main buses after the input file, side-chain inputs after the side-chain file (stereo without one); when the
// plug-in refuses that, the main buses alone; when it refuses that too, whatever it has.
void negotiateBuses(Plugin& plugin, std::size_t mainChannels, std::size_t sidechainChannels)
{
    const auto inputBuses = plugin.buses(Vst::kAudio, Vst::kInput);
    const auto outputBuses = plugin.buses(Vst::kAudio, Vst::kOutput);
    if (inputBuses.empty() || outputBuses.empty())
        throw HostError("the plug-in has no main audio input and output");
    const auto main = arrangementFor(mainChannels);
    std::vector<Vst::SpeakerArrangement> inputs{main};
    for (std::size_t i = 1; i < inputBuses.size(); ++i)
        inputs.push_back(arrangementFor(sidechainChannels == 0 ? 2 : sidechainChannels));
    std::vector<Vst::SpeakerArrangement> outputs{main};
    for (std::size_t i = 1; i < outputBuses.size(); ++i)
        outputs.push_back(outputBuses[i].arrangement);
    if (plugin.setBusArrangements(inputs, outputs) == kResultTrue)
        return;
    plugin.setBusArrangements({main}, {main});
}

void applyParameter(Plugin& plugin, ProcessHarness& harness, const ResolvedAssignment& change)
{
    plugin.controller().setParamNormalized(change.id, change.normalized);
    harness.inputChanges().addChange(change.id, 0, change.normalized);
}

void applyProgram(Plugin& plugin, ProcessHarness& harness, int program)
{
    for (const auto& p : plugin.parameters())
    {
        if ((p.flags & Vst::ParameterInfo::kIsProgramChange) == 0)
            continue;
        if (program < 0 || program > p.stepCount)
            throw HostError("no program " + std::to_string(program) + " in " + p.title);
        applyParameter(plugin, harness,
                       {p.id, p.stepCount > 0 ? double(program) / double(p.stepCount) : 0.0});
        return;
    }
    throw HostError("the plug-in has no program-change parameter");
}

// Copies `frames` frames from `source` (starting at `offset`) into a bus's channels; a bus channel beyond the
// source's last channel takes that last channel, frames beyond the source's end are silence.
void fillBus(ProcessHarness& harness, int32 bus, int32 busChannels, const AudioData* source,
             std::int64_t offset, int32 frames)
{
    for (int32 c = 0; c < busChannels; ++c)
    {
        const auto destination = harness.input(bus, c);
        std::fill(destination.begin(), destination.begin() + frames, 0.0f);
        if (source == nullptr || source->channels.empty())
            continue;
        const auto& samples = source->channels[std::min(std::size_t(c), source->channels.size() - 1)];
        const std::int64_t available =
            std::clamp<std::int64_t>(std::int64_t(samples.size()) - offset, 0, frames);
        std::copy_n(samples.begin() + offset, available, destination.begin());
    }
}

// The settings that take the plug-in's dynamics out of the way while everything else stays: ours applies 0 dB
// at Processor COMP and Ratio 1 whatever the level, threshold, knee, detector or side chain (a compressor at
// ratio 1 has no slope; the limiter and the gate ignore Ratio, so the kind must change too), while Output
// Gain, the foot switch, Input Channel and Bypass act as before. Empty for a plug-in without them.
std::vector<ResolvedAssignment> neutralDynamics(const Plugin& plugin)
{
    try
    {
        return {resolveAssignment(plugin, parseAssignment("Processor=COMP")),
                resolveAssignment(plugin, parseAssignment("Ratio=1"))};
    }
    catch (const HostError&)
    {
        return {};
    }
}

enum class Pass
{
    AsAsked,
    Neutral, // with neutralDynamics applied last and their automation left out
};

// One run of the input through a new instance of the plug-in. A neutral pass of a plug-in without
// neutralDynamics renders nothing and returns no audio.
std::optional<AudioData> renderPass(Module& module, const AudioData& input, const AudioData* sidechain,
                                    const RenderSettings& settings, Pass pass)
{
    Plugin plugin(module);
    const auto neutral = pass == Pass::Neutral ? neutralDynamics(plugin) : std::vector<ResolvedAssignment>{};
    if (pass == Pass::Neutral && neutral.empty())
        return std::nullopt;
    const auto overridden = [&](Vst::ParamID id)
    { return std::any_of(neutral.begin(), neutral.end(), [&](const auto& n) { return n.id == id; }); };
    negotiateBuses(plugin, std::min<std::size_t>(input.channels.size(), 2),
                   sidechain != nullptr ? std::min<std::size_t>(sidechain->channels.size(), 2) : 0);
    std::vector<std::pair<Vst::ParamID, AutomationCurve>> automations;
    auto processLayout = ProcessHarness::layoutOf(plugin, settings.blockFrames, input.sampleRateHz);
    for (const auto& text : settings.automations)
    {
        const auto automation = resolveAutomation(plugin, parseAutomation(text));
        if (std::any_of(automations.begin(), automations.end(),
                        [&](const auto& a) { return a.first == automation.id; }))
            throw HostError("\"" + text + "\" automates a parameter already automated");
        if (overridden(automation.id))
            continue;
        automations.emplace_back(automation.id, AutomationCurve(automation.points, input.sampleRateHz));
        // A block carries at most every corner of the curve and its last sample.
        const auto points = std::min<std::size_t>(automations.back().second.knots().size() + 1,
                                                  std::size_t(settings.blockFrames));
        processLayout.maxInputPointsPerQueue = std::max(processLayout.maxInputPointsPerQueue, int32(points));
    }
    ProcessHarness harness(processLayout);
    const auto& layout = harness.layout();
    if (layout.inputChannels.empty() || layout.outputChannels.empty() || layout.outputChannels[0] < 1)
        throw HostError("the plug-in offers no usable main buses");

    // As a host restores a project: the settings first, then activation, so the first block already has them.
    if (settings.stateIn && plugin.setState(readFileBytes(*settings.stateIn)) != kResultOk)
        throw HostError("the plug-in refused the state in " + settings.stateIn->string());
    if (settings.program)
        applyProgram(plugin, harness, *settings.program);
    for (const auto& text : settings.assignments)
        applyParameter(plugin, harness, resolveAssignment(plugin, parseAssignment(text)));
    for (const auto& [id, curve] : automations)
        applyParameter(plugin, harness, {id, curve.valueAt(0)});
    for (const auto& change : neutral)
        applyParameter(plugin, harness, change);
    plugin.prepare(input.sampleRateHz, settings.blockFrames);

    const std::int64_t totalFrames = input.frames();
    AudioData output;
    output.sampleRateHz = input.sampleRateHz;
    output.channels.assign(std::size_t(layout.outputChannels[0]),
                           std::vector<float>(std::size_t(totalFrames)));

    for (std::int64_t offset = 0; offset < totalFrames; offset += settings.blockFrames)
    {
        const auto frames = int32(std::min<std::int64_t>(settings.blockFrames, totalFrames - offset));
        fillBus(harness, 0, layout.inputChannels[0], &input, offset, frames);
        for (std::size_t bus = 1; bus < layout.inputChannels.size(); ++bus)
            fillBus(harness, int32(bus), layout.inputChannels[bus], sidechain, offset, frames);
        for (const auto& [id, curve] : automations)
        {
            for (const auto& point : automationPointsForBlock(curve, offset, frames))
            {
                if (!harness.inputChanges().addChange(id, point.offset, point.value))
                    throw HostError("more parameters change in one block than the host has room for");
            }
        }
        if (harness.process(plugin.processor(), frames) != kResultOk)
            throw HostError("process failed at frame " + std::to_string(offset));
        for (std::size_t c = 0; c < output.channels.size(); ++c)
        {
            const auto produced = harness.output(0, int32(c));
            std::copy_n(produced.begin(), frames, output.channels[c].begin() + offset);
        }
        if (settings.progress)
            settings.progress(double(offset + frames) / double(totalFrames));
    }

    if (settings.stateOut && pass == Pass::AsAsked)
        writeFileBytes(*settings.stateOut, plugin.getState());
    plugin.unprepare();
    return output;
}

// Levels of each analysis window of `input` and `output`, with the window's reduction left at 0.
std::vector<LevelPoint> windowLevels(const AudioData& input, const AudioData& output)
{
    const std::int64_t totalFrames = input.frames();
    const auto window = std::max<std::int64_t>(1, std::llround(kAnalysisWindowSeconds * input.sampleRateHz));
    std::vector<LevelPoint> levels;
    for (std::int64_t start = 0; start < totalFrames; start += window)
    {
        const std::int64_t end = std::min(totalFrames, start + window);
        const auto level = [&](const AudioData& audio)
        {
            double sum = 0.0;
            for (const auto& ch : audio.channels)
            {
                for (std::int64_t f = start; f < end; ++f)
                    sum += double(ch[std::size_t(f)]) * ch[std::size_t(f)];
            }
            return powerToDb(sum / double((end - start) * std::int64_t(audio.channels.size())));
        };
        levels.push_back({double(start) / input.sampleRateHz, level(input), level(output)});
    }
    return levels;
}

} // namespace

AudioData render(Module& module, const AudioData& input, const RenderSettings& settings, RenderReport& report)
{
    if (input.channels.empty() || input.frames() == 0)
        throw HostError("the input has no audio");
    if (settings.blockFrames < 1)
        throw HostError("the block size must be at least 1");
    std::optional<AudioData> sidechain;
    if (settings.sidechainPath)
    {
        sidechain = readAudioFile(*settings.sidechainPath);
        if (std::abs(sidechain->sampleRateHz - input.sampleRateHz) > 0.5)
            throw HostError("the side chain's sample rate differs from the input's");
    }
    const AudioData* const sidechainAudio = sidechain ? &*sidechain : nullptr;

    // Gain reduction is how far below its neutral gain the effect pulls each window. The host cannot read the
    // gain inside the plug-in, and a guess from the output alone fails where no window is at rest (a steady
    // compressed tone is reduced throughout), so where the plug-in's dynamics can be taken out of the way it
    // renders the input a second time so, its output gain kept: the reduction is that render's level minus
    // this one's. It holds for every kind (an expander's or a gate's reduction is as far below the neutral
    // gain as a compressor's) and whatever the settings and automation do to the output gain. The meter
    // parameter is no help here: it carries one figure per block (its deepest), on the needle's scale.
    RenderSettings neutralSettings = settings;
    neutralSettings.stateOut.reset();
    RenderSettings asAsked = settings;
    if (settings.progress)
        neutralSettings.progress = [&settings](double fraction) { settings.progress(0.5 * fraction); };
    const auto neutral = renderPass(module, input, sidechainAudio, neutralSettings, Pass::Neutral);
    if (neutral && settings.progress)
        asAsked.progress = [&settings](double fraction) { settings.progress(0.5 + 0.5 * fraction); };
    AudioData output = *renderPass(module, input, sidechainAudio, asAsked, Pass::AsAsked);

    report = RenderReport{};
    report.sampleRateHz = input.sampleRateHz;
    report.frames = input.frames();
    const auto peakAndRms = [](const AudioData& audio, double& peakDb, double& rmsDb)
    {
        double peak = 0.0;
        double sum = 0.0;
        for (const auto& ch : audio.channels)
        {
            for (const float x : ch)
            {
                peak = std::max(peak, double(std::abs(x)));
                sum += double(x) * x;
            }
        }
        peakDb = amplitudeToDb(peak);
        rmsDb = powerToDb(sum / double(audio.frames() * std::int64_t(audio.channels.size())));
    };
    peakAndRms(input, report.inputPeakDb, report.inputRmsDb);
    peakAndRms(output, report.outputPeakDb, report.outputRmsDb);

    report.levels = windowLevels(input, output);
    // Gains are only meaningful where there is signal.
    const auto hasSignal = [](const LevelPoint& p) { return p.inputDb > kSignalGateDb; };
    const auto restingGain = [&](const std::vector<LevelPoint>& levels)
    {
        std::optional<double> largest;
        for (const auto& p : levels)
        {
            if (hasSignal(p))
                largest = std::max(largest.value_or(p.outputDb - p.inputDb), p.outputDb - p.inputDb);
        }
        return largest.value_or(0.0);
    };
    std::vector<double> neutralOutputDb;
    if (neutral)
    {
        report.reference = ReductionReference::NeutralRender;
        const auto neutralLevels = windowLevels(input, *neutral);
        report.restingGainDb = restingGain(neutralLevels);
        for (const auto& p : neutralLevels)
            neutralOutputDb.push_back(p.outputDb);
    }
    else
    {
        report.reference = ReductionReference::LargestGainWindow;
        report.restingGainDb = restingGain(report.levels);
        for (const auto& p : report.levels)
            neutralOutputDb.push_back(p.inputDb + report.restingGainDb);
    }
    for (std::size_t i = 0; i < report.levels.size(); ++i)
    {
        auto& p = report.levels[i];
        p.gainReductionDb = hasSignal(p) ? std::max(0.0, neutralOutputDb[i] - p.outputDb) : 0.0;
        report.maxGainReductionDb = std::max(report.maxGainReductionDb, p.gainReductionDb);
    }
    return output;
}

BenchResult bench(Module& module, const BenchSettings& settings)
{
    constexpr double kSampleRateHz = 48000.0;
    constexpr int32 kBlockFrames = 512;
    constexpr std::int64_t kNoiseFrames = 48000;
    const char* const kSettings[] = {"Signal Source=SideChain",
                                     "SC Filter Off/On=SWITCH ON",
                                     "CriticalFreq=500",
                                     "Q=2",
                                     "CompOFFON=SWITCH ON",
                                     "Threshold=-20",
                                     "Ratio=4",
                                     "Knee Width=10",
                                     "Attack Time=5",
                                     "Release Time=100"};

    Plugin plugin(module);
    plugin.setBusArrangements({Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo},
                              {Vst::SpeakerArr::kStereo});
    plugin.prepare(kSampleRateHz, kBlockFrames);
    auto processLayout = ProcessHarness::layoutOf(plugin, kBlockFrames, kSampleRateHz);
    // Automation runs from the warm-up's first block on.
    std::vector<std::pair<Vst::ParamID, AutomationCurve>> automations;
    for (const auto& text : settings.automations)
    {
        const auto automation = resolveAutomation(plugin, parseAutomation(text));
        automations.emplace_back(automation.id, AutomationCurve(automation.points, kSampleRateHz));
        const auto points =
            std::min<std::size_t>(automations.back().second.knots().size() + 1, std::size_t(kBlockFrames));
        processLayout.maxInputPointsPerQueue = std::max(processLayout.maxInputPointsPerQueue, int32(points));
    }
    ProcessHarness harness(processLayout);
    BenchResult result;
    result.sampleRateHz = kSampleRateHz;
    for (const char* text : kSettings)
    {
        const auto assignment = parseAssignment(text);
        if (plugin.findParameter(assignment.key))
            applyParameter(plugin, harness, resolveAssignment(plugin, assignment));
        else
            result.skippedSettings.push_back(text);
    }
    for (const auto& text : settings.assignments)
        applyParameter(plugin, harness, resolveAssignment(plugin, parseAssignment(text)));

    // One second of input per channel, played in a loop, block by block.
    constexpr float kDenormalScale = 2e-39f;
    const float scale = settings.input == BenchInput::Noise      ? 1.0f
                        : settings.input == BenchInput::Denormal ? kDenormalScale
                                                                 : 0.0f;
    std::minstd_rand random(12345);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<std::pair<int32, int32>> channels; // (bus, channel) of every input
    for (std::size_t bus = 0; bus < harness.layout().inputChannels.size(); ++bus)
    {
        for (int32 c = 0; c < harness.layout().inputChannels[bus]; ++c)
            channels.emplace_back(int32(bus), c);
    }
    std::vector<std::vector<float>> noise(channels.size(), std::vector<float>(std::size_t(kNoiseFrames)));
    for (auto& ch : noise)
        std::generate(ch.begin(), ch.end(), [&] { return uniform(random) * scale; });

    std::int64_t blockStart = 0;
    const auto runBlocks = [&](std::int64_t blocks)
    {
        for (std::int64_t b = 0; b < blocks; ++b)
        {
            const auto offset = std::size_t((b * kBlockFrames) % (kNoiseFrames - kBlockFrames));
            for (std::size_t i = 0; i < channels.size(); ++i)
                harness.bindInput(channels[i].first, channels[i].second, noise[i].data() + offset);
            for (const auto& [id, curve] : automations)
                for (const auto& point : automationPointsForBlock(curve, blockStart, kBlockFrames))
                    harness.inputChanges().addChange(id, point.offset, point.value);
            harness.process(plugin.processor(), kBlockFrames);
            blockStart += kBlockFrames;
        }
    };
    runBlocks(std::int64_t(kSampleRateHz / kBlockFrames)); // warm-up: caches, branch predictors, envelopes
    const auto blocks =
        std::max<std::int64_t>(1, std::llround(settings.seconds * kSampleRateHz / kBlockFrames));
    const auto start = std::chrono::steady_clock::now();
    runBlocks(blocks);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    plugin.unprepare();

    result.frames = blocks * kBlockFrames;
    result.nanosecondsPerFrame = elapsed.count() * 1e9 / double(result.frames);
    result.realTimeFactor = (double(result.frames) / kSampleRateHz) / elapsed.count();
    return result;
}

} // namespace vst3host
