#include "plugincore.h"

#include "reservedtags.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>

namespace
{
// Auxiliary attribute 6 marks the control kind of each parameter for editors.
constexpr uint32_t kControlKindAttribute = 6;
constexpr uint64_t kContinuousControl = 0x80000000;
constexpr uint64_t kListSelector = 0x30000000;
constexpr uint64_t kOnOffSwitch = 0x40000001;
constexpr uint64_t kMeterControl = 0x08000000;

constexpr double kRegistrationSampleRate = 44100.0;
constexpr uint32_t kDisplayPrecision = 2;

// The gain-reduction meter's ballistics.
constexpr double kMeterAttackMs = 10.0;
constexpr double kMeterReleaseMs = 200.0;
constexpr uint32_t kMeterDetectorMode = 2;

// Four characters, lowest byte first.
constexpr uint32_t fourCharCode(const char (&code)[5]) noexcept
{
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// How a row's parameter is made and bound.
enum class RowKind : uint8_t
{
    Continuous, // a number in a range, bound to a double member
    List,       // entries of a comma-separated list, bound to an int member when the DSP reads it
    Meter,      // an outbound 0..1 value, read back from a float member after each block
};

// The DSP object a member's setting is pushed to when it changes.
enum class Feeds : uint8_t
{
    Nothing,
    Engine,
    Filter,
};

// One parameter: what registers it, the member bound to it and the DSP object that member feeds. The rows'
// order is the registration order, which is the order of the values in the saved state.
struct ParameterRow
{
    uint32_t id;
    const char* name;
    RowKind kind;
    const char* text; // a continuous parameter's units, a list's entries
    double minValue;
    double maxValue;
    double defaultValue;
    const char* defaultEntry; // a list's entry at its default
    double PluginCore::*doubleMember;
    int32_t PluginCore::*intMember;
    float PluginCore::*floatMember;
    uint64_t controlKind; // the control kind attribute; 0 for none
    Feeds feeds;
};

constexpr ParameterRow continuous(uint32_t id, const char* name, const char* units, double minValue,
                                  double maxValue, double defaultValue, double PluginCore::*member,
                                  Feeds feeds) noexcept
{
    return {id,      name,    RowKind::Continuous, units, minValue, maxValue, defaultValue, nullptr, member,
            nullptr, nullptr, kContinuousControl,  feeds};
}

constexpr ParameterRow list(uint32_t id, const char* name, const char* entries, const char* defaultEntry,
                            int32_t PluginCore::*member, uint64_t controlKind,
                            Feeds feeds = Feeds::Nothing) noexcept
{
    return {id,           name,    RowKind::List, entries, 0.0,         0.0,  0.0,
            defaultEntry, nullptr, member,        nullptr, controlKind, feeds};
}

constexpr ParameterRow meter(uint32_t id, const char* name, float PluginCore::*member) noexcept
{
    return {id,      name,    RowKind::Meter, "",     0.0,           0.0,           0.0,
            nullptr, nullptr, nullptr,        member, kMeterControl, Feeds::Nothing};
}

constexpr bool idsAreUnique(std::span<const ParameterRow> rows) noexcept
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].id == rows[j].id)
                return false;
    return true;
}

// A kernel's own ids lie below the reserved tags; the editor's size is the one reserved tag registered.
constexpr bool keepsToItsOwnIds(std::span<const ParameterRow> rows) noexcept
{
    return std::ranges::all_of(rows, [](const ParameterRow& row)
                               { return row.id < kFirstReservedControlTag || row.id == SCALE_GUI_SIZE; });
}

constexpr bool everyFedRowHasAMember(std::span<const ParameterRow> rows) noexcept
{
    return std::ranges::all_of(rows, [](const ParameterRow& row)
                               { return row.feeds == Feeds::Nothing || row.doubleMember || row.intMember; });
}

constexpr bool fedIdsFitTheRecord(std::span<const ParameterRow> rows) noexcept
{
    return std::ranges::all_of(rows, [](const ParameterRow& row)
                               { return row.feeds == Feeds::Nothing || row.id < PluginCore::kFedIdLimit; });
}

// For each id below kFedIdLimit, the DSP object its member feeds (Nothing for ids that feed none) and that
// member; kept apart by field, so that the block sync reads each with one indexed load.
struct FedById
{
    std::array<Feeds, PluginCore::kFedIdLimit> feeds{};
    std::array<double PluginCore::*, PluginCore::kFedIdLimit> doubleMembers{};
    std::array<int32_t PluginCore::*, PluginCore::kFedIdLimit> intMembers{};
};

constexpr FedById fedById(std::span<const ParameterRow> rows) noexcept
{
    FedById fed;
    for (const ParameterRow& row : rows)
    {
        if (row.feeds == Feeds::Nothing)
            continue;
        fed.feeds[row.id] = row.feeds;
        fed.doubleMembers[row.id] = row.doubleMember;
        fed.intMembers[row.id] = row.intMember;
    }
    return fed;
}
} // namespace

// Nested in PluginCore, so that the rows may name the private members bound to the parameters.
struct PluginCore::ParameterTable
{
    static constexpr ParameterRow rows[] = {
        continuous(controlID::m_dInputGain_dB, "Det Gain", "dB", -18.0, 18.0, 0.0,
                   &PluginCore::m_dInputGain_dB, Feeds::Engine),
        continuous(controlID::m_dThreshold, "Threshold", "dB", -60.0, 0.0, 0.0, &PluginCore::m_dThreshold,
                   Feeds::Engine),
        continuous(controlID::m_dAttack_mSec, "Attack Time", "mSec", 1.0, 300.0, 20.0,
                   &PluginCore::m_dAttack_mSec, Feeds::Engine),
        continuous(controlID::m_dRelease_mSec, "Release Time", "mSec", 20.0, 5000.0, 1000.0,
                   &PluginCore::m_dRelease_mSec, Feeds::Engine),
        continuous(controlID::m_dRatio, "Ratio", "", 1.0, 20.0, 1.0, &PluginCore::m_dRatio, Feeds::Engine),
        continuous(controlID::m_dOutputGain_dB, "Output Gain", "dB", 0.0, 20.0, 0.0,
                   &PluginCore::m_dOutputGain_dB, Feeds::Engine),
        continuous(controlID::m_dKneeWidth, "Knee Width", "dB", 0.0, 20.0, 0.0, &PluginCore::m_dKneeWidth,
                   Feeds::Engine),
        list(controlID::m_uProcessor, "Processor", "COMP,LIMIT,EXPAND,GATE", "COMP",
             &PluginCore::m_uProcessor, kListSelector, Feeds::Engine),
        list(controlID::m_uTimeConstant, "Time Constant", "Digital,Analog", "Digital",
             &PluginCore::m_uTimeConstant, kListSelector, Feeds::Engine),
        list(controlID::m_uCompOFFON, "CompOFFON", "SWITCH OFF,SWITCH ON", "SWITCH OFF",
             &PluginCore::m_uCompOFFON, kOnOffSwitch),
        continuous(controlID::m_dCriticalFreq_Hz, "CriticalFreq", "Hz", 20.0, 1000.0, 500.0,
                   &PluginCore::m_dCriticalFreq_Hz, Feeds::Filter),
        continuous(controlID::m_dQ, "Q", "", 0.5, 10.0, 0.5, &PluginCore::m_dQ, Feeds::Filter),
        list(controlID::m_uSCFilterOffOn, "SC Filter Off/On", "SWITCH OFF,SWITCH ON", "SWITCH OFF",
             &PluginCore::m_uSCFilterOffOn, kOnOffSwitch),
        list(controlID::m_uSCInternal, "Signal Source", "Internal,SideChain", "Internal",
             &PluginCore::m_uSCInternal, kListSelector),
        list(controlID::m_uInputChannel, "Input Channel", "Left,Right", "Left", &PluginCore::m_uInputChannel,
             kListSelector),
        list(controlID::m_uVIEW, "VIEW", "Main,Filter,Options,About", "Main", &PluginCore::m_uVIEW,
             kListSelector),
        meter(controlID::m_dMeterComp, "Comp", &PluginCore::m_dMeterComp),
        // The editor's size, for the GUI alone: no member, no control kind.
        list(SCALE_GUI_SIZE, "Scale GUI", "Tiny,Small,Medium,Normal,Large,Giant", "Normal", nullptr, 0),
    };
    static_assert(std::size(rows) == kNumCompressorParameters);
    static_assert(idsAreUnique(rows), "two rows share an id");
    static_assert(keepsToItsOwnIds(rows), "a parameter of the compressor's own takes a reserved tag");
    static_assert(everyFedRowHasAMember(rows), "a row feeds a DSP object without a member to push");
    static_assert(fedIdsFitTheRecord(rows), "an id at or above kFedIdLimit feeds a DSP object");

    static constexpr FedById fed = fedById(rows);

    static double boundValue(const PluginCore& core, uint32_t id) noexcept
    {
        return fed.doubleMembers[id] ? core.*fed.doubleMembers[id]
                                     : static_cast<double>(core.*fed.intMembers[id]);
    }

    // Pushes a changed setting to its DSP object and records it. Out of line, so that the block sync's common
    // case, a setting unchanged, makes no call frame.
    [[gnu::noinline]] static bool push(PluginCore& core, Feeds feeds, double& last, double current)
    {
        if (feeds == Feeds::Engine)
            core.pushEngineParameters();
        else
            core.pushFilterParameters();
        last = current;
        return true;
    }
};

PluginCore::PluginCore()
    : intSampleRate(static_cast<int32_t>(sampleRate)), scFilter(std::make_unique<SideChainFilter>()),
      engine(std::make_unique<DynamicsEngine>(intSampleRate, 1.0, 0.0, 1.0, 1.0, 1.0, 0.0, 0.0,
                                              kProcessorComp, 0))
{
    descriptor.pluginName = "VornikV0010";
    descriptor.shortName = "VornikV0010";
    descriptor.vendorName = "Ombrel";
    descriptor.pluginKind = 0;
    descriptor.hasSidechain = true;
    descriptor.processesFrames = true;
    descriptor.latencySamples = 0;
    descriptor.tailTimeMs = 0.0;
    descriptor.infiniteTail = false;
    descriptor.aaxVendorCode = fourCharCode("Ombr");
    descriptor.aaxProductCode = fourCharCode("Wq4n");
    descriptor.aaxEffectID = "aaxDeveloper." + descriptor.pluginName;
    descriptor.aaxBundleID = "developer.aax.vornikvone.bundleID";
    descriptor.aaxCategory = 0;
    descriptor.aaxPluginCode = descriptor.aaxProductCode;
    descriptor.vst3ComponentID = "{4a1d93f2-6c07-4e58-b1a9-c2e5d7f08b16}";
    descriptor.sampleAccurateAutomation = false;
    descriptor.sampleAccurateGranularity = 1;
    descriptor.vst3BundleID = "developer.vst3.vornikvone.bundleID";
    descriptor.auBundleID = "developer.au.vornikvone.bundleID";
    descriptor.auBundleName = "VornikVOne";

    addIOCombination({kChannelFormatMono, kChannelFormatMono});
    addIOCombination({kChannelFormatMono, kChannelFormatStereo});
    addIOCombination({kChannelFormatStereo, kChannelFormatStereo});
    addAuxIOCombination({kChannelFormatMono, kChannelFormatNone});
    addAuxIOCombination({kChannelFormatStereo, kChannelFormatNone});

    initPluginParameters();
    initPluginPresets();
    // The members, the DSP objects and what is recorded as pushed agree from the start.
    pushEverySetting();
}

bool PluginCore::initPluginParameters()
{
    if (!parameterMap.empty())
        return false;

    for (const ParameterRow& row : ParameterTable::rows)
    {
        std::unique_ptr<PluginParameter> parameter;
        switch (row.kind)
        {
        case RowKind::Continuous:
            parameter = std::make_unique<PluginParameter>(row.id, row.name, row.text, ValueKind::Double,
                                                          row.minValue, row.maxValue, row.defaultValue,
                                                          Taper::Linear, kDisplayPrecision);
            parameter->bindVariable(&(this->*row.doubleMember), BindingKind::Double);
            break;
        case RowKind::List:
            parameter = std::make_unique<PluginParameter>(row.id, row.name, row.text, row.defaultEntry);
            if (row.intMember)
            {
                parameter->bindVariable(&(this->*row.intMember), BindingKind::Int);
                parameter->discreteSwitch = true;
            }
            break;
        case RowKind::Meter:
            parameter = std::make_unique<PluginParameter>(row.id, row.name, kMeterAttackMs, kMeterReleaseMs,
                                                          kMeterDetectorMode, false);
            parameter->bindVariable(&(this->*row.floatMember), BindingKind::Float);
            break;
        }
        if (row.controlKind != 0)
            parameter->setAttribute({row.controlKind, kControlKindAttribute});
        addParameter(std::move(parameter), kRegistrationSampleRate);
    }
    finishParameters();
    return true;
}

void PluginCore::initPluginPresets()
{
    // Every parameter at its default.
    auto* preset = new PresetInfo(0, "Factory Preset");
    initPresetParameters(preset->presetParameters);
    for (const auto& parameter : parameterList)
        setPresetParameter(preset->presetParameters, static_cast<uint32_t>(parameter->controlID),
                           parameter->defaultValue);
    addPreset(preset);
}

bool PluginCore::reset(ResetSettings& settings)
{
    sampleRate = settings.sampleRate;
    bitDepth = settings.bitDepth;
    intSampleRate = static_cast<int32_t>(sampleRate);
    // The DSP starts from the settings the host has made: left to the block sync alone, the bound members
    // would hold older values for up to three blocks after activation.
    pushEverySetting();
    return PluginBase::reset(settings);
}

void PluginCore::pushEverySetting()
{
    for (PluginParameter* parameter : allParameters)
        parameter->writeBoundVariable();
    pushFilterParameters();
    pushEngineParameters();
    // What was just pushed is what the DSP holds: a value changed back before the next sync differs from it
    // and is pushed again then.
    for (uint32_t id = 0; id < kFedIdLimit; ++id)
        if (ParameterTable::fed.feeds[id] != Feeds::Nothing)
            lastPushed[id] = ParameterTable::boundValue(*this, id);
}

bool PluginCore::initialize(InitializeInfo&)
{
    return true;
}

bool PluginCore::updateParameter(uint32_t id, double actual, UpdateInfo& info)
{
    setParameterValue(id, actual);
    postUpdateParameter(id, actual, info);
    return true;
}

bool PluginCore::updateParameterNormalized(uint32_t id, double normalized, UpdateInfo& info)
{
    const double actual = setParameterValueNormalized(id, normalized, info.applyTaper);
    postUpdateParameter(id, actual, info);
    return true;
}

void PluginCore::pushEngineParameters()
{
    engine->setParameters(intSampleRate, m_dInputGain_dB, m_dThreshold, m_dAttack_mSec, m_dRelease_mSec,
                          m_dRatio, m_dOutputGain_dB, m_dKneeWidth, m_uProcessor, m_uTimeConstant);
}

void PluginCore::pushFilterParameters()
{
    scFilter->setCoefficients(m_dCriticalFreq_Hz, intSampleRate, m_dQ);
}

bool PluginCore::postUpdateParameter(uint32_t id, double, UpdateInfo&)
{
    // The bound members are the source; a setting is pushed only when it differs from the one last pushed.
    if (id >= kFedIdLimit || ParameterTable::fed.feeds[id] == Feeds::Nothing)
        return false;
    const double current = ParameterTable::boundValue(*this, id);
    double& last = lastPushed[id];
    if (last == current)
        return true;
    return ParameterTable::push(*this, ParameterTable::fed.feeds[id], last, current);
}

bool PluginCore::preProcessBlock(BlockInfo& block)
{
    // Asked once per block: most blocks carry no MIDI, and then no frame needs to ask the queue.
    midiEventsPending = block.midiQueue && block.midiQueue->eventCount() > 0;
    if (++blockCounter >= syncInterval)
    {
        blockCounter = 0;
        syncBoundVariables();
    }
    return true;
}

bool PluginCore::postProcessBlock(BlockInfo&)
{
    readMeterVariables();
    return true;
}

bool PluginCore::onGuiParameterChange(uint32_t, double)
{
    return false;
}

bool PluginCore::handleMessage(KernelMessage&)
{
    return false;
}

bool PluginCore::handleMidiEvent(MidiEventInfo&)
{
    return true;
}

bool PluginCore::useInstructionSet(InstructionSet set) noexcept
{
    const CompressorLoop loop = compressorLoopFor(set);
    if (!loop || !supportsInstructionSet(set))
        return false;
    compressorLoop = loop;
    return true;
}

bool PluginCore::processesPairing(ChannelPairing pairing) noexcept
{
    if (pairing.inputFormat == kChannelFormatMono)
        return pairing.outputFormat == kChannelFormatMono || pairing.outputFormat == kChannelFormatStereo;
    return pairing.inputFormat == kChannelFormatStereo && pairing.outputFormat == kChannelFormatStereo;
}

uint32_t PluginCore::audioChannel(ChannelPairing pairing) const noexcept
{
    return pairing.inputFormat == kChannelFormatStereo && m_uInputChannel != 0 ? 1 : 0;
}

int32_t PluginCore::sideChainChannel(ChannelPairing pairing, uint32_t numAuxInputs) const noexcept
{
    if (numAuxInputs == 0 || m_uSCInternal != 1)
        return -1;
    const bool right =
        pairing.inputFormat == kChannelFormatStereo && m_uInputChannel == 1 && numAuxInputs == 2;
    return right ? 1 : 0;
}

bool PluginCore::processFrame(FrameInfo& frame)
{
    if (midiEventsPending)
        frame.midiQueue->dispatchEventsAt(frame.frameIndex);
    smoothParameters();

    if (!processesPairing(frame.channelPairing))
        return false;
    const double x = frame.inputFrame[audioChannel(frame.channelPairing)];

    double y = x;
    if (m_uCompOFFON == 1)
    {
        const int32_t sideChain = sideChainChannel(frame.channelPairing, frame.numAuxInputChannels);
        double s = sideChain < 0 ? x : frame.auxInputFrame[sideChain];
        if (m_uSCFilterOffOn == 1)
        {
            scFilter->processSample(s);
            s = scFilter->getBandPass();
        }
        y = engine->processSample(x, s);
        m_dMeterComp = meterValueForGainDb(engine->getGainDb());
    }

    frame.outputFrame[0] = static_cast<float>(y);
    if (frame.channelPairing.outputFormat == kChannelFormatStereo)
        frame.outputFrame[1] = frame.outputFrame[0];
    return true;
}

bool PluginCore::processFrames(BlockInfo& block)
{
    // MIDI due between frames, and layouts that leave outputs silent or zero-filled, go frame by frame.
    const ChannelPairing pairing = block.channelPairing;
    const uint32_t channel = audioChannel(pairing);
    const bool twoOutputs = block.numOutputChannels == 2 && pairing.outputFormat == kChannelFormatStereo;
    if (frameByFrame || midiEventsPending || !processesPairing(pairing) ||
        channel >= block.numInputChannels || (block.numOutputChannels != 1 && !twoOutputs) ||
        block.numAuxOutputChannels != 0)
        return false;

    CompressorRun run;
    run.audio = block.inputs[channel];
    run.output = block.outputs[0];
    run.secondOutput = twoOutputs ? block.outputs[1] : nullptr;
    run.frames = block.numFrames;
    if (m_uCompOFFON != 1)
    {
        for (uint32_t i = 0; i < run.frames; ++i)
            run.output[i] = run.audio[i];
        if (run.secondOutput)
            for (uint32_t i = 0; i < run.frames; ++i)
                run.secondOutput[i] = run.audio[i];
        return true;
    }

    const int32_t sideChain = sideChainChannel(pairing, block.numAuxInputChannels);
    run.sideChain = sideChain < 0 ? nullptr : block.auxInputs[sideChain];
    compressorLoop(run, m_uSCFilterOffOn == 1 ? scFilter.get() : nullptr, *engine);
    if (run.frames > 0)
        m_dMeterComp = meterValueForGainDb(engine->getGainDb());
    return true;
}
