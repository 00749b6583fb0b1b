#include "vst3plugin.h"

#include "customparameters.h"
#include "speakerformats.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace Steinberg::Vst::Tessel
{
namespace
{

// The kernel's 8-bit ASCII texts as host text, cut to the SDK's 128-character fields.
std::basic_string<Steinberg::char16> widen(const std::string& text)
{
    std::basic_string<Steinberg::char16> wide;
    for (const char c : text.substr(0, 127))
        wide.push_back(static_cast<Steinberg::char16>(static_cast<unsigned char>(c)));
    return wide;
}

// Sample rates a set-up may ask for: from 1 Hz up to four times the 768 kHz of the fastest converters.
constexpr double kLowestSampleRateHz = 1.0;
constexpr double kHighestSampleRateHz = 4.0 * 768000.0;

// The bus arrangement gives the channel count; a host that hands over fewer buffers (or none) caps it, so
// the kernel never reads past what it was given.
uint32_t usableChannels(const AudioBusBuffers& buffers, SpeakerArrangement arrangement) noexcept
{
    if (!buffers.channelBuffers32 || buffers.numChannels <= 0)
        return 0u;
    const auto declared = static_cast<uint32_t>(SpeakerArr::getChannelCount(arrangement));
    return std::min({declared, static_cast<uint32_t>(buffers.numChannels), PluginBase::kMaxFrameChannels});
}

} // namespace

VST3Plugin::VST3Plugin(EditorFactory factory) noexcept : editorFactory(factory) {}

// The kernel and the connectors go in terminate; a host that skips it still gets them freed here.
VST3Plugin::~VST3Plugin() = default;

FUnknown* VST3Plugin::createInstance(EditorFactory factory) noexcept
{
    try
    {
        return static_cast<IAudioProcessor*>(new VST3Plugin(factory));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

tresult PLUGIN_API VST3Plugin::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    QUERY_INTERFACE(iid, obj, IUnitInfo::iid, IUnitInfo)
    return SingleComponentEffect::queryInterface(iid, obj);
}

tresult PLUGIN_API VST3Plugin::initialize(FUnknown* context)
{
    // A second initialize without terminate would leave a second kernel behind the host's back.
    if (kernel)
        return kResultFalse;
    if (!createKernel())
        return kResultFalse;

    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
        return result;

    resetStereoBusses(STR16("Stereo Input"), STR16("Stereo Output"));
    addEventInput(STR16("Event Input"), 16);
    exportParameters();
    addUnitsAndPrograms();
    return result;
}

bool VST3Plugin::createKernel()
{
    updateQueues.clear();
    bypassed = false;
    sidechainEnabled = false;
    sampleAccurateAutomation = false;
    sampleAccurateGranularity = 1;
    try
    {
        blockPoints.reserve(PluginCore::kMaxBlockPoints);
        kernel = std::make_unique<PluginCore>();
        guiConnector = std::make_unique<GUIPluginConnector>(kernel.get(), this);
        hostConnector = std::make_unique<PluginHostConnector>(this);
        midiQueue = std::make_unique<VSTMIDIEventQueue>(kernel.get());
    }
    catch (const std::bad_alloc&)
    {
        kernel.reset();
        guiConnector.reset();
        hostConnector.reset();
        return false;
    }
    kernel->setHostConnector(hostConnector.get());
    InitializeInfo kernelInfo;
    kernel->initialize(kernelInfo);

    const PluginDescriptor& descriptor = kernel->getDescriptor();
    latencySamples = descriptor.latencySamples;
    sidechainEnabled = descriptor.hasSidechain;
    sampleAccurateAutomation = descriptor.sampleAccurateAutomation;
    sampleAccurateGranularity = descriptor.sampleAccurateGranularity;
    return true;
}

void VST3Plugin::exportParameters()
{
    const uint32_t count = kernel->getNumParameters();
    if (sampleAccurateAutomation)
        updateQueues.resize(count);
    for (uint32_t index = 0; index < count; ++index)
    {
        const PluginParameter* parameter = kernel->getParameterByIndex(index);
        if (!parameter)
            continue;
        if (sampleAccurateAutomation)
            updateQueues[index] = std::make_unique<VSTParamUpdateQueue>(
                static_cast<uint32_t>(parameter->controlID), &sampleAccurateGranularity);
        addHostParameter(*parameter);
    }

    parameters.addParameter(new RangeParameter(STR16("Bypass"), kBypassParamId, STR16(""), 0.0, 1.0, 0.0, 0,
                                               ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass,
                                               kRootUnitId));
}

void VST3Plugin::addHostParameter(const PluginParameter& source)
{
    const auto id = static_cast<ParamID>(source.controlID);
    const std::basic_string<Steinberg::char16> title = widen(source.controlName);
    switch (source.valueKind)
    {
    case ValueKind::Meter:
    case ValueKind::Unbound:
    {
        auto* meter = new PeakParameter(ParameterInfo::kIsReadOnly, id, title.c_str());
        meter->setNormalized(0.0);
        parameters.addParameter(meter);
        return;
    }
    case ValueKind::StringList:
    {
        auto* list = new StringListParameter(
            title.c_str(), id, nullptr, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, kRootUnitId);
        for (const std::string& entry : source.stringList)
            list->appendString(widen(entry).c_str());
        // The host's default and first value are the kernel's default entry, so that the host, the kernel
        // and a saved state agree from the start and a host's "reset to default" restores that entry.
        const ParamValue kernelDefault = list->toNormalized(source.defaultValue);
        list->getInfo().defaultNormalizedValue = kernelDefault;
        list->setNormalized(kernelDefault);
        parameters.addParameter(list);
        return;
    }
    default:
        break;
    }

    const std::basic_string<Steinberg::char16> unitText = widen(source.controlUnits);
    const auto flags = static_cast<int32>(ParameterInfo::kCanAutomate);
    Parameter* parameter = nullptr;
    switch (source.taper)
    {
    case Taper::Log:
        parameter = new LogParameter(title.c_str(), id, unitText.c_str(), source.minValue, source.maxValue,
                                     source.defaultValue, 0, flags, kRootUnitId);
        break;
    case Taper::AntiLog:
        parameter = new AntiLogParameter(title.c_str(), id, unitText.c_str(), source.minValue,
                                         source.maxValue, source.defaultValue, 0, flags, kRootUnitId);
        break;
    case Taper::VoltOctave:
        parameter = new VoltOctaveParameter(title.c_str(), id, unitText.c_str(), source.minValue,
                                            source.maxValue, source.defaultValue, 0, flags, kRootUnitId);
        break;
    default:
        parameter = new RangeParameter(title.c_str(), id, unitText.c_str(), source.minValue, source.maxValue,
                                       source.defaultValue, 0, flags, kRootUnitId);
        break;
    }
    parameter->setPrecision(source.valueKind == ValueKind::Int ? 0
                                                               : static_cast<int32>(source.displayPrecision));
    parameters.addParameter(parameter);
}

void VST3Plugin::addUnitsAndPrograms()
{
    const uint32_t presetCount = kernel->getPresetCount();
    if (presetCount == 0)
    {
        addUnit(new Unit(STR16("Root"), kRootUnitId, kNoParentUnitId, kNoProgramListId));
        return;
    }
    addUnit(new Unit(STR16("Root"), kRootUnitId, kNoParentUnitId, static_cast<ProgramListID>(kPresetListId)));
    auto* list =
        new ProgramList(STR16("Factory Presets"), static_cast<ProgramListID>(kPresetListId), kRootUnitId);
    for (uint32_t index = 0; index < presetCount; ++index)
        list->addProgram(widen(kernel->getPresetName(index)).c_str());
    // Registers the list under its id and makes this object a dependent, so renames reach update.
    addProgramList(list);
    parameters.addParameter(list->getParameter());
}

tresult PLUGIN_API VST3Plugin::terminate()
{
    // An editor left open by the host closes its GUI before the kernel and the connectors it uses go; the
    // host may still remove and release it later. A host told of a gesture's end as an editor closes may
    // release a view meanwhile, which leaves the list: the index moves on only past a user still in place
    // (one told twice lets go once).
    for (std::size_t index = 0; index < kernelUsers.size();)
    {
        KernelUser* user = kernelUsers[index];
        user->releaseKernel();
        if (index < kernelUsers.size() && kernelUsers[index] == user)
            ++index;
    }
    updateQueues.clear();
    kernel.reset();
    guiConnector.reset();
    midiQueue.reset();
    hostConnector.reset();
    return SingleComponentEffect::terminate();
}

IPlugView* PLUGIN_API VST3Plugin::createView(FIDString name)
{
    // Hosts take null as "no editor" and show their generic one.
    if (!kernel || !editorFactory || !name || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    return editorFactory(*this);
}

void VST3Plugin::addKernelUser(KernelUser& user)
{
    kernelUsers.push_back(&user);
}

void VST3Plugin::removeKernelUser(KernelUser& user) noexcept
{
    std::erase(kernelUsers, &user);
}

tresult PLUGIN_API VST3Plugin::getMidiControllerAssignment(int32 /*busIndex*/, int16 /*channel*/,
                                                           CtrlNumber /*midiControllerNumber*/,
                                                           ParamID& /*id*/)
{
    return kResultFalse;
}

uint32 PLUGIN_API VST3Plugin::getTailSamples()
{
    if (!kernel)
        return 0;
    const PluginDescriptor& descriptor = kernel->getDescriptor();
    if (descriptor.infiniteTail)
        return kInfiniteTail;
    return static_cast<uint32>(descriptor.tailTimeMs * 0.001 * processSetup.sampleRate);
}

void VST3Plugin::resetKernel() noexcept
{
    ResetSettings settings;
    settings.sampleRate = processSetup.sampleRate;
    settings.bitDepth = processSetup.symbolicSampleSize == kSample64 ? 64u : 32u;
    settings.bypassed = isBypassed();
    kernel->reset(settings);
}

tresult PLUGIN_API VST3Plugin::setupProcessing(ProcessSetup& setup)
{
    // The kernel learns the new rate on activation; here it restarts with the setup held so far.
    if (kernel)
        resetKernel();
    // The DSP needs a positive, finite rate that fits its integer sample rate; any other keeps the setup
    // held so far.
    if (!(setup.sampleRate >= kLowestSampleRateHz && setup.sampleRate <= kHighestSampleRateHz))
        return kResultFalse;
    return SingleComponentEffect::setupProcessing(setup);
}

tresult PLUGIN_API VST3Plugin::setActive(TBool state)
{
    if (state && kernel)
        resetKernel();
    return kResultOk;
}

void VST3Plugin::rebuildAudioBusses(SpeakerArrangement input, SpeakerArrangement output,
                                    SpeakerArrangement sidechain)
{
    removeAudioBusses();
    addAudioInput(
        widen(std::string(SpeakerArr::getSpeakerArrangementString(input, false)) + " Input").c_str(), input);
    addAudioOutput(
        widen(std::string(SpeakerArr::getSpeakerArrangementString(output, false)) + " Output").c_str(),
        output);
    if (sidechainEnabled)
        addAudioInput(STR16("AuxInput"), sidechain, kAux);
}

tresult PLUGIN_API VST3Plugin::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts)
{
    if (!kernel || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kResultFalse;

    const auto inputAccepted = [this](SpeakerArrangement arrangement)
    { return kernel->supportsInputFormat(channelFormatOf(arrangement)); };
    const auto outputAccepted = [this](SpeakerArrangement arrangement)
    { return kernel->supportsOutputFormat(channelFormatOf(arrangement)); };

    if (numOuts == 1 && (numIns == 1 || numIns == 2))
    {
        // Hosts pass every bus, so with the side chain a main input arrives with a second one: mono or stereo
        // when the host feeds the side chain, empty when it does not (a track with no key signal).
        const bool sidechainAccepted =
            numIns == 1 ||
            (sidechainEnabled && (inputs[1] == SpeakerArr::kEmpty || inputs[1] == SpeakerArr::kMono ||
                                  inputs[1] == SpeakerArr::kStereo));
        if (!inputAccepted(inputs[0]) || !outputAccepted(outputs[0]) || !sidechainAccepted)
            return kResultFalse;
        rebuildAudioBusses(inputs[0], outputs[0], numIns == 2 ? inputs[1] : SpeakerArr::kStereo);
        return kResultTrue;
    }
    if (numIns == 0 && numOuts == 1)
    {
        if (!outputAccepted(outputs[0]))
            return kResultFalse;
        removeAudioBusses();
        addAudioOutput(
            widen(std::string(SpeakerArr::getSpeakerArrangementString(outputs[0], false)) + " Output")
                .c_str(),
            outputs[0]);
        if (sidechainEnabled)
            addAudioInput(STR16("AuxInput"), SpeakerArr::kStereo, kAux);
        return kResultTrue;
    }

    resetStereoBusses(STR16("Stereo In"), STR16("Stereo Out"));
    return kResultFalse;
}

void VST3Plugin::resetStereoBusses(const TChar* inputName, const TChar* outputName)
{
    removeAudioBusses();
    addAudioInput(inputName, SpeakerArr::kStereo);
    addAudioOutput(outputName, SpeakerArr::kStereo);
    if (sidechainEnabled)
        addAudioInput(STR16("AuxInput"), SpeakerArr::kStereo, kAux);
}

// ---- audio path -----------------------------------------------------------------------------------------

void VST3Plugin::applyParameterChanges(IParameterChanges* changes, int32 numSamples) noexcept
{
    // A queue from an earlier block is the host's and gone; only this block's changes are read per frame.
    if (sampleAccurateAutomation)
        for (uint32_t index = 0; index < updateQueues.size(); ++index)
            if (PluginParameter* parameter = kernel->getParameterByIndex(index))
                parameter->updateQueue = nullptr;
    blockPoints.clear();
    if (!changes)
        return;
    const int32 lastOffset = std::max(numSamples - 1, 0);
    const int32 count = changes->getParameterCount();
    for (int32 index = 0; index < count; ++index)
    {
        IParamValueQueue* queue = changes->getParameterData(index);
        if (!queue)
            continue;
        const ParamID id = queue->getParameterId();
        PluginParameter* parameter = kernel->findParameter(id);
        if (!parameter && id != kBypassParamId)
            continue;
        // The kernel gets the points in order of their offsets; one that goes back in time is dropped, and
        // when the block's room runs out the queue's last point takes the place of the one before.
        const int32 points = queue->getPointCount();
        const std::size_t first = blockPoints.size();
        int32 previousOffset = -1;
        double actual = 0.0;
        bool any = false;
        for (int32 point = 0; point < points; ++point)
        {
            int32 offset = 0;
            ParamValue value = 0.0;
            if (queue->getPoint(point, offset, value) != kResultOk)
                continue;
            offset = std::clamp(offset, 0, lastOffset);
            if (offset < previousOffset)
                continue;
            value = clampUnitInterval(value);
            // A list's entry is the one the host's list parameter shows (listEntryForNormalized).
            actual = parameter ? parameter->normalizedToActual(value, true) : (value > 0.5 ? 1.0 : 0.0);
            const ParameterPoint entry{static_cast<uint32_t>(id), static_cast<uint32_t>(offset), actual};
            if (offset == previousOffset || blockPoints.size() == blockPoints.capacity())
            {
                if (blockPoints.size() > first)
                    blockPoints.back() = entry;
            }
            else
                blockPoints.push_back(entry);
            previousOffset = offset;
            any = true;
        }
        if (!any)
            continue;
        if (!parameter)
        {
            bypassed = actual > 0.5;
            continue;
        }
        // The parameter holds the block's last value, which the state saves and the editor shows.
        parameter->setControlValue(actual, false);
        if (!sampleAccurateAutomation)
            continue;
        for (const auto& updateQueue : updateQueues)
            if (updateQueue && updateQueue->parameterId() == id)
            {
                updateQueue->startBlock(queue, numSamples);
                parameter->updateQueue = updateQueue.get();
                break;
            }
    }
}

void VST3Plugin::reportMeters(IParameterChanges* outputChanges) noexcept
{
    if (!outputChanges)
        return;
    const bool bypassMode = isBypassed();
    uint32_t position = 0;
    int32 pointsAdded = 0;
    while (const PluginParameter* meter = kernel->findNextParameterOfKind(position, ValueKind::Meter))
    {
        int32 queueIndex = 0;
        IParamValueQueue* queue =
            outputChanges->addParameterData(static_cast<ParamID>(meter->controlID), queueIndex);
        if (!queue)
            continue;
        const double value = bypassMode ? 0.0 : clampUnitInterval(meter->getControlValue());
        int32 pointIndex = 0;
        queue->addPoint(pointsAdded++, value, pointIndex);
    }
}

bool VST3Plugin::describeMainBusses(const ProcessData& data, BlockInfo& block) noexcept
{
    if (!data.inputs || !data.outputs || data.numInputs < 1 || data.numOutputs < 1)
        return false;
    const AudioBus* inputBus = audioBusAt(audioInputs, 0);
    const AudioBus* outputBus = audioBusAt(audioOutputs, 0);
    if (!inputBus || !outputBus)
        return false;
    block.inputs = data.inputs[0].channelBuffers32;
    block.outputs = data.outputs[0].channelBuffers32;
    block.numInputChannels = usableChannels(data.inputs[0], inputBus->getArrangement());
    block.numOutputChannels = usableChannels(data.outputs[0], outputBus->getArrangement());
    block.channelPairing = {channelFormatOf(inputBus->getArrangement()),
                            channelFormatOf(outputBus->getArrangement())};
    block.numFrames = static_cast<uint32_t>(std::max(data.numSamples, 0));
    return true;
}

void VST3Plugin::describeSideChain(const ProcessData& data, BlockInfo& block) noexcept
{
    const AudioBus* sidechainBus = audioBusAt(audioInputs, 1);
    if (sidechainEnabled && sidechainBus && sidechainBus->isActive() && data.numInputs > 1 &&
        data.inputs[1].channelBuffers32 && data.inputs[1].numChannels > 0)
    {
        block.auxInputs = data.inputs[1].channelBuffers32;
        block.numAuxInputChannels = usableChannels(data.inputs[1], sidechainBus->getArrangement());
    }
    block.auxChannelPairing = {auxChannelFormatOf(block.numAuxInputChannels), kChannelFormatNone};
}

HostTimeInfo hostTimeOf(const ProcessContext* context, double sampleRateHz) noexcept
{
    HostTimeInfo hostTime;
    if (context)
    {
        hostTime.samplePosition = context->projectTimeSamples;
        hostTime.timeSeconds = static_cast<double>(hostTime.samplePosition) / sampleRateHz;
        hostTime.tempoBPM = context->tempo;
        hostTime.timeSigNumerator = static_cast<float>(context->timeSigNumerator);
        hostTime.timeSigDenominator = static_cast<uint32_t>(context->timeSigDenominator);
    }
    return hostTime;
}

tresult PLUGIN_API VST3Plugin::process(ProcessData& data)
{
    if (!kernel)
        return kResultFalse;

    applyParameterChanges(data.inputParameterChanges, data.numSamples);
    // A host may call without audio buffers only to flush parameter changes.
    BlockInfo block;
    if (!describeMainBusses(data, block))
        return kResultOk;

    // Bypassed too, the kernel runs: it crossfades to the input and its detector keeps following.
    describeSideChain(data, block);
    HostTimeInfo hostTime = hostTimeOf(data.processContext, kernel->getSampleRate());
    block.hostTime = &hostTime;
    midiQueue->startBlock(data.inputEvents);
    block.midiQueue = midiQueue.get();
    block.points = blockPoints.data();
    block.numPoints = static_cast<uint32_t>(blockPoints.size());
    block.bypassed = isBypassed();
    kernel->processBlock(block);

    reportMeters(data.outputParameterChanges);
    return kResultOk;
}

// ---- state and programs ---------------------------------------------------------------------------------

tresult VST3Plugin::getProcessorState(IBStream* stream)
{
    if (!kernel)
        return kResultFalse;
    std::vector<StateRecord> records;
    if (const Parameter* programChange = getParameterObject(kPresetListId))
    {
        const auto index = static_cast<uint32_t>(programChange->toPlain(programChange->getNormalized()));
        StateRecord program{kProgramRecordTag, std::vector<uint8_t>(sizeof index)};
        std::memcpy(program.bytes.data(), &index, sizeof index);
        records.push_back(std::move(program));
    }
    return writeComponentState(stream, *kernel, isBypassed(), records) ? kResultOk : kResultFalse;
}

tresult VST3Plugin::setProcessorState(IBStream* stream)
{
    ComponentState state;
    if (!kernel || !readComponentState(stream, *kernel, state))
        return kResultFalse;
    for (const auto& [parameter, value] : state.values)
        parameter->controlValue.store(static_cast<float>(value));
    bypassed = state.bypassed;
    setParamNormalized(kBypassParamId, state.bypassed ? 1.0 : 0.0);
    restoreProgram(state);
    return kResultOk;
}

tresult PLUGIN_API VST3Plugin::setComponentState(IBStream* stream)
{
    ComponentState state;
    if (!kernel || !readComponentState(stream, *kernel, state))
        return kResultFalse;
    // A host that restores a project sets its remembered program first and the state after it (Ardour); it
    // takes the program's announced values later, so the state announces what it moves from them.
    const bool announce = std::exchange(programAnnounced, false);
    for (const auto& [source, value] : state.values)
    {
        const auto id = static_cast<ParamID>(source->controlID);
        const Parameter* parameter = getParameterObject(id);
        if (!parameter)
            continue;
        const ParamValue before = getParamNormalized(id);
        const ParamValue after = parameter->toNormalized(value);
        EditControllerEx1::setParamNormalized(id, after);
        if (announce && before != after && programsSet(id))
            announceValue(id, after);
    }
    bypassed = state.bypassed;
    restoreProgram(state);
    return kResultOk;
}

void VST3Plugin::restoreProgram(const ComponentState& state)
{
    const Parameter* programChange = getParameterObject(kPresetListId);
    if (!programChange)
        return;
    // A state saved before programs were recorded was made with the first, the only one there was.
    uint32_t index = 0;
    for (const StateRecord& record : state.records)
        if (record.tag == kProgramRecordTag && record.bytes.size() == sizeof index)
            std::memcpy(&index, record.bytes.data(), sizeof index);
    if (index <= static_cast<uint32_t>(programChange->toPlain(1.0)))
        EditControllerEx1::setParamNormalized(kPresetListId, programChange->toNormalized(index));
}

tresult PLUGIN_API VST3Plugin::setParamNormalized(ParamID id, ParamValue value)
{
    const ParamValue normalized = clampUnitInterval(value);
    if (id == kPresetListId)
        return applyProgram(normalized);
    const tresult result = EditControllerEx1::setParamNormalized(id, normalized);
    // Processor and controller are one object: what the host or the editor sets reaches the audio path,
    // Bypass included, from the next block on (at once when set before activation).
    if (id == kBypassParamId && result == kResultOk)
        bypassed = normalized > 0.5;
    else if (kernel)
        kernel->setParameterValue(id, normalizedParamToPlain(id, normalized));
    return result;
}

tresult VST3Plugin::applyProgram(ParamValue value)
{
    const Parameter* programChange = getParameterObject(kPresetListId);
    if (!programChange || !kernel)
        return kResultFalse;
    const auto index = static_cast<uint32_t>(programChange->toPlain(value));
    const PresetInfo* preset = kernel->getPreset(index);
    if (!preset)
        return kResultFalse;
    // The program becomes the current one, which the host's program display and the editor's menu show.
    EditControllerEx1::setParamNormalized(kPresetListId, programChange->toNormalized(index));
    tresult result = kResultFalse;
    for (const PresetEntry& entry : preset->presetParameters)
    {
        // A meter is an output: its value is the audio path's, whatever the preset stored. The editor's size
        // and page stay where the user put them.
        if (!programsSet(entry.controlID))
            continue;
        const ParamValue before = getParamNormalized(entry.controlID);
        const ParamValue after = plainParamToNormalized(entry.controlID, entry.value);
        kernel->setParameterValue(entry.controlID, entry.value);
        result = EditControllerEx1::setParamNormalized(entry.controlID, after);
        if (before != after)
        {
            announceValue(entry.controlID, after);
            programAnnounced = true;
        }
    }
    return result;
}

bool VST3Plugin::programsSet(ParamID id)
{
    const Parameter* parameter = getParameterObject(id);
    return parameter && (parameter->getInfo().flags & ParameterInfo::kIsReadOnly) == 0 && kernel &&
           !kernel->isEditorSetting(id);
}

const PresetInfo* VST3Plugin::currentProgram()
{
    const Parameter* programChange = getParameterObject(kPresetListId);
    if (!programChange || !kernel)
        return nullptr;
    return kernel->getPreset(static_cast<uint32_t>(programChange->toPlain(programChange->getNormalized())));
}

bool VST3Plugin::isProgramEdited()
{
    const PresetInfo* program = currentProgram();
    if (!program)
        return false;
    // In plain units, so that a list counts as moved only onto another entry; a value that went through a
    // state's float keeps far more than the tolerance's digits.
    constexpr double kTolerance = 1e-6;
    return std::ranges::any_of(
        program->presetParameters,
        [this](const PresetEntry& entry)
        {
            if (!programsSet(entry.controlID))
                return false;
            const double now = normalizedParamToPlain(entry.controlID, getParamNormalized(entry.controlID));
            return std::abs(now - entry.value) > kTolerance * (1.0 + std::abs(entry.value));
        });
}

// The host's controls and the values it saves follow the plug-in only when told. A restart request from
// inside the host's program call hangs Ardour (its handler takes a lock the call already holds), and a
// deferred one has no caller without an editor's run loop, so each value the program moved is announced as
// an edit, which hosts take at once; the host may echo it back through setParamNormalized. A state taken
// right after announces the same way what it moves from the program's values.
void VST3Plugin::announceValue(ParamID id, ParamValue value)
{
    if (!componentHandler)
        return;
    componentHandler->beginEdit(id);
    componentHandler->performEdit(id, value);
    componentHandler->endEdit(id);
}

tresult VST3Plugin::setProgramName(ProgramListID listId, int32 programIndex, const String128 name)
{
    const tresult result = EditControllerEx1::setProgramName(listId, programIndex, name);
    // The SDK list does not announce its own renames; its dependents (this object) learn of it here.
    if (result == kResultTrue)
        getProgramList(listId)->changed();
    return result;
}

int32 PLUGIN_API VST3Plugin::getProgramListCount()
{
    return getParameterObject(kPresetListId) ? 1 : 0;
}

tresult PLUGIN_API VST3Plugin::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    const Parameter* programChange = getParameterObject(kPresetListId);
    if (listIndex != 0 || !programChange)
        return kResultFalse;
    info.id = static_cast<ProgramListID>(kPresetListId);
    std::memset(info.name, 0, sizeof info.name);
    std::basic_string<Steinberg::char16> name = STR16("Presets");
    std::copy(name.begin(), name.end(), info.name);
    info.programCount = static_cast<int32>(programChange->toPlain(1.0)) + 1;
    return kResultTrue;
}

tresult PLUGIN_API VST3Plugin::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    const Parameter* programChange = getParameterObject(kPresetListId);
    if (listId != static_cast<ProgramListID>(kPresetListId) || !programChange || programIndex < 0 ||
        programIndex > static_cast<int32>(programChange->toPlain(1.0)))
        return kResultFalse;
    programChange->toString(programChange->toNormalized(programIndex), name);
    return kResultTrue;
}

} // namespace Steinberg::Vst::Tessel
