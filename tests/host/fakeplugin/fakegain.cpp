// A small VST 3 module with a separate processor and controller: a stereo (or mono) gain with a level meter.
// The host library's tests load it like any other vendor's bundle.
#include <base/source/fstreamer.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/vst/vstbus.h>
#include <public.sdk/source/vst/vstcomponent.h>
#include <public.sdk/source/vst/vsteditcontroller.h>
#include <public.sdk/source/vst/vstparameters.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

using namespace Steinberg;

namespace
{

// The processor and the controller must share these IDs. The processor finds the gain queue and
// writes the meter by ID, while the controller registers its parameters under them.
constexpr Vst::ParamID kGainId = 0;
constexpr Vst::ParamID kLevelId = 1;
constexpr Vst::ParamID kModeId = 2;
constexpr double kGainRangeDb = 24.0; // the gain runs from -24 to +24 dB, 0 dB at normalised 0.5

// The processor names its controller through kControllerCid, and the factory reports and creates
// both classes by these IDs.
const FUID kProcessorCid(0x1F2E3D4C, 0x5B6A7988, 0x11223344, 0x55667788);
const FUID kControllerCid(0x8877AA55, 0x44332211, 0x8899AABB, 0xCCDDEEFF);

double gainDbFromNormalized(double n) noexcept
{
    return (n * 2.0 - 1.0) * kGainRangeDb;
}

// The audio side of the module. Its only state is gainNormalized_, which process moves along the
// gain queue and setState and getState exchange as one double.
class FakeProcessor final : public Vst::Component, public Vst::IAudioProcessor
{
public:
    FakeProcessor() { setControllerClass(kControllerCid); }

    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        const tresult result = Component::initialize(context);
        if (result != kResultOk)
            return result;
        // Each bus starts as stereo: one audio input, one audio output, and an event input with
        // one channel. setBusArrangements may switch the audio buses to mono.
        audioInputs.push_back(owned(new Vst::AudioBus(u"Main In", Vst::kMain, Vst::BusInfo::kDefaultActive,
                                                      Vst::SpeakerArr::kStereo)));
        audioOutputs.push_back(owned(new Vst::AudioBus(u"Main Out", Vst::kMain, Vst::BusInfo::kDefaultActive,
                                                       Vst::SpeakerArr::kStereo)));
        eventInputs.push_back(owned(new Vst::EventBus(u"Events", Vst::kMain, 0, 1)));
        return kResultOk;
    }

    tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                          Vst::SpeakerArrangement* outputs, int32 numOuts) override
    {
        // Exactly one input and one output with the same arrangement, mono or stereo, are
        // accepted. Anything else returns kResultFalse and leaves the buses unchanged.
        if (numIns != 1 || numOuts != 1 || inputs[0] != outputs[0] ||
            (inputs[0] != Vst::SpeakerArr::kMono && inputs[0] != Vst::SpeakerArr::kStereo))
            return kResultFalse;
        FCast<Vst::AudioBus>(audioInputs.at(0).get())->setArrangement(inputs[0]);
        FCast<Vst::AudioBus>(audioOutputs.at(0).get())->setArrangement(outputs[0]);
        return kResultTrue;
    }
    tresult PLUGIN_API getBusArrangement(Vst::BusDirection dir, int32 index,
                                         Vst::SpeakerArrangement& arr) override
    {
        // Any direction other than kInput reads the output list.
        auto& list = dir == Vst::kInput ? audioInputs : audioOutputs;
        if (index != 0 || list.empty())
            return kResultFalse;
        arr = FCast<Vst::AudioBus>(list.at(0).get())->getArrangement();
        return kResultOk;
    }
    tresult PLUGIN_API canProcessSampleSize(int32 size) override
    {
        // Only 32-bit samples are offered, matching process, which touches only channelBuffers32.
        return size == Vst::kSample32 ? kResultTrue : kResultFalse;
    }
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing(Vst::ProcessSetup&) override { return kResultOk; }
    tresult PLUGIN_API setProcessing(TBool) override { return kResultOk; }
    uint32 PLUGIN_API getTailSamples() override { return 0; }

    // The gain follows its queue sample for sample as ivstparameterchanges.h describes it: a straight line
    // from the previous point (the last value, at offset -1) to each point, held after the last one.
    tresult PLUGIN_API process(Vst::ProcessData& data) override
    {
        // Only the gain queue is used, and if two queues carry kGainId the later one wins. Mode is
        // shown by the controller but never changes the audio.
        Vst::IParamValueQueue* gainQueue = nullptr;
        if (data.inputParameterChanges != nullptr)
        {
            for (int32 i = 0; i < data.inputParameterChanges->getParameterCount(); ++i)
            {
                auto* queue = data.inputParameterChanges->getParameterData(i);
                if (queue != nullptr && queue->getParameterId() == kGainId)
                    gainQueue = queue;
            }
        }
        const int32 points = gainQueue != nullptr ? gainQueue->getPointCount() : 0;
        int32 next = 0;
        // `from` is the last point already reached, starting at the value carried over from the
        // previous block at offset -1. `to` is filled by getPoint with the next point still ahead.
        int32 fromOffset = -1;
        double fromValue = gainNormalized_;
        int32 toOffset = 0;
        double toValue = 0.0;
        const bool hasAudio =
            data.numInputs >= 1 && data.numOutputs >= 1 && data.inputs != nullptr && data.outputs != nullptr;
        const int32 channels =
            hasAudio ? std::min(data.inputs[0].numChannels, data.outputs[0].numChannels) : 0;
        float peak = 0.0f;
        for (int32 s = 0; s < data.numSamples; ++s)
        {
            // This consumes every point at or before sample s. When the loop stops on an offset
            // past s, toOffset and toValue hold that upcoming point.
            while (next < points && gainQueue->getPoint(next, toOffset, toValue) == kResultOk &&
                   toOffset <= s)
            {
                fromOffset = toOffset;
                fromValue = toValue;
                ++next;
            }
            // The value is held after the last point or exactly on a point; otherwise it is
            // interpolated. The denominator is positive, since fromOffset < s < toOffset. Example:
            // carried 0.25 and a point of 0.75 at offset 3 give 0.25 + 0.5 × 1/4 = 0.375 at s = 0.
            gainNormalized_ = next == points || fromOffset == s
                                  ? fromValue
                                  : fromValue + (toValue - fromValue) * double(s - fromOffset) /
                                                    double(toOffset - fromOffset);
            const auto gain = float(std::pow(10.0, gainDbFromNormalized(gainNormalized_) / 20.0));
            // Using the smaller channel count keeps both mono and stereo layouts within their
            // buffers.
            for (int32 c = 0; c < channels; ++c)
            {
                const float y = data.inputs[0].channelBuffers32[c][s] * gain;
                data.outputs[0].channelBuffers32[c][s] = y;
                peak = std::max(peak, std::abs(y));
            }
        }
        // The block ends on the queue's last value, so the next block starts from it even if that
        // point lay beyond numSamples.
        if (points > 0 && gainQueue->getPoint(points - 1, toOffset, toValue) == kResultOk)
            gainNormalized_ = toValue;
        // A call without audio still updates the gain from its queue but reports no meter value.
        if (!hasAudio)
            return kResultOk;
        if (data.outputParameterChanges != nullptr)
        {
            int32 index = 0;
            // The meter is one point at offset 0 holding the block's output peak, capped at 1
            // because normalised values run from 0 to 1.
            if (auto* queue = data.outputParameterChanges->addParameterData(kLevelId, index))
                queue->addPoint(0, std::min(1.0f, peak), index);
        }
        return kResultOk;
    }

    // The state is one little-endian double, the normalised gain. The controller's
    // setComponentState reads the same layout; the value is taken without a range check.
    tresult PLUGIN_API setState(IBStream* state) override
    {
        IBStreamer streamer(state, kLittleEndian);
        double value = 0.0;
        if (!streamer.readDouble(value))
            return kResultFalse;
        gainNormalized_ = value;
        return kResultOk;
    }
    tresult PLUGIN_API getState(IBStream* state) override
    {
        IBStreamer streamer(state, kLittleEndian);
        return streamer.writeDouble(gainNormalized_) ? kResultOk : kResultFalse;
    }

    // These macros make queryInterface also answer IAudioProcessor, with reference counting taken
    // from Component.
    OBJ_METHODS(FakeProcessor, Component)
    DEFINE_INTERFACES
    DEF_INTERFACE(Vst::IAudioProcessor)
    END_DEFINE_INTERFACES(Component)
    REFCOUNT_METHODS(Component)

private:
    // 0.5 normalised is 0 dB, so a fresh instance passes audio unchanged.
    double gainNormalized_ = 0.5;
};

// The edit side registers three parameters: Gain from -24 to +24 dB with default 0 dB (normalised
// 0.5), a read-only Level without units for the meter, and Mode with two list entries.
class FakeController final : public Vst::EditController
{
public:
    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        const tresult result = EditController::initialize(context);
        if (result != kResultOk)
            return result;
        parameters.addParameter(
            new Vst::RangeParameter(u"Gain", kGainId, u"dB", -kGainRangeDb, kGainRangeDb, 0.0));
        parameters.addParameter(u"Level", nullptr, 0, 0.0, Vst::ParameterInfo::kIsReadOnly, kLevelId);
        auto* mode = new Vst::StringListParameter(u"Mode", kModeId);
        mode->appendString(u"Clean");
        mode->appendString(u"Warm Tone");
        parameters.addParameter(mode);
        return kResultOk;
    }
    // The Gain parameter is synced from the processor's saved state, and setParamNormalized's
    // result is returned.
    tresult PLUGIN_API setComponentState(IBStream* state) override
    {
        IBStreamer streamer(state, kLittleEndian);
        double value = 0.0;
        if (!streamer.readDouble(value))
            return kResultFalse;
        return setParamNormalized(kGainId, value);
    }
};

// A factory with the two classes; written out in full, since that is what this module is for.
class FakeFactory final : public IPluginFactory2
{
public:
    // The structure is zeroed before the strings are copied in, so unused bytes read as empty.
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override
    {
        *info = {};
        std::strcpy(info->vendor, "Fake Vendor");
        std::strcpy(info->url, "https://fake.invalid");
        std::strcpy(info->email, "mailto:fake@fake.invalid");
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    }
    // This count must match the index range 0..1 that getClassInfo2 accepts.
    int32 PLUGIN_API countClasses() override { return 2; }
    // The older info is built from getClassInfo2 by copying the fields both structures share, so
    // the two never disagree; a bad index gives kInvalidArgument.
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override
    {
        PClassInfo2 info2;
        if (getClassInfo2(index, &info2) != kResultOk)
            return kInvalidArgument;
        *info = {};
        std::memcpy(info->cid, info2.cid, sizeof(TUID));
        info->cardinality = info2.cardinality;
        std::strcpy(info->category, info2.category);
        std::strcpy(info->name, info2.name);
        return kResultOk;
    }
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override
    {
        if (index < 0 || index > 1)
            return kInvalidArgument;
        *info = {};
        (index == 0 ? kProcessorCid : kControllerCid).toTUID(info->cid);
        info->cardinality = PClassInfo::kManyInstances;
        std::strcpy(info->category, index == 0 ? kVstAudioEffectClass : kVstComponentControllerClass);
        std::strcpy(info->name, index == 0 ? "Fake Gain" : "Fake Gain Controller");
        std::strcpy(info->subCategories, "Fx");
        std::strcpy(info->version, "1.0.0");
        std::strcpy(info->sdkVersion, kVstVersionString);
        return kResultOk;
    }
    // The new object starts with one reference. queryInterface adds one for the caller and release
    // drops the creation's, so on success the caller holds the only reference, and a failed query
    // destroys the object.
    tresult PLUGIN_API createInstance(FIDString cid, FIDString interfaceId, void** obj) override
    {
        *obj = nullptr;
        FUnknown* object = nullptr;
        if (FUnknownPrivate::iidEqual(cid, kProcessorCid.toTUID()))
            object = static_cast<Vst::IComponent*>(new FakeProcessor());
        else if (FUnknownPrivate::iidEqual(cid, kControllerCid.toTUID()))
            object = static_cast<Vst::IEditController*>(new FakeController());
        if (object == nullptr)
            return kNoInterface;
        const tresult result = object->queryInterface(interfaceId, obj);
        object->release();
        return result;
    }
    // All three interfaces are answered with the same pointer, each call adding a reference.
    tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(interfaceId, IPluginFactory::iid) ||
            FUnknownPrivate::iidEqual(interfaceId, IPluginFactory2::iid))
        {
            addRef();
            *obj = static_cast<IPluginFactory2*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++refCount_; }
    uint32 PLUGIN_API release() override
    {
        // The count is atomic, so addRef and release from different threads cannot lose an update.
        // The factory deletes itself when the last reference goes.
        const uint32 remaining = --refCount_;
        if (remaining == 0)
            delete this;
        return remaining;
    }

private:
    // The count starts at 1 for the reference GetPluginFactory hands out.
    std::atomic<uint32> refCount_{1};
};

// Counts ModuleEntry calls minus ModuleExit calls.
std::atomic<int> entryCount{0};

} // namespace

extern "C"
{
    __attribute__((visibility("default"))) bool ModuleEntry(void*)
    {
        ++entryCount;
        return true;
    }
    __attribute__((visibility("default"))) bool ModuleExit()
    {
        // Returns false once exits outnumber entries, that is, when the count drops below zero.
        return --entryCount >= 0;
    }
    __attribute__((visibility("default"))) IPluginFactory* GetPluginFactory()
    {
        // Each call returns a new factory whose single reference belongs to the caller.
        return new FakeFactory();
    }
    // How many ModuleEntry calls are not yet matched by ModuleExit, for the loader's tests.
    __attribute__((visibility("default"))) int fakeModuleEntryCount()
    {
        return entryCount;
    }
}
