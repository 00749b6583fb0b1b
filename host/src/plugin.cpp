/*
 * Wraps one VST 3 audio effect instance. It creates the component from a module's factory and gets
 * the audio processor and edit controller, either from the same object or from a second class,
 * then drives the lifecycle in a fixed order. The flags initialized_, active_ and processing_
 * record how far that lifecycle got, so terminate and unprepare undo only the steps that were
 * taken, whether from the destructor or after a failed construction. Query methods turn the SDK's
 * structures and UTF-16 strings into host types, and the state methods move component state
 * through memory streams.
 */
#include "vst3host/plugin.h"

#include "vst3host/error.h"
#include "vst3host/streams.h"

#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vst3host
{

using namespace Steinberg;

std::string arrangementName(Vst::SpeakerArrangement arrangement)
{
    // A null name from the SDK becomes an empty string.
    const char* name = Vst::SpeakerArr::getSpeakerArrangementString(arrangement, false);
    return name != nullptr ? name : "";
}

std::string toUtf8(const Vst::TChar* text)
{
    std::string out;
    for (std::size_t i = 0; text[i] != 0; ++i)
    {
        char32_t c = text[i];
        // A high surrogate followed by a low one combines into one code point: 0xD83D then 0xDE00
        // gives 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        // Each code point is written as 1 to 4 UTF-8 bytes according to its size; 0xE9 falls in
        // the 2-byte range and becomes 0xC3 0xA9.
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::basic_string<Steinberg::char16> toUtf16(std::string_view text)
{
    std::basic_string<Steinberg::char16> out;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, and the low bits it carries start the code
        // point.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        // The bound on i + k stops at the end of the text when a sequence is cut short.
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(length);
        if (c >= 0x10000)
        {
            // Code points above the 16-bit range become a surrogate pair, the reverse of toUtf8:
            // for 0x1F600, 0xF600 remains, giving 0xD83D and 0xDE00.
            c -= 0x10000;
            out += Steinberg::char16(0xD800 + (c >> 10));
            out += Steinberg::char16(0xDC00 + (c & 0x3FF));
        }
        else
        {
            out += Steinberg::char16(c);
        }
    }
    return out;
}

namespace
{

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

void check(tresult result, const char* what)
{
    // Turns any result other than kResultOk into a HostError that names the step and its numeric
    // result.
    if (result != kResultOk)
        throw HostError(std::string(what) + " failed (result " + std::to_string(result) + ")");
}

} // namespace

Plugin::Plugin(Module& module, const ClassInfo& classInfo)
{
    create(module, classInfo);
}

Plugin::Plugin(Module& module)
{
    // The class is looked up by the audio effect category, and a module without one throws.
    const auto classInfo = module.findClass(kVstAudioEffectClass);
    if (!classInfo)
        throw HostError(module.library().string() + " has no class of category " + kVstAudioEffectClass);
    create(module, *classInfo);
}

Plugin::~Plugin()
{
    terminate();
}

FUnknown& Plugin::hostContext() const noexcept
{
    // Valid only after create has made the host application.
    return *hostApplication_;
}

void Plugin::create(Module& module, const ClassInfo& classInfo)
{
    // The host application and the component handler exist before the component, because
    // initialize and setComponentHandler pass them in.
    hostApplication_ = std::make_unique<Vst::HostApplication>();
    handler_ = owned(new ComponentHandler());

    void* object = nullptr;
    if (module.factory().createInstance(classInfo.cid, Vst::IComponent::iid, &object) != kResultOk ||
        object == nullptr)
        throw HostError("the factory cannot create the component of class " + classInfo.name);
    component_ = owned(static_cast<Vst::IComponent*>(object));

    // The processor interface is queried from the component object itself, and a component without
    // it is rejected.
    processor_ = FUnknownPtr<Vst::IAudioProcessor>(component_);
    if (!processor_)
        throw HostError(classInfo.name + " is not an audio processor");

    // A component that also implements IEditController serves as its own controller, and the
    // separate-controller steps in initialize and terminate are skipped.
    FUnknownPtr<Vst::IEditController> single(component_);
    singleComponent_ = static_cast<bool>(single);
    if (singleComponent_)
    {
        controller_ = single;
    }
    else
    {
        // Starts zeroed; getControllerClassId fills it when the component names a controller
        // class.
        alignas(8) TUID controllerCid{};
        if (component_->getControllerClassId(controllerCid) == kResultOk)
        {
            object = nullptr;
            if (module.factory().createInstance(controllerCid, Vst::IEditController::iid, &object) ==
                    kResultOk &&
                object != nullptr)
                controller_ = owned(static_cast<Vst::IEditController*>(object));
        }
        if (!controller_)
            throw HostError(classInfo.name + " has no edit controller");
    }
    // unitInfo_ stays empty when the controller lacks IUnitInfo, and units and programLists then
    // answer empty lists.
    unitInfo_ = FUnknownPtr<Vst::IUnitInfo>(controller_);
    try
    {
        initialize();
    }
    catch (...)
    {
        // The destructor does not run for a half-built object: undo what initialize got done.
        terminate();
        throw;
    }
}

void Plugin::initialize()
{
    check(component_->initialize(hostApplication_.get()), "component initialize");
    // Set right after the component initialises, so that when a controller step fails, terminate
    // still undoes the component's initialize.
    initialized_ = true;
    if (!singleComponent_)
    {
        check(controller_->initialize(hostApplication_.get()), "controller initialize");
        FUnknownPtr<Vst::IConnectionPoint> componentPoint(component_);
        FUnknownPtr<Vst::IConnectionPoint> controllerPoint(controller_);
        if (componentPoint && controllerPoint)
        {
            // Each side is connected to the other so that messages flow both ways; this is skipped
            // when either object lacks IConnectionPoint.
            componentPoint->connect(controllerPoint);
            controllerPoint->connect(componentPoint);
        }
        // A separate controller learns the component's state the way hosts tell it.
        const auto state = makeStream({});
        if (component_->getState(state) == kResultOk)
        {
            // The stream is rewound after getState wrote to it, so the controller reads the state
            // from its start.
            state->seek(0, IBStream::kIBSeekSet, nullptr);
            controller_->setComponentState(state);
        }
    }
    // The handler is set last, after the controller has the component's state.
    controller_->setComponentHandler(handler_);
}

void Plugin::terminate() noexcept
{
    // Returns early when initialize never ran or terminate already ran, so a second call does
    // nothing.
    if (!initialized_)
        return;
    // Processing and activity stop before the handler is removed and the objects are terminated,
    // reversing the order of initialize and prepare.
    unprepare();
    controller_->setComponentHandler(nullptr);
    if (!singleComponent_)
    {
        FUnknownPtr<Vst::IConnectionPoint> componentPoint(component_);
        FUnknownPtr<Vst::IConnectionPoint> controllerPoint(controller_);
        if (componentPoint && controllerPoint)
        {
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        // A single-component plugin is terminated once, through component_.
        controller_->terminate();
    }
    component_->terminate();
    initialized_ = false;
}

void Plugin::reinitialize()
{
    terminate();
    initialize();
}

std::vector<BusDesc> Plugin::buses(Vst::MediaType type, Vst::BusDirection direction) const
{
    std::vector<BusDesc> result;
    // Buses whose info query fails are skipped, so BusDesc::index keeps the plugin's own index,
    // not the position in the result.
    const int32 count = component_->getBusCount(type, direction);
    for (int32 i = 0; i < count; ++i)
    {
        Vst::BusInfo info{};
        if (component_->getBusInfo(type, direction, i, info) != kResultOk)
            continue;
        BusDesc bus;
        bus.index = i;
        bus.mediaType = info.mediaType;
        bus.direction = info.direction;
        bus.name = toUtf8(info.name);
        bus.busType = info.busType;
        bus.channelCount = info.channelCount;
        bus.flags = info.flags;
        // Only audio buses are asked for a speaker arrangement; event buses keep arrangement as
        // BusDesc initialises it.
        if (type == Vst::kAudio)
            bus.arrangement = busArrangement(direction, i);
        result.push_back(bus);
    }
    return result;
}

tresult Plugin::setBusArrangements(std::vector<Vst::SpeakerArrangement> inputs,
                                   std::vector<Vst::SpeakerArrangement> outputs)
{
    // The vectors are passed as pointer and count; an empty vector gives a count of 0.
    return processor_->setBusArrangements(inputs.data(), int32(inputs.size()), outputs.data(),
                                          int32(outputs.size()));
}

Vst::SpeakerArrangement Plugin::busArrangement(Vst::BusDirection direction, int32 index) const
{
    Vst::SpeakerArrangement arrangement = 0;
    // A failed query is reported as arrangement 0, the same value as an empty arrangement.
    if (processor_->getBusArrangement(direction, index, arrangement) != kResultOk)
        return 0;
    return arrangement;
}

tresult Plugin::activateBus(Vst::MediaType type, Vst::BusDirection direction, int32 index, bool active)
{
    return component_->activateBus(type, direction, index, active);
}

void Plugin::activateAllBuses(bool active)
{
    // Every audio and event bus in both directions is switched, and each call's result is ignored.
    for (const auto type : {Vst::kAudio, Vst::kEvent})
    {
        for (const auto direction : {Vst::kInput, Vst::kOutput})
        {
            const int32 count = component_->getBusCount(type, direction);
            for (int32 i = 0; i < count; ++i)
                component_->activateBus(type, direction, i, active);
        }
    }
}

tresult Plugin::setupProcessing(double sampleRateHz, int32 maxBlockFrames, int32 processMode,
                                int32 sampleSize)
{
    // The braces follow Vst::ProcessSetup's field order: process mode, sample size, block size,
    // then sample rate.
    Vst::ProcessSetup setup{processMode, sampleSize, maxBlockFrames, sampleRateHz};
    return processor_->setupProcessing(setup);
}

tresult Plugin::setActive(bool active)
{
    const tresult result = component_->setActive(active);
    // active_ follows only successful calls, so unprepare does not deactivate a component that
    // refused activation.
    if (result == kResultOk)
        active_ = active;
    return result;
}

tresult Plugin::setProcessing(bool processing)
{
    const tresult result = processor_->setProcessing(processing);
    // Many processors answer kNotImplemented here; the host goes on either way.
    processing_ = processing;
    return result;
}

void Plugin::prepare(double sampleRateHz, int32 maxBlockFrames)
{
    // Buses are activated before setupProcessing and setActive, and processing starts last;
    // failures of setupProcessing or setActive throw, while the result of setProcessing is
    // ignored.
    activateAllBuses(true);
    check(setupProcessing(sampleRateHz, maxBlockFrames), "setupProcessing");
    check(setActive(true), "setActive");
    setProcessing(true);
}

void Plugin::unprepare()
{
    if (processing_)
        setProcessing(false);
    if (active_)
        setActive(false);
}

std::vector<ParameterDesc> Plugin::parameters() const
{
    std::vector<ParameterDesc> result;
    const int32 count = controller_->getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        // Parameters whose info query fails are left out of the list.
        if (controller_->getParameterInfo(i, info) != kResultOk)
            continue;
        result.push_back({info.id, toUtf8(info.title), toUtf8(info.shortTitle), toUtf8(info.units),
                          info.stepCount, info.defaultNormalizedValue, info.unitId, info.flags});
    }
    return result;
}

std::optional<ParameterDesc> Plugin::findParameter(std::string_view idOrTitle) const
{
    // The full parameter list is read on every call. Rules are tried in order: id, exact title,
    // then title without regard to case, and the first match of the first rule that finds one is
    // returned.
    const auto all = parameters();
    Vst::ParamID id = 0;
    // Text that parses fully as an id is matched by id first, so '12' finds the parameter with id
    // 12 before any parameter titled '12'.
    const auto [end, error] = std::from_chars(idOrTitle.data(), idOrTitle.data() + idOrTitle.size(), id);
    if (error == std::errc() && end == idOrTitle.data() + idOrTitle.size())
    {
        for (const auto& p : all)
        {
            if (p.id == id)
                return p;
        }
    }
    for (const auto& p : all)
    {
        if (p.title == idOrTitle)
            return p;
    }
    for (const auto& p : all)
    {
        if (equalsIgnoringCase(p.title, idOrTitle))
            return p;
    }
    return std::nullopt;
}

std::string Plugin::parameterText(Vst::ParamID id, Vst::ParamValue normalized) const
{
    Vst::String128 text{};
    // A value the controller cannot format gives an empty string instead of an error.
    if (controller_->getParamStringByValue(id, normalized, text) != kResultOk)
        return {};
    return toUtf8(text);
}

std::vector<UnitDesc> Plugin::units() const
{
    std::vector<UnitDesc> result;
    if (!unitInfo_)
        return result;
    const int32 count = unitInfo_->getUnitCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::UnitInfo info{};
        if (unitInfo_->getUnitInfo(i, info) == kResultOk)
            result.push_back({info.id, info.parentUnitId, toUtf8(info.name), info.programListId});
    }
    return result;
}

std::vector<ProgramListDesc> Plugin::programLists() const
{
    std::vector<ProgramListDesc> result;
    if (!unitInfo_)
        return result;
    const int32 count = unitInfo_->getProgramListCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ProgramListInfo info{};
        if (unitInfo_->getProgramListInfo(i, info) != kResultOk)
            continue;
        ProgramListDesc list{info.id, toUtf8(info.name), {}};
        for (int32 p = 0; p < info.programCount; ++p)
        {
            Vst::String128 name{};
            // A program whose name query fails keeps its slot with an empty name, so positions in
            // programNames still match program indices.
            list.programNames.push_back(
                unitInfo_->getProgramName(info.id, p, name) == kResultOk ? toUtf8(name) : std::string());
        }
        result.push_back(std::move(list));
    }
    return result;
}

std::vector<std::uint8_t> Plugin::getState() const
{
    const auto stream = makeStream({});
    // Unlike the setters below, a failed getState throws instead of returning the result.
    check(component_->getState(stream), "getState");
    return streamBytes(*stream);
}

tresult Plugin::setComponentStateOnly(std::span<const std::uint8_t> bytes)
{
    return component_->setState(makeStream(bytes));
}

tresult Plugin::setControllerComponentState(std::span<const std::uint8_t> bytes)
{
    return controller_->setComponentState(makeStream(bytes));
}

tresult Plugin::setState(std::span<const std::uint8_t> bytes, bool alsoController)
{
    const tresult result = setComponentStateOnly(bytes);
    // The controller gets the same bytes only when the component accepted them and alsoController
    // is set; otherwise the component's result is returned.
    if (result != kResultOk || !alsoController)
        return result;
    return setControllerComponentState(bytes);
}

} // namespace vst3host
