/*
 * Implements a dynamics plugin's kernel: a compile-time table of rows registers every parameter
 * and says how a change of each reaches the DSP, and the constructor adds presets and brings
 * members, DSP objects and motions into agreement. Each block, preProcessBlock gathers host
 * points, edits made between blocks and the bypass flag into a list of frame-stamped changes
 * sorted by frame. processRange applies each change at its frame and cuts the block into stretches
 * over which every Slew and Fade moves by a constant step. A stretch with no fade moving, and with
 * gains that glide in straight lines, goes to the compressor loop chosen by useInstructionSet; any
 * other stretch goes to runTransition, with a ramp for every motion. When the slews come to rest,
 * the members are pushed to the engine and filter, and postProcessBlock turns the block's deepest
 * gain into a meter value that is held until the editor takes it.
 */
#include "plugincore.h"

#include "reservedtags.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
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
constexpr uint32_t kMovingIdLimit = PluginCore::kMovingIdLimit;
constexpr uint32_t kDisplayPrecision = 2;

// The gain-reduction meter's ballistics: toward more reduction in 10 ms, back in 200 ms.
constexpr double kMeterAttackMs = 10.0;
constexpr double kMeterReleaseMs = 200.0;
constexpr uint32_t kMeterDetectorMode = 3; // a reduction meter

// Four characters, lowest byte first.
constexpr uint32_t fourCharCode(const char (&code)[5]) noexcept
{
    // The fifth char, the terminator, is ignored; "abcd" gives 0x64636261.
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

// How a change of a row's setting reaches the DSP.
enum class Motion : uint8_t
{
    None, // the DSP does not read it
    Step, // applies at its frame: a detector time, which changes no level at once
    Slew, // moves toward the new value no faster than its rate
    Fade, // a switch: crossfades from the old routing to the new
};

// One parameter: what registers it, the member bound to it and how a change of it moves. The rows' order is
// the registration order, which is the order of the values in the saved state.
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
    // The helpers below set at most one of the three member pointers: doubleMember for continuous
    // rows, intMember for lists that have a member, floatMember for meters.
    double PluginCore::*doubleMember;
    int32_t PluginCore::*intMember;
    float PluginCore::*floatMember;
    uint64_t controlKind; // the control kind attribute; 0 for none
    Motion motion;
};

// Every continuous row takes the continuous control kind and no default entry, and its units go in
// text.
constexpr ParameterRow continuous(uint32_t id, const char* name, const char* units, double minValue,
                                  double maxValue, double defaultValue, double PluginCore::*member,
                                  Motion motion) noexcept
{
    return {id,      name,    RowKind::Continuous, units, minValue, maxValue, defaultValue, nullptr, member,
            nullptr, nullptr, kContinuousControl,  motion};
}

// A list's range fields stay 0, because its parameter is built from its entries; motion defaults
// to None for lists the DSP does not read.
constexpr ParameterRow list(uint32_t id, const char* name, const char* entries, const char* defaultEntry,
                            int32_t PluginCore::*member, uint64_t controlKind,
                            Motion motion = Motion::None) noexcept
{
    return {id,           name,    RowKind::List, entries, 0.0,         0.0,   0.0,
            defaultEntry, nullptr, member,        nullptr, controlKind, motion};
}

// A meter has no units, no range and no motion; its value flows out of the member after each
// block.
constexpr ParameterRow meter(uint32_t id, const char* name, float PluginCore::*member) noexcept
{
    return {id,      name,    RowKind::Meter, "",     0.0,           0.0,         0.0,
            nullptr, nullptr, nullptr,        member, kMeterControl, Motion::None};
}

// A pairwise scan, run only through the static_assert below.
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

// collectChanges reads a moving row's double or int member to tell whether its setting changed, so
// every row with a motion needs one of them.
constexpr bool everyMovingRowHasAMember(std::span<const ParameterRow> rows) noexcept
{
    return std::ranges::all_of(rows, [](const ParameterRow& row)
                               { return row.motion == Motion::None || row.doubleMember || row.intMember; });
}

// motionById and movingParameters are indexed by id, so a moving id must lie below kMovingIdLimit.
constexpr bool movingIdsFitTheRecord(std::span<const ParameterRow> rows) noexcept
{
    return std::ranges::all_of(rows, [](const ParameterRow& row)
                               { return row.motion == Motion::None || row.id < kMovingIdLimit; });
}

// For each id below kMovingIdLimit, how a change of it moves (None for ids the DSP does not read).
constexpr std::array<Motion, kMovingIdLimit> motionById(std::span<const ParameterRow> rows) noexcept
{
    // Value-initialised entries are Motion::None, the first enumerator, so an id with no row, or a
    // row that does not move, reads as None.
    std::array<Motion, kMovingIdLimit> motions{};
    for (const ParameterRow& row : rows)
        if (row.motion != Motion::None)
            motions[row.id] = row.motion;
    return motions;
}
} // namespace

// Nested in PluginCore, so that the rows may name the private members bound to the parameters.
struct PluginCore::ParameterTable
{
    static constexpr ParameterRow rows[] = {
        continuous(controlID::m_dInputGain_dB, "Det Gain", "dB", -18.0, 18.0, 0.0,
                   &PluginCore::m_dInputGain_dB, Motion::Slew),
        continuous(controlID::m_dThreshold, "Threshold", "dB", -60.0, 0.0, 0.0, &PluginCore::m_dThreshold,
                   Motion::Slew),
        continuous(controlID::m_dAttack_mSec, "Attack Time", "mSec", 1.0, 300.0, 20.0,
                   &PluginCore::m_dAttack_mSec, Motion::Step),
        continuous(controlID::m_dRelease_mSec, "Release Time", "mSec", 20.0, 5000.0, 1000.0,
                   &PluginCore::m_dRelease_mSec, Motion::Step),
        continuous(controlID::m_dRatio, "Ratio", "", 1.0, 20.0, 1.0, &PluginCore::m_dRatio, Motion::Slew),
        continuous(controlID::m_dOutputGain_dB, "Output Gain", "dB", 0.0, 20.0, 0.0,
                   &PluginCore::m_dOutputGain_dB, Motion::Slew),
        continuous(controlID::m_dKneeWidth, "Knee Width", "dB", 0.0, 20.0, 0.0, &PluginCore::m_dKneeWidth,
                   Motion::Slew),
        list(controlID::m_uProcessor, "Processor", "COMP,LIMIT,EXPAND,GATE", "COMP",
             &PluginCore::m_uProcessor, kListSelector, Motion::Fade),
        list(controlID::m_uTimeConstant, "Time Constant", "Digital,Analog", "Digital",
             &PluginCore::m_uTimeConstant, kListSelector, Motion::Step),
        list(controlID::m_uCompOFFON, "CompOFFON", "SWITCH OFF,SWITCH ON", "SWITCH OFF",
             &PluginCore::m_uCompOFFON, kOnOffSwitch, Motion::Fade),
        continuous(controlID::m_dCriticalFreq_Hz, "CriticalFreq", "Hz", 20.0, 1000.0, 500.0,
                   &PluginCore::m_dCriticalFreq_Hz, Motion::Slew),
        continuous(controlID::m_dQ, "Q", "", 0.5, 10.0, 0.5, &PluginCore::m_dQ, Motion::Slew),
        list(controlID::m_uSCFilterOffOn, "SC Filter Off/On", "SWITCH OFF,SWITCH ON", "SWITCH OFF",
             &PluginCore::m_uSCFilterOffOn, kOnOffSwitch, Motion::Fade),
        list(controlID::m_uSCInternal, "Signal Source", "Internal,SideChain", "Internal",
             &PluginCore::m_uSCInternal, kListSelector, Motion::Fade),
        list(controlID::m_uInputChannel, "Input Channel", "Left,Right", "Left", &PluginCore::m_uInputChannel,
             kListSelector, Motion::Fade),
        list(controlID::m_uVIEW, "VIEW", "Main,Filter,Options,About", "Main", &PluginCore::m_uVIEW,
             kListSelector),
        meter(controlID::m_dMeterComp, "Comp", &PluginCore::m_dMeterComp),
        // The editor's size, for the GUI alone: no member, no control kind.
        list(SCALE_GUI_SIZE, "Scale GUI", "Tiny,Small,Medium,Normal,Large,Giant", "Normal", nullptr, 0),
        // Registered after the state's first layout, which it follows as a record.
        continuous(controlID::m_dBlend, "Blend", "%", 0.0, 100.0, 100.0, &PluginCore::m_dBlend, Motion::Slew),
    };
    // The table must hold exactly kNumCompressorParameters rows; each check below stops the build
    // with its message.
    static_assert(std::size(rows) == kNumCompressorParameters);
    static_assert(idsAreUnique(rows), "two rows share an id");
    static_assert(keepsToItsOwnIds(rows), "a parameter of the compressor's own takes a reserved tag");
    static_assert(everyMovingRowHasAMember(rows), "a row moves a setting without a member to hold it");
    static_assert(movingIdsFitTheRecord(rows), "an id at or above kMovingIdLimit moves a setting");

    // Computed at compile time, so the constructor and collectChanges look a motion up by id
    // instead of scanning the rows.
    static constexpr std::array<Motion, kMovingIdLimit> motions = motionById(rows);

    // The row of an id below kMovingIdLimit.
    static constexpr const ParameterRow& rowOf(uint32_t id) noexcept
    {
        for (const ParameterRow& row : rows)
            if (row.id == id)
                return row;
        // Callers pass only ids whose motion is not None, and every such id comes from a row, so
        // this fallback only gives the function a result on every path.
        return rows[0];
    }
};

// The engine starts with a detector gain of 1.0, but pushEverySetting below replaces it with the
// members' values before any processing.
PluginCore::PluginCore()
    : intSampleRate(static_cast<int32_t>(sampleRate)), scFilter(std::make_unique<SideChainFilter>()),
      engine(std::make_unique<DynamicsEngine>(
          DynamicsSettings{.sampleRateHz = intSampleRate, .detectorGainDb = 1.0}))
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

    // Mono in to mono or stereo out, and stereo to stereo, the pairings processesPairing accepts;
    // the aux input is mono or stereo with no aux output.
    addIOCombination({kChannelFormatMono, kChannelFormatMono});
    addIOCombination({kChannelFormatMono, kChannelFormatStereo});
    addIOCombination({kChannelFormatStereo, kChannelFormatStereo});
    addAuxIOCombination({kChannelFormatMono, kChannelFormatNone});
    addAuxIOCombination({kChannelFormatStereo, kChannelFormatNone});

    initPluginParameters();
    initPluginPresets();
    // Sized for the most changes one block can collect: kMaxBlockPoints host points, one
    // between-block change per moving id, and one bypass change. With this, addChange's capacity
    // guard is not reached.
    changes.reserve(kMaxBlockPoints + kMovingIdLimit + 1);
    // Only ids whose row moves get a cached parameter, and collectChanges reads no other entry.
    for (uint32_t id = 0; id < kMovingIdLimit; ++id)
        if (ParameterTable::motions[id] != Motion::None)
            movingParameters[id] = findParameter(id);
    // The members, the DSP objects and the settings' motions agree from the start.
    pushEverySetting();
    // The bypass fade settles off here; reset later settles it from the host's flag.
    settleMotions(false);
}

bool PluginCore::initPluginParameters()
{
    // Registration runs once: a second call finds the map filled and returns false without adding
    // rows.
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
            // The parameter writes into the member itself, so the row's member pointer ties a
            // control to the field the DSP reads.
            parameter->bindVariable(&(this->*row.doubleMember), BindingKind::Double);
            break;
        case RowKind::List:
            parameter = std::make_unique<PluginParameter>(row.id, row.name, row.text, row.defaultEntry);
            // A list with no member, such as the editor's size, is registered for the GUI only and
            // writes nothing into the kernel.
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
        // Rows with control kind 0 get no attribute at all.
        if (row.controlKind != 0)
            parameter->setAttribute({row.controlKind, kControlKindAttribute});
        addParameter(std::move(parameter), kRegistrationSampleRate);
    }
    finishParameters();
    return true;
}

void PluginCore::initPluginPresets()
{
    // "Factory Preset" holds every parameter at its default; the guitarist's bank after it starts from the
    // same defaults and sets what it changes, the compressor on. List values are entry indices; Scale GUI,
    // VIEW and the meter stay at their defaults.
    namespace id = controlID;
    struct Setting
    {
        controlID::ControlID id;
        double value;
    };
    struct FactoryPreset
    {
        const char* name;
        std::vector<Setting> settings;
    };
    const std::vector<FactoryPreset> bank{
        {"Factory Preset", {}},
        {"Funk Squash",
         {{id::m_dThreshold, -36.0},
          {id::m_dRatio, 10.0},
          {id::m_dAttack_mSec, 2.0},
          {id::m_dRelease_mSec, 150.0},
          {id::m_dKneeWidth, 6.0},
          {id::m_dOutputGain_dB, 18.0},
          {id::m_dBlend, 75.0}}},
        {"Country Chicken Pickin'",
         {{id::m_dThreshold, -32.0},
          {id::m_dRatio, 6.0},
          {id::m_dAttack_mSec, 8.0},
          {id::m_dRelease_mSec, 120.0},
          {id::m_dKneeWidth, 3.0},
          {id::m_dOutputGain_dB, 8.0},
          {id::m_dBlend, 55.0}}},
        {"Always-On Leveller",
         {{id::m_dThreshold, -24.0},
          {id::m_dRatio, 1.5},
          {id::m_dAttack_mSec, 20.0},
          {id::m_dRelease_mSec, 250.0},
          {id::m_dKneeWidth, 12.0},
          {id::m_dOutputGain_dB, 3.0}}},
        {"Lead & Slide Sustain",
         {{id::m_dThreshold, -40.0},
          {id::m_dRatio, 12.0},
          {id::m_dAttack_mSec, 10.0},
          {id::m_dRelease_mSec, 300.0},
          {id::m_dKneeWidth, 6.0},
          {id::m_dOutputGain_dB, 18.0}}},
        {"Acoustic Strumming",
         {{id::m_dThreshold, -28.0},
          {id::m_dRatio, 3.5},
          {id::m_dAttack_mSec, 20.0},
          {id::m_dRelease_mSec, 120.0},
          {id::m_dKneeWidth, 12.0},
          {id::m_dOutputGain_dB, 6.0},
          {id::m_uTimeConstant, 1.0}}},
        {"Recording Limiter",
         {{id::m_uProcessor, double(kProcessorLimit)},
          {id::m_dThreshold, -6.0},
          {id::m_dInputGain_dB, 3.0},
          {id::m_dAttack_mSec, 1.0},
          {id::m_dRelease_mSec, 300.0}}},
        {"High-Gain Gate",
         {{id::m_uProcessor, double(kProcessorGate)},
          {id::m_dThreshold, -40.0},
          {id::m_dAttack_mSec, 1.0},
          {id::m_dRelease_mSec, 60.0}}},
        {"Hum Quietener",
         {{id::m_uProcessor, double(kProcessorExpand)},
          {id::m_dThreshold, -34.0},
          {id::m_dRatio, 10.0},
          {id::m_dAttack_mSec, 5.0},
          {id::m_dRelease_mSec, 200.0},
          {id::m_dKneeWidth, 4.0}}},
        {"Side-Chain Duck",
         {{id::m_uSCInternal, 1.0},
          {id::m_dThreshold, -30.0},
          {id::m_dRatio, 8.0},
          {id::m_dAttack_mSec, 5.0},
          {id::m_dRelease_mSec, 800.0},
          {id::m_dKneeWidth, 6.0}}},
    };
    // Each preset starts with every parameter at its default, so a setting a bank entry leaves out
    // takes its default, not the previous preset's value. The order is defaults first, then the
    // compressor switched on for every preset after the first, then the entry's own settings,
    // which may override both. For example, "Recording Limiter" keeps the ratio at its default of
    // 1.0.
    uint32_t index = 0;
    for (const FactoryPreset& factory : bank)
    {
        // index is both the preset's number and its place in the bank.
        auto* preset = new PresetInfo(index, factory.name);
        initPresetParameters(preset->presetParameters);
        for (const auto& parameter : parameterList)
            setPresetParameter(preset->presetParameters, static_cast<uint32_t>(parameter->controlID),
                               parameter->defaultValue);
        if (index > 0)
            setPresetParameter(preset->presetParameters, controlID::m_uCompOFFON, 1.0);
        for (const Setting& setting : factory.settings)
            setPresetParameter(preset->presetParameters, setting.id, setting.value);
        addPreset(preset);
        ++index;
    }
}

bool PluginCore::reset(ResetSettings& settings)
{
    // The rates must be stored before pushEverySetting and settleMotions, which use them for the
    // filter coefficients and the per-frame rates.
    sampleRate = settings.sampleRate;
    bitDepth = settings.bitDepth;
    intSampleRate = static_cast<int32_t>(sampleRate);
    // What the host set before activation applies at once: every setting comes to rest at its value.
    pushEverySetting();
    // The host's bypass flag at activation puts the bypass fade at rest, so playback does not open
    // with a crossfade.
    settleMotions(settings.bypassed);
    return PluginBase::reset(settings);
}

void PluginCore::pushEverySetting()
{
    // Each parameter's value is copied into its member first, so the filter and engine are built
    // from the current members.
    for (PluginParameter* parameter : allParameters)
        parameter->writeBoundVariable();
    pushFilterParameters();
    pushEngineParameters();
}

void PluginCore::settleMotions(bool bypassedNow)
{
    // Rates are given per millisecond and turned into per-frame steps. At 48 kHz framesPerMs is
    // 48, so a dB slew may move kDbPerMs/48 dB a frame.
    const double framesPerMs = sampleRate / 1000.0;
    for (Slew* slew : {&detectorGainDb, &thresholdDb, &outputGainDb, &kneeWidthDb})
        slew->setRate(kDbPerMs / framesPerMs);
    inverseRatio.setRate(kInverseRatioPerMs / framesPerMs);
    filterOctave.setRate(kOctavesPerMs / framesPerMs);
    filterQOctave.setRate(kOctavesPerMs / framesPerMs);
    blendAmount.setRate(kBlendPerMs / framesPerMs);
    // A fade lasts kFadeMs rounded to whole frames, with a floor of one frame, so Fade::setLength
    // never gets zero.
    const auto fadeFrames = static_cast<uint32_t>(std::max(1.0, std::round(kFadeMs * framesPerMs)));
    for (Fade* fade : {&compressorOn, &filterOn, &sideChainSource, &rightChannel, &bypass, &newProcessor})
        fade->setLength(fadeFrames);

    detectorGainDb.settle(m_dInputGain_dB);
    thresholdDb.settle(m_dThreshold);
    // The ratio slews as its inverse, the filter frequency and Q in octaves (log2), the blend as a
    // 0..1 fraction, and the rest in dB; applyChange feeds the curves in the same units. For
    // example, a ratio of 4 settles at 0.25 and a Q of 0.5 at −1.
    inverseRatio.settle(1.0 / m_dRatio);
    outputGainDb.settle(m_dOutputGain_dB);
    kneeWidthDb.settle(m_dKneeWidth);
    filterOctave.settle(std::log2(m_dCriticalFreq_Hz));
    filterQOctave.settle(std::log2(m_dQ));
    blendAmount.settle(m_dBlend / 100.0);
    compressorOn.settle(m_uCompOFFON == 1);
    filterOn.settle(m_uSCFilterOffOn == 1);
    sideChainSource.settle(m_uSCInternal == 1);
    rightChannel.settle(m_uInputChannel == 1);
    bypass.settle(bypassedNow);
    // The current processor weighs fully and oldProcessor matches it, so no processor fade is
    // pending.
    newProcessor.settle(true);
    oldProcessor = m_uProcessor;
}

bool PluginCore::initialize(InitializeInfo&)
{
    return true;
}

bool PluginCore::updateParameter(uint32_t id, double actual, UpdateInfo&)
{
    // The next block finds the new value and moves the setting toward it from its first frame.
    setParameterValue(id, actual);
    return true;
}

bool PluginCore::updateParameterNormalized(uint32_t id, double normalized, UpdateInfo& info)
{
    setParameterValueNormalized(id, normalized, info.applyTaper);
    return true;
}

void PluginCore::pushEngineParameters()
{
    // Every engine setting is sent at once. The detector-time changes and the push when the slews
    // come to rest all go through here.
    engine->setParameters({.sampleRateHz = intSampleRate,
                           .detectorGainDb = m_dInputGain_dB,
                           .thresholdDb = m_dThreshold,
                           .attackMs = m_dAttack_mSec,
                           .releaseMs = m_dRelease_mSec,
                           .ratio = m_dRatio,
                           .outputGainDb = m_dOutputGain_dB,
                           .kneeWidthDb = m_dKneeWidth,
                           .processor = m_uProcessor,
                           .timeConstant = m_uTimeConstant});
}

void PluginCore::pushFilterParameters()
{
    // The coefficients come from the members' Hz and Q values, not from the filter slews. This
    // runs at construction, at reset, and once both filter slews reach rest.
    scFilter->setCoefficients(m_dCriticalFreq_Hz, intSampleRate, m_dQ);
}

bool PluginCore::postUpdateParameter(uint32_t, double, UpdateInfo&)
{
    // Changes reach the DSP through the block's changes, at their frames.
    return false;
}

bool PluginCore::preProcessBlock(BlockInfo& block)
{
    collectChanges(block);
    // Reset to 0 dB each block, so that postProcessBlock reads this block's deepest gain and not
    // an earlier one.
    engine->deepestGainDb = 0.0;
    return true;
}

// Builds the block's change list in three parts: host points first, then settings whose parameter
// no longer matches its member, then the bypass flag. Sorting by frame lets processRange apply the
// changes in one forward pass through nextChange.
void PluginCore::collectChanges(const BlockInfo& block)
{
    changes.clear();
    nextChange = 0;
    // An id with a host point this block skips the between-block check below, since its points
    // already carry the latest value.
    std::array<bool, kMovingIdLimit> automated{};
    bool bypassAutomated = false;
    // With numFrames 0, lastFrame is 0 rather than wrapping; every offset is clamped to the block,
    // so no change lands past its end.
    const uint32_t lastFrame = block.numFrames > 0 ? block.numFrames - 1 : 0;
    // Points beyond kMaxBlockPoints are dropped, which keeps the list within its reserved size.
    const uint32_t count = std::min(block.numPoints, kMaxBlockPoints);
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParameterPoint& point = block.points[i];
        // startsGroup is true when the previous point belongs to another id; it makes the curve
        // below begin at the block's start.
        const bool startsGroup = i == 0 || block.points[i - 1].controlID != point.controlID;
        const uint32_t offset = std::min(point.sampleOffset, lastFrame);
        // Host bypass is handled apart from the motions table, as a change of the bypass fade's
        // goal at the point's frame.
        if (point.controlID == HOST_BYPASS)
        {
            bypassAutomated = true;
            addChange(offset, HOST_BYPASS, point.value, 1);
            continue;
        }
        if (point.controlID >= kMovingIdLimit || ParameterTable::motions[point.controlID] == Motion::None)
            continue;
        automated[point.controlID] = true;
        // Step and Fade settings apply at the point's frame, with samples 1.
        if (ParameterTable::motions[point.controlID] != Motion::Slew)
        {
            addChange(offset, point.controlID, point.value, 1);
            continue;
        }
        // A slewing setting's curve runs in a straight line from the previous point, the first from the
        // frame before the block.
        const uint32_t previous = startsGroup ? 0 : std::min(block.points[i - 1].sampleOffset, lastFrame) + 1;
        // Example: points for one id at frames 0, 63 and 127 give curves (frame 0, 1 sample),
        // (frame 1, 63 samples) and (frame 64, 64 samples), each reaching its value exactly at its
        // own frame. A first point at frame 31 gives (frame 0, 32 samples). The min keeps from at
        // or before offset, so the count is at least 1.
        const uint32_t from = std::min(previous, offset);
        addChange(from, point.controlID, point.value, offset - from + 1);
    }
    // Changes made between blocks, by the controller, the editor, a state or a program, start at the block.
    for (uint32_t id = 0; id < kMovingIdLimit; ++id)
    {
        if (automated[id] || ParameterTable::motions[id] == Motion::None)
            continue;
        // The parameter's value can move between blocks, but the member moves only in applyChange,
        // so a difference means an edit not yet heard.
        const double now = movingParameters[id]->getControlValue();
        const ParameterRow& row = ParameterTable::rowOf(id);
        // List settings compare by truncated entry, the form in which applyChange stores them.
        const bool changed = row.doubleMember ? now != this->*row.doubleMember
                                              : static_cast<int32_t>(now) != this->*row.intMember;
        // The change applies at frame 0 as a one-sample curve; a slewing setting then chases the
        // new value at its rate.
        if (changed)
            addChange(0, id, now, 1);
    }
    // bypass.on() is the fade's goal, so a host that reports bypass only through the block flag
    // still moves the fade, and an unchanged flag adds nothing.
    if (!bypassAutomated && block.bypassed != bypass.on())
        addChange(0, HOST_BYPASS, block.bypassed ? 1.0 : 0.0, 1);
    // std::sort is not stable, so order, the insertion index, keeps changes at the same frame in
    // the order they were collected.
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b)
              { return a.position != b.position ? a.position < b.position : a.order < b.order; });
}

void PluginCore::addChange(uint32_t position, uint32_t id, double value, uint32_t samples)
{
    // Declines to grow past the reserved capacity instead of reallocating during processing; a
    // change that does not fit is dropped.
    if (changes.size() == changes.capacity())
        return;
    changes.push_back(
        {position, static_cast<uint32_t>(changes.size()), id, static_cast<float>(value), samples});
}

void PluginCore::applyChange(const Change& change)
{
    // The members take what the parameters would hold (a float), so that a setting at rest is exactly the
    // one a static render has.
    const double value = change.value;
    // List entries arrive as their index; the cast truncates, so 1.0 gives entry 1.
    const auto entry = static_cast<int32_t>(change.value);
    switch (change.id)
    {
    case controlID::m_dInputGain_dB:
        m_dInputGain_dB = value;
        detectorGainDb.curveTo(value, change.samples);
        break;
    case controlID::m_dThreshold:
        m_dThreshold = value;
        thresholdDb.curveTo(value, change.samples);
        break;
    case controlID::m_dRatio:
        m_dRatio = value;
        // The ratio curves as its inverse: a ratio of 4 curves toward 0.25.
        inverseRatio.curveTo(1.0 / value, change.samples);
        break;
    case controlID::m_dOutputGain_dB:
        m_dOutputGain_dB = value;
        outputGainDb.curveTo(value, change.samples);
        break;
    case controlID::m_dKneeWidth:
        m_dKneeWidth = value;
        kneeWidthDb.curveTo(value, change.samples);
        break;
    case controlID::m_dCriticalFreq_Hz:
        m_dCriticalFreq_Hz = value;
        // The frequency curves in octaves, so equal steps per frame are equal frequency ratios:
        // 500 Hz maps to log2(500) ≈ 8.97.
        filterOctave.curveTo(std::log2(value), change.samples);
        break;
    case controlID::m_dQ:
        m_dQ = value;
        filterQOctave.curveTo(std::log2(value), change.samples);
        break;
    case controlID::m_dBlend:
        m_dBlend = value;
        blendAmount.curveTo(value / 100.0, change.samples);
        break;
    case controlID::m_dAttack_mSec:
        // Detector times change no level at once, so they go straight to the engine with no slew.
        m_dAttack_mSec = value;
        pushEngineParameters();
        break;
    case controlID::m_dRelease_mSec:
        m_dRelease_mSec = value;
        pushEngineParameters();
        break;
    case controlID::m_uTimeConstant:
        m_uTimeConstant = entry;
        pushEngineParameters();
        break;
    case controlID::m_uProcessor:
        // changeProcessor sets the member, starts or turns the fade, and pushes the engine itself.
        changeProcessor(entry);
        break;
    case controlID::m_uCompOFFON:
        m_uCompOFFON = entry;
        // The member changes at once, and the fade carries the audible switch over kFadeMs.
        compressorOn.set(entry == 1);
        break;
    case controlID::m_uSCFilterOffOn:
        m_uSCFilterOffOn = entry;
        filterOn.set(entry == 1);
        break;
    case controlID::m_uSCInternal:
        m_uSCInternal = entry;
        sideChainSource.set(entry == 1);
        break;
    case controlID::m_uInputChannel:
        m_uInputChannel = entry;
        rightChannel.set(entry == 1);
        break;
    case HOST_BYPASS:
        // The stored float is compared with 0.5, so any value above it counts as bypassed.
        bypass.set(change.value > 0.5f);
        break;
    default:
        break;
    }
}

// Choosing the current processor again does nothing. Switching from COMP to LIMIT at rest makes
// COMP the old processor and fades LIMIT in from weight 0.
void PluginCore::changeProcessor(int32_t processor)
{
    if (processor == m_uProcessor)
        return;
    // Example: a switch from COMP to LIMIT, then back to COMP at weight 0.3. LIMIT becomes the old
    // processor, and turnRound makes the weight 0.7 toward 1, the weight COMP already had, so the
    // mix does not jump.
    if (!newProcessor.atRest() && processor == oldProcessor)
    {
        // Back to the processor fading out: the fade turns round where it is.
        oldProcessor = m_uProcessor;
        newProcessor.turnRound();
        m_uProcessor = processor;
        pushEngineParameters();
        return;
    }
    // From the processor that weighs most now (the new one unless a fade has barely begun).
    if (newProcessor.atRest() || newProcessor.value() >= 0.5)
        oldProcessor = m_uProcessor;
    // Whichever processor the test above kept as old, the new one starts from weight 0. A third
    // processor at weight 0.6 makes the one fading in the old one; at weight 0.2 the old one
    // stays.
    m_uProcessor = processor;
    newProcessor.restart();
    pushEngineParameters();
}

bool PluginCore::postProcessBlock(BlockInfo&)
{
    // The block's deepest reduction; switched off or bypassed, the needle rests on the left.
    const bool out = (compressorOn.atRest() && !compressorOn.on()) || (bypass.atRest() && bypass.on());
    // Only a fade at rest counts, so the meter keeps reporting while the compressor or bypass is
    // still fading.
    m_dMeterComp = out ? 0.0f : meterValueForGainDb(engine->deepestGainDb);
    readMeterVariables();
    // Held at its deepest until the editor takes it.
    float held = meterHold.load(std::memory_order_relaxed);
    // Keeps the lowest reading since the editor last took one. The value is stored only if it is
    // below the held one, and a failed compare_exchange_weak reloads held and tries again.
    while (m_dMeterComp < held &&
           !meterHold.compare_exchange_weak(held, m_dMeterComp, std::memory_order_relaxed))
    {
    }
    return true;
}

double PluginCore::takeMeterValue(uint32_t controlID)
{
    if (controlID != controlID::m_dMeterComp)
        return PluginBase::takeMeterValue(controlID);
    // The exchange clears the hold, so each held reading is handed out once; if nothing was held,
    // the parameter's own value is returned.
    const float held = meterHold.exchange(kNoMeterReading, std::memory_order_relaxed);
    return held == kNoMeterReading ? getParameterValue(controlID) : held;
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

// compressorLoop changes only if the set has a loop and the platform supports it; a false return
// leaves the current loop in place.
bool PluginCore::useInstructionSet(InstructionSet set) noexcept
{
    const CompressorLoop loop = compressorLoopFor(set);
    if (!loop || !supportsInstructionSet(set))
        return false;
    compressorLoop = loop;
    return true;
}

// Stereo in to mono out, and any pairing not listed here, is refused.
bool PluginCore::processesPairing(ChannelPairing pairing) noexcept
{
    if (pairing.inputFormat == kChannelFormatMono)
        return pairing.outputFormat == kChannelFormatMono || pairing.outputFormat == kChannelFormatStereo;
    return pairing.inputFormat == kChannelFormatStereo && pairing.outputFormat == kChannelFormatStereo;
}

// The input frame holds the channels side by side: the right sample sits at inputFrame + 1, and a
// mono input feeds both the detector and the dry paths from one sample.
bool PluginCore::processFrame(FrameInfo& frame)
{
    if (!processesPairing(frame.channelPairing))
        return false;
    // One frame of the block, through the same stretches as a whole block.
    const bool stereoIn = frame.channelPairing.inputFormat == kChannelFormatStereo;
    Channels channels;
    channels.left = frame.inputFrame;
    channels.right = stereoIn ? frame.inputFrame + 1 : frame.inputFrame;
    // With one aux channel, or a mono main input, both aux pointers read the same channel.
    if (frame.numAuxInputChannels > 0)
    {
        channels.auxLeft = frame.auxInputFrame;
        channels.auxRight =
            stereoIn && frame.numAuxInputChannels == 2 ? frame.auxInputFrame + 1 : channels.auxLeft;
    }
    channels.dry[0] = frame.inputFrame;
    channels.dry[1] = stereoIn ? frame.inputFrame + 1 : frame.inputFrame;
    channels.output[0] = frame.outputFrame;
    if (frame.channelPairing.outputFormat == kChannelFormatStereo)
        channels.output[1] = frame.outputFrame + 1;
    // frameIndex is the position, so changes stamped at this frame apply before it is processed,
    // as they would in a whole block.
    processRange(channels, frame.frameIndex, 1);
    return true;
}

bool PluginCore::processFrames(BlockInfo& block)
{
    // Layouts that leave outputs silent or zero-filled go frame by frame.
    const ChannelPairing pairing = block.channelPairing;
    const bool twoOutputs = block.numOutputChannels == 2 && pairing.outputFormat == kChannelFormatStereo;
    // Returning false hands the block back for frame-by-frame processing. This happens when
    // frameByFrame is set, the pairing is refused, there are fewer inputs than the format needs,
    // the outputs are neither one channel nor a stereo pair, or there are aux outputs.
    if (frameByFrame || !processesPairing(pairing) ||
        block.numInputChannels < channelCountOfFormat(pairing.inputFormat) ||
        (block.numOutputChannels != 1 && !twoOutputs) || block.numAuxOutputChannels != 0)
        return false;

    const bool stereoIn = pairing.inputFormat == kChannelFormatStereo;
    Channels channels;
    channels.left = block.inputs[0];
    channels.right = stereoIn ? block.inputs[1] : block.inputs[0];
    if (block.numAuxInputChannels > 0)
    {
        channels.auxLeft = block.auxInputs[0];
        channels.auxRight =
            stereoIn && block.numAuxInputChannels == 2 ? block.auxInputs[1] : channels.auxLeft;
    }
    // Bypassed, each output passes its input; a mono input feeds both.
    channels.dry[0] = block.inputs[0];
    // numInputChannels is at least the format's count here, so the index stays within inputs; a
    // single input gives index 0.
    channels.dry[1] = block.inputs[std::min(1u, block.numInputChannels - 1)];
    channels.output[0] = block.outputs[0];
    // With one output, output[1] stays null, and the runs write only output[0].
    channels.output[1] = twoOutputs ? block.outputs[1] : nullptr;
    processRange(channels, 0, block.numFrames);
    return true;
}

// Walks the frames in stretches. At each stretch's start it applies every change due at or before
// that frame, then processes a stretch of constant steps, then advances the motions by its length.
// nextChange carries over between calls, so frame-by-frame calls resume where the last frame left
// off.
void PluginCore::processRange(const Channels& channels, uint32_t begin, uint32_t frames)
{
    uint32_t done = 0;
    while (done < frames)
    {
        const uint32_t position = begin + done;
        while (nextChange < changes.size() && changes[nextChange].position <= position)
            applyChange(changes[nextChange++]);
        // Most blocks have every setting at rest: one stretch up to the next change, nothing to advance.
        const bool moving = anySlewMoving() || anyFadeMoving() || !blendAmount.atRest();
        const uint32_t length = steadyFrames(position, frames - done, moving);
        // Each stretch gets its own copies of the pointers, moved done frames in; null channels,
        // such as an absent aux input or second output, stay null.
        Channels stretch = channels;
        for (const float** buffer : {&stretch.left, &stretch.right, &stretch.auxLeft, &stretch.auxRight,
                                     &stretch.dry[0], &stretch.dry[1]})
            if (*buffer)
                *buffer += done;
        for (float*& buffer : stretch.output)
            if (buffer)
                buffer += done;
        processStretch(stretch, length);
        // With every motion at rest there is nothing to advance, so a steady block skips this
        // bookkeeping.
        if (moving)
            advanceMotions(length);
        done += length;
    }
}

// Example: 512 frames left at position 0, the next change at frame 100, a threshold slew stretch
// of 40 and every other motion at rest give 40 frames. The next change lies after position,
// because processRange has already applied every change at or before it, so the subtraction does
// not wrap.
uint32_t PluginCore::steadyFrames(uint32_t position, uint32_t limit, bool moving) const noexcept
{
    uint32_t length = limit;
    if (nextChange < changes.size())
        length = std::min(length, changes[nextChange].position - position);
    if (!moving)
        return std::max(length, 1u);
    for (const Slew* slew : {&detectorGainDb, &thresholdDb, &inverseRatio, &outputGainDb, &kneeWidthDb,
                             &filterOctave, &filterQOctave, &blendAmount})
        length = std::min(length, slew->stretch());
    for (const Fade* fade :
         {&compressorOn, &filterOn, &sideChainSource, &rightChannel, &bypass, &newProcessor})
        length = std::min(length, fade->stretch());
    // The floor of one frame means each pass of processRange makes progress.
    return std::max(length, 1u);
}

// Only the five slews that feed the gain law and gains count here; the filter and blend slews are
// tracked separately.
bool PluginCore::anySlewMoving() const noexcept
{
    return !(detectorGainDb.atRest() && thresholdDb.atRest() && inverseRatio.atRest() &&
             outputGainDb.atRest() && kneeWidthDb.atRest());
}

// The filter slews count with the fades, so a moving filter sends processStretch down the
// transition path, the only one that receives the filter ramps.
bool PluginCore::anyFadeMoving() const noexcept
{
    return !(compressorOn.atRest() && filterOn.atRest() && sideChainSource.atRest() &&
             rightChannel.atRest() && bypass.atRest() && newProcessor.atRest() && filterOctave.atRest() &&
             filterQOctave.atRest());
}

void PluginCore::advanceMotions(uint32_t frames)
{
    // Taken before advancing, so the push below happens once, on the stretch that brings the last
    // engine slew to rest.
    const bool engineMoved = anySlewMoving();
    const bool filterMoved = !filterOctave.atRest() || !filterQOctave.atRest();
    for (Slew* slew : {&detectorGainDb, &thresholdDb, &inverseRatio, &outputGainDb, &kneeWidthDb,
                       &filterOctave, &filterQOctave, &blendAmount})
        slew->advance(frames);
    for (Fade* fade : {&compressorOn, &filterOn, &sideChainSource, &rightChannel, &bypass, &newProcessor})
        fade->advance(frames);
    // At rest, the DSP objects hold the members' values exactly, as a static setting has them.
    if (engineMoved && !anySlewMoving())
        pushEngineParameters();
    if (filterMoved && filterOctave.atRest() && filterQOctave.atRest())
        pushFilterParameters();
}

// Moving fades, or gains whose law would not move in straight lines over the stretch, need the
// transition run. Otherwise the stretch goes through the compressor loop, with gliding settings
// while any gain slew moves.
void PluginCore::processStretch(const Channels& channels, uint32_t frames)
{
    if (anyFadeMoving() || (anySlewMoving() && !glidesAsAWhole(frames)))
    {
        runTransitionStretch(channels, frames);
        return;
    }
    // The detector and the processed path take one channel, chosen by m_uInputChannel; the side
    // chain is used only when it is selected and an aux input is present.
    const bool right = m_uInputChannel == 1;
    const float* audio = right ? channels.right : channels.left;
    const float* key =
        m_uSCInternal == 1 && channels.auxLeft ? (right ? channels.auxRight : channels.auxLeft) : nullptr;
    // No fade moves on this path, so bypass is exactly 0 or 1.
    if (bypass.value() == 0.0)
    {
        // With the compressor off, runSteadyOrGliding copies the input, so the blend plays no
        // part.
        if (blendsFully() || m_uCompOFFON != 1)
            runSteadyOrGliding(audio, key, channels.output[0], channels.output[1], frames);
        else
            runBlended(audio, key, channels.output[0], channels.output[1], frames);
        return;
    }
    // Bypassed: the detector keeps following the signal, and the outputs pass the input.
    if (m_uCompOFFON == 1)
    {
        // The detector runs in chunks the size of the scratch buffer and its output is thrown
        // away, so its state follows the signal up to the moment bypass ends.
        for (uint32_t done = 0; done < frames; done += static_cast<uint32_t>(discarded.size()))
        {
            const uint32_t length = std::min(frames - done, static_cast<uint32_t>(discarded.size()));
            runSteadyOrGliding(audio + done, key ? key + done : nullptr, discarded.data(), nullptr, length);
        }
    }
    // memmove allows output and dry to overlap, and equal pointers skip the copy.
    for (uint32_t c = 0; c < 2; ++c)
        if (channels.output[c] && channels.output[c] != channels.dry[c])
            std::memmove(channels.output[c], channels.dry[c], frames * sizeof(float));
}

// Example: with b 0.75, dry 0.4 and processed 0.2, the output is 0.4·0.25 + 0.2·0.75 = 0.25. blend
// advances before each frame, so frame i uses value() + (i+1)·step(), the Slew's value after that
// frame. Both outputs get the same mono sample.
void PluginCore::runBlended(const float* audio, const float* sideChain, float* output, float* secondOutput,
                            uint32_t frames)
{
    // Output = dry · (1 − b) + processed · b; the dry sample is read before its frame's output is written,
    // so the buffers may be shared.
    double blend = blendAmount.value();
    const double step = blendAmount.step();
    const auto chunk = static_cast<uint32_t>(discarded.size());
    for (uint32_t done = 0; done < frames; done += chunk)
    {
        const uint32_t length = std::min(frames - done, chunk);
        // The processed signal goes to the scratch buffer one chunk at a time, so the dry input is
        // still intact when it is mixed in.
        runSteadyOrGliding(audio + done, sideChain ? sideChain + done : nullptr, discarded.data(), nullptr,
                           length);
        for (uint32_t i = 0; i < length; ++i)
        {
            blend += step;
            const double dry = audio[done + i];
            const auto sample = static_cast<float>(dry * (1.0 - blend) + discarded[i] * blend);
            output[done + i] = sample;
            if (secondOutput)
                secondOutput[done + i] = sample;
        }
    }
}

// With the compressor off, the input is copied to each output, and memmove allows in-place
// buffers. With it on, the chosen loop runs with the side-chain filter only when the filter is
// switched on.
void PluginCore::runSteadyOrGliding(const float* audio, const float* sideChain, float* output,
                                    float* secondOutput, uint32_t frames)
{
    if (m_uCompOFFON != 1)
    {
        for (float* out : {output, secondOutput})
            if (out && out != audio)
                std::memmove(out, audio, frames * sizeof(float));
        return;
    }
    CompressorRun run;
    run.audio = audio;
    run.sideChain = sideChain;
    run.output = output;
    run.secondOutput = secondOutput;
    run.frames = frames;
    GlidingSettings moving;
    if (anySlewMoving())
    {
        moving = glidingSettings(frames);
        // run.gliding points at a local that lives until compressorLoop returns.
        run.gliding = &moving;
    }
    compressorLoop(run, m_uSCFilterOffOn == 1 ? scFilter.get() : nullptr, *engine);
}

bool PluginCore::glidesAsAWhole(uint32_t frames) const noexcept
{
    // The gain law's fields move in straight lines unless the knee's width moves or its top crosses 0 dBFS.
    const double halfKnee = 0.5 * m_dKneeWidth;
    const double firstTop = thresholdDb.value() + thresholdDb.step() + halfKnee;
    const double lastTop = thresholdDb.value() + thresholdDb.step() * frames + halfKnee;
    // A moving knee width changes the law's shape, and so does a knee top that crosses 0 dBFS;
    // either sends the stretch to the transition run. Example: threshold −10 dB stepping +0.01 dB
    // over 512 frames with a 6 dB knee gives tops of −6.99 and −1.88, on the same side. Starting
    // from −4 dB, the last top is 4.12 and the stretch does not glide.
    return kneeWidthDb.atRest() && (firstTop <= 0.0) == (lastTop <= 0.0);
}

// Each gain becomes a starting factor and a per-frame multiplier, because a dB value that moves
// linearly is, as a factor, multiplied by the same amount every frame.
GlidingSettings PluginCore::glidingSettings(uint32_t frames) const noexcept
{
    constexpr double k = DynamicsEngine::kNepersPerDb;
    GlidingSettings moving;
    moving.detectorGain = std::exp(detectorGainDb.value() * k);
    moving.detectorGainFactor = std::exp(detectorGainDb.step() * k);
    moving.outputGain = std::exp(outputGainDb.value() * k);
    moving.outputGainFactor = std::exp(outputGainDb.step() * k);
    // The law at the run's first and last frames; in between every field moves in a straight line.
    const auto lawAt = [&](double n)
    {
        return GainLaw::of(thresholdDb.value() + n * thresholdDb.step(),
                           inverseRatio.value() + n * inverseRatio.step(), m_dKneeWidth, m_uProcessor);
    };
    // first is the law after one frame and last the law after all frames; the loop interpolates
    // the fields in between.
    const GainLaw first = lawAt(1.0);
    const GainLaw last = lawAt(frames);
    const double spans = frames > 1 ? static_cast<double>(frames - 1) : 1.0;
    moving.law = first;
    for (double GainLaw::*field : {&GainLaw::thresholdDb, &GainLaw::fullSlope, &GainLaw::kneeStart,
                                   &GainLaw::kneeTop, &GainLaw::kneeZeroDb})
    {
        moving.lawStep.*field = (last.*field - first.*field) / spans;
        // law starts one lawStep before first, just as the gains start at value() before any step.
        // With frames 1, spans is 1 and lawStep is 0.
        moving.law.*field -= moving.lawStep.*field;
    }
    // The quiet level moves with the threshold in a way whose lowest point over the run lies at one of its
    // ends: a level below both is quiet at every frame.
    moving.quietLevel = std::min(DynamicsEngine::quietLevelOf(first, m_uProcessor),
                                 DynamicsEngine::quietLevelOf(last, m_uProcessor));
    return moving;
}

// Hands every motion to runTransition as a ramp of its current value and per-frame step. A motion
// at rest has step 0, so its ramp holds still.
void PluginCore::runTransitionStretch(const Channels& channels, uint32_t frames)
{
    const auto ramp = [](const auto& motion) { return Ramp{motion.value(), motion.step()}; };
    TransitionRun run;
    run.left = channels.left;
    run.right = channels.right;
    run.auxLeft = channels.auxLeft;
    run.auxRight = channels.auxRight;
    run.dry[0] = channels.dry[0];
    run.dry[1] = channels.dry[1];
    run.output[0] = channels.output[0];
    run.output[1] = channels.output[1];
    run.frames = frames;
    run.sampleRateHz = sampleRate;
    run.rightChannel = ramp(rightChannel);
    run.sideChain = ramp(sideChainSource);
    run.filterOn = ramp(filterOn);
    run.compressorOn = ramp(compressorOn);
    run.newProcessor = ramp(newProcessor);
    run.bypass = ramp(bypass);
    // newProcessor's weight fades between oldProcessor and processor.
    run.oldProcessor = oldProcessor;
    run.processor = m_uProcessor;
    run.detectorGainDb = ramp(detectorGainDb);
    run.thresholdDb = ramp(thresholdDb);
    run.inverseRatio = ramp(inverseRatio);
    run.kneeWidthDb = ramp(kneeWidthDb);
    run.outputGainDb = ramp(outputGainDb);
    run.filterOctave = ramp(filterOctave);
    run.filterQOctave = ramp(filterQOctave);
    // Tells runTransition whether the filter coefficients must follow the octave ramps during this
    // run.
    run.filterMoves = !filterOctave.atRest() || !filterQOctave.atRest();
    run.blend = ramp(blendAmount);
    runTransition(run, *scFilter, *engine);
}
