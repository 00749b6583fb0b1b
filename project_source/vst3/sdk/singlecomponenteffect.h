// An effect that is audio processor and edit controller in one object: an EditControllerEx1 that also
// answers IComponent, IAudioProcessor and IProcessContextRequirements, keeps the bus lists and the
// processing setup the host chose.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg::Vst
{

// The SDK's interfaces have no virtual destructors: objects behind them are reference counted and never
// deleted through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// IComponent's state calls share their signature with the controller's. Overriding them here gives them
// slots of their own, so that the controller's keep the base answer: the controller has no state of its
// own, and a host then saves the component state once.
class ComponentStateCalls : public IComponent
{
public:
    tresult PLUGIN_API setState(IBStream* state) final { return setProcessorState(state); }
    tresult PLUGIN_API getState(IBStream* state) final { return getProcessorState(state); }

protected:
    virtual tresult setProcessorState(IBStream* state) = 0;
    virtual tresult getProcessorState(IBStream* state) = 0;
};

class SingleComponentEffect : public EditControllerEx1,
                              public ComponentStateCalls,
                              public IAudioProcessor,
                              public IProcessContextRequirements
{
public:
    SingleComponentEffect();

    // IPluginBase, reached through both IComponent and IEditController.
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    // IComponent
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getTailSamples() override;

    // IProcessContextRequirements: no particular context fields are asked for.
    uint32 PLUGIN_API getProcessContextRequirements() override;

    // IEditController: the SDK container throws on an index outside its list; a host may ask anyway.
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult PLUGIN_API getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                             String128 string) override;

    // IUnitInfo: the SDK list throws on an index outside it.
    tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) override;

    OBJ_METHODS(SingleComponentEffect, EditControllerEx1)
    DEFINE_INTERFACES
    DEF_INTERFACE(IComponent)
    DEF_INTERFACE(IAudioProcessor)
    DEF_INTERFACE(IProcessContextRequirements)
    END_DEFINE_INTERFACES(EditControllerEx1)
    REFCOUNT_METHODS(EditControllerEx1)

protected:
    // The component state, through IComponent only.
    tresult setProcessorState(IBStream* state) override;
    tresult getProcessorState(IBStream* state) override;

    // New buses start inactive; the flags only tell the host what to activate.
    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arrangement, BusType type = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arrangement, BusType type = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType type = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    void removeAudioBusses() noexcept;
    BusList* getBusList(MediaType type, BusDirection dir) noexcept;
    // The audio bus at index of a list, or null.
    static AudioBus* audioBusAt(BusList& list, int32 index) noexcept;

    BusList audioInputs{kAudio, kInput};
    BusList audioOutputs{kAudio, kOutput};
    BusList eventInputs{kEvent, kInput};
    BusList eventOutputs{kEvent, kOutput};
    // Before the host's first setupProcessing: real-time, 32-bit, 1024 samples, 44100 Hz.
    ProcessSetup processSetup{kRealtime, kSample32, 1024, 44100.0};
};
#pragma GCC diagnostic pop

} // namespace Steinberg::Vst
