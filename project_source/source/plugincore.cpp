#include "plugincore.h"

namespace
{
// Auxiliary attribute 6 marks the control kind of each parameter for editors.
constexpr uint32_t kControlKindAttribute = 6;
constexpr uint64_t kContinuousControl = 0x80000000;
constexpr uint64_t kListSelector = 0x30000000;
constexpr uint64_t kOnOffSwitch = 0x40000001;
constexpr uint64_t kMeterControl = 0x08000000;

constexpr double kRegistrationSampleRate = 44100.0;
constexpr double kSmoothingTimeMs = 100.0;
constexpr uint32_t kDisplayPrecision = 2;

// Four characters, lowest byte first.
constexpr uint32_t fourCharCode(const char (&code)[5]) noexcept
{
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

struct ContinuousRow
{
    controlID::ControlID id;
    const char* name;
    const char* units;
    double minValue;
    double maxValue;
    double defaultValue;
    double PluginCore::*member;
};

struct ListRow
{
    controlID::ControlID id;
    const char* name;
    const char* list;
    const char* defaultString;
    int32_t PluginCore::*member;
    uint64_t attribute;
};
} // namespace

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
}

bool PluginCore::initPluginParameters()
{
    if (!parameterMap.empty())
        return false;

    const ContinuousRow continuousRows[] = {
        {controlID::m_dInputGain_dB, "Det Gain", "dB", -18.0, 18.0, 0.0, &PluginCore::m_dInputGain_dB},
        {controlID::m_dThreshold, "Threshold", "dB", -60.0, 0.0, 0.0, &PluginCore::m_dThreshold},
        {controlID::m_dAttack_mSec, "Attack Time", "mSec", 1.0, 300.0, 20.0, &PluginCore::m_dAttack_mSec},
        {controlID::m_dRelease_mSec, "Release Time", "mSec", 20.0, 5000.0, 1000.0,
         &PluginCore::m_dRelease_mSec},
        {controlID::m_dRatio, "Ratio", "", 1.0, 20.0, 1.0, &PluginCore::m_dRatio},
        {controlID::m_dOutputGain_dB, "Output Gain", "dB", 0.0, 20.0, 0.0, &PluginCore::m_dOutputGain_dB},
        {controlID::m_dKneeWidth, "Knee Width", "dB", 0.0, 20.0, 0.0, &PluginCore::m_dKneeWidth},
    };
    const ListRow processorRows[] = {
        {controlID::m_uProcessor, "Processor", "COMP,LIMIT,EXPAND,GATE", "COMP", &PluginCore::m_uProcessor,
         kListSelector},
        {controlID::m_uTimeConstant, "Time Constant", "Digital,Analog", "Digital",
         &PluginCore::m_uTimeConstant, kListSelector},
        {controlID::m_uCompOFFON, "CompOFFON", "SWITCH OFF,SWITCH ON", "SWITCH OFF",
         &PluginCore::m_uCompOFFON, kOnOffSwitch},
    };
    const ContinuousRow filterRows[] = {
        {controlID::m_dCriticalFreq_Hz, "CriticalFreq", "Hz", 20.0, 1000.0, 500.0,
         &PluginCore::m_dCriticalFreq_Hz},
        {controlID::m_dQ, "Q", "", 0.5, 10.0, 0.5, &PluginCore::m_dQ},
    };
    const ListRow routingRows[] = {
        {controlID::m_uSCFilterOffOn, "SC Filter Off/On", "SWITCH OFF,SWITCH ON", "SWITCH OFF",
         &PluginCore::m_uSCFilterOffOn, kOnOffSwitch},
        {controlID::m_uSCInternal, "Signal Source", "Internal,SideChain", "Internal",
         &PluginCore::m_uSCInternal, kListSelector},
        {controlID::m_uInputChannel, "Input Channel", "Left,Right", "Left", &PluginCore::m_uInputChannel,
         kListSelector},
        {controlID::m_uVIEW, "VIEW", "Main,Filter,Options,About", "Main", &PluginCore::m_uVIEW,
         kListSelector},
    };

    const auto addContinuous = [this](const ContinuousRow& row)
    {
        auto parameter = std::make_unique<PluginParameter>(row.id, row.name, row.units, ValueKind::Double,
                                                           row.minValue, row.maxValue, row.defaultValue,
                                                           Taper::Linear, kDisplayPrecision);
        parameter->useSmoothing = false;
        parameter->smoothingTimeMs = kSmoothingTimeMs;
        parameter->bindVariable(&(this->*row.member), BindingKind::Double);
        addParameter(std::move(parameter), kRegistrationSampleRate);
    };
    const auto addList = [this](const ListRow& row)
    {
        auto parameter = std::make_unique<PluginParameter>(row.id, row.name, row.list, row.defaultString);
        parameter->bindVariable(&(this->*row.member), BindingKind::Int);
        parameter->discreteSwitch = true;
        addParameter(std::move(parameter), kRegistrationSampleRate);
    };

    for (const ContinuousRow& row : continuousRows)
        addContinuous(row);
    for (const ListRow& row : processorRows)
        addList(row);
    for (const ContinuousRow& row : filterRows)
        addContinuous(row);
    for (const ListRow& row : routingRows)
        addList(row);

    auto meter = std::make_unique<PluginParameter>(controlID::m_dMeterComp, "Comp", 10.0, 200.0, 2, false);
    meter->bindVariable(&m_dMeterComp, BindingKind::Float);
    addParameter(std::move(meter), kRegistrationSampleRate);

    for (const ContinuousRow& row : continuousRows)
        setParameterAttribute(row.id, {kContinuousControl, kControlKindAttribute});
    for (const ListRow& row : processorRows)
        setParameterAttribute(row.id, {row.attribute, kControlKindAttribute});
    for (const ContinuousRow& row : filterRows)
        setParameterAttribute(row.id, {kContinuousControl, kControlKindAttribute});
    for (const ListRow& row : routingRows)
        setParameterAttribute(row.id, {row.attribute, kControlKindAttribute});
    setParameterAttribute(controlID::m_dMeterComp, {kMeterControl, kControlKindAttribute});

    addParameter(std::make_unique<PluginParameter>(controlID::kScaleGuiSize, "Scale GUI",
                                                   "Tiny,Small,Medium,Normal,Large,Giant", "Normal"),
                 kRegistrationSampleRate);

    finishParameters();
    return true;
}

void PluginCore::initPluginPresets()
{
    auto* preset = new PresetInfo(0, "Factory Preset");
    initPresetParameters(preset->presetParameters);
    const PresetEntry values[] = {
        {controlID::m_dInputGain_dB, 0.0},
        {controlID::m_dThreshold, 0.0},
        {controlID::m_dAttack_mSec, 20.0},
        {controlID::m_dRelease_mSec, 1000.0},
        {controlID::m_dRatio, 1.0},
        {controlID::m_dOutputGain_dB, 0.0},
        {controlID::m_dKneeWidth, 0.0},
        {controlID::m_uProcessor, 0.0},
        {controlID::m_uTimeConstant, 0.0},
        {controlID::m_uCompOFFON, 0.0},
        {controlID::m_dCriticalFreq_Hz, 500.0},
        {controlID::m_dQ, 0.5},
        {controlID::m_uSCFilterOffOn, 0.0},
        {controlID::m_uSCInternal, 0.0},
        {controlID::m_uInputChannel, 0.0},
        {controlID::m_uVIEW, 0.0},
    };
    for (const PresetEntry& entry : values)
        setPresetParameter(preset->presetParameters, entry.controlID, entry.value);
    addPreset(preset);
}

bool PluginCore::reset(ResetSettings& settings)
{
    sampleRate = settings.sampleRate;
    bitDepth = settings.bitDepth;
    intSampleRate = static_cast<int32_t>(sampleRate);
    // The DSP starts from the settings the host has made: left to the block sync alone, the bound members
    // would hold older values for up to three blocks after activation.
    for (PluginParameter* parameter : allParameters)
        parameter->writeBoundVariable();
    pushFilterParameters();
    pushEngineParameters();
    // What was just pushed is what the DSP holds: a value changed back before the next sync differs from it
    // and is pushed again then.
    rememberPushedValues();
    return PluginBase::reset(settings);
}

void PluginCore::rememberPushedValues() noexcept
{
    lastInputGain = m_dInputGain_dB;
    lastThreshold = m_dThreshold;
    lastAttack = m_dAttack_mSec;
    lastRelease = m_dRelease_mSec;
    lastRatio = m_dRatio;
    lastOutputGain = m_dOutputGain_dB;
    lastKneeWidth = m_dKneeWidth;
    lastTimeConstant = static_cast<uint32_t>(m_uTimeConstant);
    lastProcessor = static_cast<uint32_t>(m_uProcessor);
    lastCriticalFreq = m_dCriticalFreq_Hz;
    lastQ = m_dQ;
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
    const auto pushIfChanged = [this](auto& last, auto current, void (PluginCore::*push)())
    {
        if (last != current)
        {
            (this->*push)();
            last = current;
        }
    };

    switch (id)
    {
    case controlID::m_dInputGain_dB:
        pushIfChanged(lastInputGain, m_dInputGain_dB, &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_dThreshold:
        pushIfChanged(lastThreshold, m_dThreshold, &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_dAttack_mSec:
        pushIfChanged(lastAttack, m_dAttack_mSec, &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_dRelease_mSec:
        pushIfChanged(lastRelease, m_dRelease_mSec, &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_dRatio:
        pushIfChanged(lastRatio, m_dRatio, &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_dOutputGain_dB:
        pushIfChanged(lastOutputGain, m_dOutputGain_dB, &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_dKneeWidth:
        pushIfChanged(lastKneeWidth, m_dKneeWidth, &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_uProcessor:
        pushIfChanged(lastProcessor, static_cast<uint32_t>(m_uProcessor), &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_uTimeConstant:
        pushIfChanged(lastTimeConstant, static_cast<uint32_t>(m_uTimeConstant),
                      &PluginCore::pushEngineParameters);
        return true;
    case controlID::m_dCriticalFreq_Hz:
        pushIfChanged(lastCriticalFreq, m_dCriticalFreq_Hz, &PluginCore::pushFilterParameters);
        return true;
    case controlID::m_dQ:
        pushIfChanged(lastQ, m_dQ, &PluginCore::pushFilterParameters);
        return true;
    default:
        return false;
    }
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
