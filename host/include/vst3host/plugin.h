#pragma once

#include "componenthandler.h"
#include "module.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Steinberg::Vst
{
class HostApplication;
}

namespace vst3host
{

struct BusDesc
{
    Steinberg::int32 index = 0;
    Steinberg::Vst::MediaType mediaType = Steinberg::Vst::kAudio;
    Steinberg::Vst::BusDirection direction = Steinberg::Vst::kInput;
    std::string name;
    Steinberg::Vst::BusType busType = Steinberg::Vst::kMain;
    Steinberg::int32 channelCount = 0;
    Steinberg::uint32 flags = 0;
    // Audio buses only: the arrangement the processor reports now (0 when it cannot say).
    Steinberg::Vst::SpeakerArrangement arrangement = 0;
};

struct ParameterDesc
{
    Steinberg::Vst::ParamID id = 0;
    std::string title;
    std::string shortTitle;
    std::string units;
    Steinberg::int32 stepCount = 0;
    Steinberg::Vst::ParamValue defaultNormalized = 0.0;
    Steinberg::Vst::UnitID unitId = 0;
    Steinberg::int32 flags = 0;
};

struct UnitDesc
{
    Steinberg::Vst::UnitID id = 0;
    Steinberg::Vst::UnitID parentId = 0;
    std::string name;
    Steinberg::Vst::ProgramListID programListId = 0;
};

struct ProgramListDesc
{
    Steinberg::Vst::ProgramListID id = 0;
    std::string name;
    std::vector<std::string> programNames;
};

// The speaker arrangement's plain name, for example "Mono" or "Stereo" (empty when unnamed).
std::string arrangementName(Steinberg::Vst::SpeakerArrangement arrangement);
// 16-bit VST text to UTF-8 and back.
std::string toUtf8(const Steinberg::Vst::TChar* text);
std::basic_string<Steinberg::char16> toUtf16(std::string_view text);

// One instance of a class of a module, with its host context: the component is created and initialised with a
// HostApplication, the controller is the component itself (single component) or a separate class created and
// initialised beside it and connected to it, and a ComponentHandler records what the controller tells the
// host. The destructor deactivates when needed, disconnects, terminates and releases both sides.
class Plugin
{
public:
    Plugin(Module& module, const ClassInfo& classInfo);
    // The first class of category kVstAudioEffectClass; throws when the module has none.
    explicit Plugin(Module& module);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    Plugin(Plugin&&) = delete;
    Plugin& operator=(Plugin&&) = delete;

    Steinberg::Vst::IComponent& component() const noexcept { return *component_; }
    Steinberg::Vst::IAudioProcessor& processor() const noexcept { return *processor_; }
    Steinberg::Vst::IEditController& controller() const noexcept { return *controller_; }
    // Null when the controller does not offer IUnitInfo.
    Steinberg::Vst::IUnitInfo* unitInfo() const noexcept { return unitInfo_.get(); }
    bool isSingleComponent() const noexcept { return singleComponent_; }
    ComponentHandler& handler() const noexcept { return *handler_; }
    Steinberg::FUnknown& hostContext() const noexcept;

    // Terminates both sides and initialises them again (the same objects), with the handler reconnected.
    void reinitialize();

    // Buses.
    std::vector<BusDesc> buses(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction) const;
    Steinberg::tresult setBusArrangements(std::vector<Steinberg::Vst::SpeakerArrangement> inputs,
                                          std::vector<Steinberg::Vst::SpeakerArrangement> outputs);
    Steinberg::Vst::SpeakerArrangement busArrangement(Steinberg::Vst::BusDirection direction,
                                                      Steinberg::int32 index) const;
    Steinberg::tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction,
                                   Steinberg::int32 index, bool active);
    // Activates (or deactivates) every bus of every media type and direction, as hosts do before processing.
    void activateAllBuses(bool active);

    // Processing set-up and state.
    Steinberg::tresult setupProcessing(double sampleRateHz, Steinberg::int32 maxBlockFrames,
                                       Steinberg::int32 processMode = Steinberg::Vst::kRealtime,
                                       Steinberg::int32 sampleSize = Steinberg::Vst::kSample32);
    Steinberg::tresult setActive(bool active);
    Steinberg::tresult setProcessing(bool processing);
    // What a host does before the first block: activate all buses, setupProcessing, setActive(true),
    // setProcessing(true). Throws when setupProcessing or setActive fails.
    void prepare(double sampleRateHz, Steinberg::int32 maxBlockFrames);
    // setProcessing(false), setActive(false) when prepared.
    void unprepare();
    bool isActive() const noexcept { return active_; }

    // Parameters, in the controller's order.
    std::vector<ParameterDesc> parameters() const;
    // By decimal id or by title (exact first, then case-insensitive); nullopt when absent.
    std::optional<ParameterDesc> findParameter(std::string_view idOrTitle) const;
    std::string parameterText(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalized) const;

    // Units and program lists through IUnitInfo (empty without it).
    std::vector<UnitDesc> units() const;
    std::vector<ProgramListDesc> programLists() const;

    // Component state, exactly as getState gives it.
    std::vector<std::uint8_t> getState() const;
    // What a host does to restore: component setState, then the controller's setComponentState with the same
    // bytes (the latter only for a separate controller, or always when `alsoController`). Answers the first
    // failure.
    Steinberg::tresult setState(std::span<const std::uint8_t> bytes, bool alsoController = true);
    Steinberg::tresult setComponentStateOnly(std::span<const std::uint8_t> bytes);
    Steinberg::tresult setControllerComponentState(std::span<const std::uint8_t> bytes);

private:
    void create(Module& module, const ClassInfo& classInfo);
    void initialize();
    void terminate() noexcept;

    // The SDK's HostApplication does not count references (it lives as long as its owner), so it is owned
    // here and outlives everything that was initialised with it.
    std::unique_ptr<Steinberg::Vst::HostApplication> hostApplication_;
    Steinberg::IPtr<ComponentHandler> handler_;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component_;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor_;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller_;
    Steinberg::IPtr<Steinberg::Vst::IUnitInfo> unitInfo_;
    bool singleComponent_ = false;
    bool initialized_ = false;
    bool active_ = false;
    bool processing_ = false;
};

} // namespace vst3host
