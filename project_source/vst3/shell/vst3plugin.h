// The one object a VST 3 host talks to: audio processor and edit controller in one. It owns the
// compressor kernel, the connectors and the queues from initialize to terminate, mirrors every kernel
// parameter as a host parameter, declares the buses, translates each block for the kernel and keeps the
// component state.
#pragma once

#include "componentstate.h"
#include "connectors.h"
#include "plugincore.h"
#include "reservedtags.h"
#include "singlecomponenteffect.h"
#include "vst3queues.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace Steinberg::Vst::Tessel
{

// Host-only parameters the shell adds beside the kernel's.
inline constexpr ParamID kBypassParamId = HOST_BYPASS;
// 'prst': the factory program list, its program-change parameter and the root unit's link to it.
inline constexpr ParamID kPresetListId = PRESET_LIST;
static_assert(kPresetListId > kLastReservedControlTag,
              "the program list's id lies among the kernel's or reserved");

// The kernel's transport from the host's process context (defaults without one): the whole 64-bit sample
// position, negative in a pre-roll, and its time at `sampleRateHz`.
HostTimeInfo hostTimeOf(const ProcessContext* context, double sampleRateHz) noexcept;

// Something the plug-in made that uses its kernel and connectors, an editor view for one: it registers with
// the plug-in for as long as it lives, and holds a reference on the plug-in meanwhile. UI thread.
class KernelUser
{
public:
    // The plug-in terminates: let go of the kernel and the connectors, which are freed right after.
    virtual void releaseKernel() noexcept = 0;

protected:
    ~KernelUser() = default;
};

// The SDK's interfaces have no virtual destructors: objects behind them are reference counted and never
// deleted through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class VST3Plugin : public SingleComponentEffect, public IMidiMapping
{
public:
    // Makes the editor view of an initialised instance (with one reference), or null. The shell knows the
    // editor only through this, so that it need not link it: the module hands its editor in.
    using EditorFactory = IPlugView* (*)(VST3Plugin& plugin);

    explicit VST3Plugin(EditorFactory editorFactory = nullptr) noexcept;
    ~VST3Plugin() override;

    // The factory's creation function: a new instance with one reference, or null.
    static FUnknown* createInstance(EditorFactory editorFactory) noexcept;

    // IPluginBase
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Has every registered kernel user release the kernel first (an editor still open closes its GUI).
    tresult PLUGIN_API terminate() override;

    // IEditController
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
    IPlugView* PLUGIN_API createView(FIDString name) override;

    // IUnitInfo: the program list of the kernel's presets.
    int32 PLUGIN_API getProgramListCount() override;
    tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
    // Renames the program in the list (the kernel's preset keeps its name) and tells the host through update.
    tresult setProgramName(ProgramListID listId, int32 programIndex, const String128 name) override;

    // IComponent
    tresult PLUGIN_API setActive(TBool state) override;

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    uint32 PLUGIN_API getLatencySamples() override { return latencySamples; }
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getTailSamples() override;

    // IMidiMapping: no controller is mapped to a parameter.
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                   CtrlNumber midiControllerNumber, ParamID& id) override;

    OBJ_METHODS(VST3Plugin, SingleComponentEffect)
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(SingleComponentEffect)

    bool isBypassed() const noexcept { return bypassed.load(std::memory_order_relaxed); }

    // What the editor uses while it is open; null before initialize and after terminate.
    PluginCore* getKernel() const noexcept { return kernel.get(); }
    IGUIPluginConnector* getGuiConnector() const noexcept { return guiConnector.get(); }

    // UI thread: whether a setting the current program sets has moved off the program's value since (the
    // meter and the editor's own settings aside). The current program is the one last chosen by the host or
    // the editor, or restored with a state; false without presets.
    bool isProgramEdited();

    // UI thread: a kernel user registers when it is made and unregisters before it goes.
    void addKernelUser(KernelUser& user);
    void removeKernelUser(KernelUser& user) noexcept;

protected:
    // IComponent's getState and setState: the component state (componentstate.h).
    tresult setProcessorState(IBStream* state) override;
    tresult getProcessorState(IBStream* state) override;

private:
    // The kernel, its connectors and queues, and the descriptor's settings; false when memory runs out.
    bool createKernel();
    // One host parameter per kernel parameter, in registration order, then Bypass.
    void exportParameters();
    void addHostParameter(const PluginParameter& parameter);
    void addUnitsAndPrograms();
    // Applies the program `value` picks and makes it the current one.
    tresult applyProgram(ParamValue value);
    // Whether programs set a parameter: a host parameter that is not read-only nor one of the editor's own.
    bool programsSet(ParamID id);
    // The current program (the program-change parameter's), or null without presets.
    const PresetInfo* currentProgram();
    // The current program from a state read (its record, the first program without one).
    void restoreProgram(const ComponentState& state);
    // Tells the host of a value a program change (or a state after one) moved.
    void announceValue(ParamID id, ParamValue value);
    // Replaces the audio buses with a stereo main pair of these names and, when enabled, the side chain.
    void resetStereoBusses(const TChar* inputName, const TChar* outputName);
    void rebuildAudioBusses(SpeakerArrangement input, SpeakerArrangement output,
                            SpeakerArrangement sidechain);
    void resetKernel() noexcept;

    void applyParameterChanges(IParameterChanges* changes, int32 numSamples) noexcept;
    // The main buffers, channel counts and frame count; false when the host passed no audio.
    bool describeMainBusses(const ProcessData& data, BlockInfo& block) noexcept;
    // The side chain, when its bus is active and the host passed its buffers.
    void describeSideChain(const ProcessData& data, BlockInfo& block) noexcept;
    void reportMeters(IParameterChanges* outputChanges) noexcept;

    EditorFactory editorFactory;
    // Not owned: each holds a reference on the plug-in and unregisters when it goes.
    std::vector<KernelUser*> kernelUsers;
    uint32 latencySamples = 0;
    std::unique_ptr<PluginCore> kernel;
    std::unique_ptr<GUIPluginConnector> guiConnector;
    std::unique_ptr<PluginHostConnector> hostConnector;
    std::unique_ptr<VSTMIDIEventQueue> midiQueue;
    // Written by process (Bypass automation) and by the state; read by process.
    std::atomic<bool> bypassed{false};
    // Whether a program change announced values since the last state the controller took.
    bool programAnnounced = false;
    bool sidechainEnabled = false;
    // One slot per kernel parameter index, filled only when the kernel reads queues per frame.
    std::vector<std::unique_ptr<VSTParamUpdateQueue>> updateQueues;
    // The block's automation points for the kernel; reserved when the kernel is made.
    std::vector<ParameterPoint> blockPoints;
    uint32_t sampleAccurateGranularity = 1;
    bool sampleAccurateAutomation = false;
};
#pragma GCC diagnostic pop

} // namespace Steinberg::Vst::Tessel
