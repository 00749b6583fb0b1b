/*
 * Answers the component and processor calls of an effect whose controller is the same object. Bus
 * calls find their list through getBusList by media type and direction, and they check the index
 * before touching the list, so a bad request comes back as 0, null or kInvalidArgument. Most
 * processing calls give fixed answers unless a derived class overrides them: 32-bit only, no
 * latency, no tail, and process not implemented. The four lists own their buses from the add call
 * until terminate or removeAudioBusses clears them.
 */
#include "singlecomponenteffect.h"

namespace Steinberg::Vst
{

SingleComponentEffect::SingleComponentEffect() = default;

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    return EditControllerEx1::initialize(context);
}

tresult PLUGIN_API SingleComponentEffect::terminate()
{
    // The buses are released before the controller base terminates; clearing drops the lists'
    // references to them.
    audioInputs.clear();
    audioOutputs.clear();
    eventInputs.clear();
    eventOutputs.clear();
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID /*classId*/)
{
    // The controller is this object; there is no separate controller class.
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode /*mode*/)
{
    return kNotImplemented;
}

// A media type other than audio or event gives null, which getBusCount turns into 0 and the other
// callers into kInvalidArgument. Nothing here adds to eventOutputs.
BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir) noexcept
{
    if (type == kAudio)
        return dir == kInput ? &audioInputs : &audioOutputs;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : &eventOutputs;
    return nullptr;
}

AudioBus* SingleComponentEffect::audioBusAt(BusList& list, int32 index) noexcept
{
    if (index < 0 || index >= static_cast<int32>(list.size()))
        return nullptr;
    // The index is checked first because at() throws outside the list. FCast gives null for a bus
    // that is not an AudioBus.
    return FCast<AudioBus>(list.at(static_cast<size_t>(index)).get());
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& info)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    // Type and direction are set here and the bus's getInfo fills in the rest; a false from
    // getInfo becomes kResultFalse.
    info.mediaType = type;
    info.direction = dir;
    return list->at(static_cast<size_t>(index))->getInfo(info) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo& /*inInfo*/, RoutingInfo& /*outInfo*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state)
{
    BusList* list = getBusList(type, dir);
    if (!list || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    // Only the bus's flag changes, and the result is kResultTrue whichever state was asked for.
    list->at(static_cast<size_t>(index))->setActive(state);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool /*state*/)
{
    // Activation leaves the buses and processSetup as they are.
    return kResultOk;
}

tresult SingleComponentEffect::setProcessorState(IBStream* /*state*/)
{
    // Reached only through IComponent's setState.
    return kNotImplemented;
}

tresult SingleComponentEffect::getProcessorState(IBStream* /*state*/)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                             SpeakerArrangement* outputs, int32 numOuts)
{
    // The host may set arrangements but not the number of buses. With one input and one output, a
    // numIns of 2 gives kResultFalse and no bus changes. When the counts match, the arrangements
    // are applied without any check of their channel counts.
    if (numIns != static_cast<int32>(audioInputs.size()) ||
        numOuts != static_cast<int32>(audioOutputs.size()))
        return kResultFalse;
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    for (int32 i = 0; i < numIns; ++i)
        audioBusAt(audioInputs, i)->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        audioBusAt(audioOutputs, i)->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arr)
{
    // Only audio buses have arrangements. Any direction other than kInput reads the outputs.
    AudioBus* bus = audioBusAt(dir == kInput ? audioInputs : audioOutputs, index);
    if (!bus)
        return kInvalidArgument;
    arr = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // A host asking for kSample64 gets kResultFalse.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples()
{
    return 0;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // A rejected setup is not stored, so processSetup keeps the last accepted setup or the
    // default.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::process(ProcessData& /*data*/)
{
    // No buffer is touched; the host gets kNotImplemented for every block.
    return kNotImplemented;
}

uint32 PLUGIN_API SingleComponentEffect::getTailSamples()
{
    return kNoTail;
}

uint32 PLUGIN_API SingleComponentEffect::getProcessContextRequirements()
{
    return 0;
}

tresult PLUGIN_API SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // With 4 parameters, an index of 4 or -1 returns kResultFalse here instead of reaching the
    // container.
    if (paramIndex < 0 || paramIndex >= parameters.getParameterCount())
        return kResultFalse;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API SingleComponentEffect::getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                                                String128 string)
{
    // List parameters index their strings with the value; keep it inside the list.
    const ParamValue inRange = valueNormalized > 1.0 ? 1.0 : (valueNormalized >= 0.0 ? valueNormalized : 0.0);
    // Some worked values: 1.3 becomes 1.0 and -0.2 becomes 0.0. A NaN fails both comparisons and
    // also becomes 0.0.
    return EditControllerEx1::getParamStringByValue(tag, inRange, string);
}

tresult PLUGIN_API SingleComponentEffect::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // An empty slot in units is refused just like an index outside the list.
    if (unitIndex < 0 || unitIndex >= static_cast<int32>(units.size()) ||
        !units[static_cast<size_t>(unitIndex)])
        return kResultFalse;
    info = units[static_cast<size_t>(unitIndex)]->getInfo();
    return kResultTrue;
}

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arrangement,
                                               BusType type, int32 flags)
{
    auto* bus = new AudioBus(name, type, flags, arrangement);
    // An IPtr made with false adopts the one reference that new gave, so the list owns the bus.
    // The returned pointer is borrowed and stays valid while the list holds the bus.
    audioInputs.emplace_back(bus, false);
    return bus;
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                                                BusType type, int32 flags)
{
    auto* bus = new AudioBus(name, type, flags, arrangement);
    audioOutputs.emplace_back(bus, false);
    return bus;
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType type, int32 flags)
{
    // An event bus takes a channel count instead of a speaker arrangement.
    auto* bus = new EventBus(name, type, flags, channels);
    eventInputs.emplace_back(bus, false);
    return bus;
}

void SingleComponentEffect::removeAudioBusses() noexcept
{
    // Event buses stay; only the two audio lists are emptied.
    audioInputs.clear();
    audioOutputs.clear();
}

} // namespace Steinberg::Vst
