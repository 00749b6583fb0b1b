// Records, enumerations and constants at the kernel boundary. The kernel knows nothing of any plug-in
// format or GUI toolkit: the shell fills these plain records and hands them to the kernel.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// What a parameter's value is. Float and Double are the smoothable kinds.
enum class ValueKind : int32_t
{
    Float = 0,
    Double = 1,
    Int = 2,
    StringList = 3, // an index into a list of strings
    Meter = 4,      // an outbound value produced by the kernel
    Unbound = 5,    // a control without a kernel variable
};

// How a normalised 0..1 value maps onto a parameter's range.
enum class Taper : int32_t
{
    Linear = 0,
    Log = 1,
    AntiLog = 2,
    VoltOctave = 3,
};

// The kind of outside variable a parameter writes.
enum class BindingKind : int32_t
{
    Float = 0,  // 32-bit float
    Double = 1, // 64-bit float
    Int = 2,    // signed 32-bit
};

// Parameter smoothing: a ramp of fixed step, or a one-pole low-pass.
enum class SmoothingKind : int32_t
{
    Linear = 0,
    Exponential = 1,
};

// Numbered channel layouts; channelCountOfFormat gives the channel count of each.
enum ChannelFormat : int32_t
{
    kChannelFormatNone = 0,
    kChannelFormatMono = 1,
    kChannelFormatStereo = 2,
    kChannelFormatLast = 26,
};

// Channel count of a ChannelFormat value; 0 for an unlisted format.
constexpr uint32_t channelCountOfFormat(int32_t format) noexcept
{
    constexpr uint32_t counts[] = {0, 1, 2, 3,  4,  4,  5,  6, 6,  7,  7,  7,  8, 8,
                                   8, 9, 9, 10, 10, 11, 12, 0, 12, 13, 13, 14, 24};
    if (format < 0 || format > kChannelFormatLast)
        return 0;
    return counts[format];
}

// A normalised value kept inside 0..1; NaN becomes 0.
constexpr double clampUnitInterval(double value) noexcept
{
    return value > 1.0 ? 1.0 : (value >= 0.0 ? value : 0.0);
}

// The log and anti-log tapers rest on this coefficient; its reciprocal 2.4 is used for the inverse.
inline constexpr double kTaperCoefficient = 5.0 / 12.0;
// 10^(-1/k): the normalised value where the log curve reaches zero.
inline constexpr double kTaperZero = 0.003981071705534973;
// The derived constants pin the ends of the host-side curves to exactly 0 and 1.
inline const double kTaperAntiZero = 1.0 / (1.0 - kTaperZero);
inline const double kTaperLogOffset = kTaperCoefficient * std::log10(1.0 + kTaperZero);
inline const double kTaperAntiLogScale = 1.0 / (kTaperLogOffset - kTaperCoefficient * std::log10(kTaperZero));
inline const double kTaperUnity = 1.0 / (1.0 + kTaperLogOffset);

struct ResetSettings
{
    double sampleRate = 44100.0;
    uint32_t bitDepth = 16; // the host's sample size in bits (32 or 64); stored, not otherwise used
    bool bypassed = false;  // the host's Bypass at activation
};

struct InitializeInfo
{
    void* context = nullptr; // opaque; kept by the base class
};

// One supported combination of main (or auxiliary) channel layouts.
struct ChannelPairing
{
    int32_t inputFormat = kChannelFormatStereo;
    int32_t outputFormat = kChannelFormatStereo;

    friend bool operator==(const ChannelPairing&, const ChannelPairing&) = default;
};

// Host transport for the current block; advanced per frame by the block loop.
struct HostTimeInfo
{
    int64_t samplePosition = 0; // negative in a host's pre-roll
    double timeSeconds = 0.0;
    double tempoBPM = 0.0;
    float timeSigNumerator = 0.0f;
    uint32_t timeSigDenominator = 0;
};

// What the kernel may ask of the block's MIDI events.
class IMidiEventQueue
{
public:
    virtual int32_t eventCount() = 0;
    // Hands the kernel every event at this sample offset; true when at least one was handed over.
    virtual bool dispatchEventsAt(uint32_t sampleOffset) = 0;

protected:
    ~IMidiEventQueue() = default;
};

// What the kernel may ask of a host parameter queue during a block.
class IParameterUpdateQueue
{
public:
    virtual uint32_t parameterId() = 0;
    // Moves the cursor to the offset and evaluates there; true (and a value) only for a new value.
    virtual bool valueAtSample(int32_t sampleOffset, double previousValue, double& value) = 0;
    // Evaluates at the cursor, then advances it by one; true (and a value) only for a new value.
    virtual bool nextValue(double& value) = 0;
    virtual ~IParameterUpdateQueue() = default;
};

// A point of a parameter's automation curve within a block: the curve reaches `value` (plain) at the frame
// `sampleOffset`, in a straight line from the parameter's previous point (for a list, the entry changes
// there).
struct ParameterPoint
{
    uint32_t controlID = 0;
    uint32_t sampleOffset = 0;
    double value = 0.0;
};

struct BlockInfo
{
    float** inputs = nullptr;
    float** outputs = nullptr;
    float** auxInputs = nullptr;
    float** auxOutputs = nullptr;
    uint32_t numInputChannels = 0;
    uint32_t numOutputChannels = 0;
    uint32_t numAuxInputChannels = 0;
    uint32_t numAuxOutputChannels = 0;
    uint32_t numFrames = 0;
    ChannelPairing channelPairing;
    ChannelPairing auxChannelPairing;
    HostTimeInfo* hostTime = nullptr;
    IMidiEventQueue* midiQueue = nullptr;
    // The block's automation, each parameter's points together and in the order of their offsets; the
    // parameters' values already hold their last points. Changes made between blocks have no points.
    const ParameterPoint* points = nullptr;
    uint32_t numPoints = 0;
    // The host's Bypass once the block's points have applied; points with the id HOST_BYPASS say where it
    // changes within the block.
    bool bypassed = false;
};

struct FrameInfo
{
    float* inputFrame = nullptr;
    float* outputFrame = nullptr;
    float* auxInputFrame = nullptr;
    float* auxOutputFrame = nullptr;
    uint32_t numInputChannels = 0;
    uint32_t numOutputChannels = 0;
    uint32_t numAuxInputChannels = 0;
    uint32_t numAuxOutputChannels = 0;
    ChannelPairing channelPairing;
    ChannelPairing auxChannelPairing;
    uint32_t frameIndex = 0;
    HostTimeInfo* hostTime = nullptr;
    IMidiEventQueue* midiQueue = nullptr;
};

// Accompanies every parameter update and says where it came from.
struct UpdateInfo
{
    bool fromSmoothing = false;
    bool fromSampleAccurateQueue = false;
    bool spareFlag = false;
    bool boundVariableWritten = false;
    bool fromBlockSync = false;
    bool applyTaper = true;
};

// Notification codes the GUI connector sends to the kernel.
enum KernelMessageCode : uint32_t
{
    kGuiDidOpen = 0,
    kGuiWillClose = 1,
    kGuiTimerPing = 2,
    kGuiRegisterCustomView = 3,
    kGuiUnregisterCustomView = 4,
    kGuiRegisterSubController = 5,
    kGuiUnregisterSubController = 6,
};

struct KernelMessage
{
    uint32_t code = kGuiDidOpen;
    void* data = nullptr;  // for codes 3 to 6 the handle of the custom view or sub-controller
    void* reply = nullptr; // null on entry
    std::string text;      // the custom view's or sub-controller's name for codes 3 and 5
    std::string replyText; // empty on entry
};

struct MidiEventInfo
{
    uint32_t status = 0; // 0x90 note on, 0x80 note off, 0xA0 polyphonic pressure
    uint32_t channel = 0;
    uint32_t data1 = 0; // note number
    uint32_t data2 = 0; // velocity or pressure, 0..127
    uint32_t sampleOffset = 0;
};

// One parameter change the kernel asks the host to apply.
struct HostParameterUpdate
{
    uint32_t controlID = 0;
    double actualValue = 0.0;
};

enum HostMessageCode : uint32_t
{
    kHostGuiParameterUpdate = 0,
};

struct HostMessage
{
    uint32_t code = kHostGuiParameterUpdate;
    std::vector<HostParameterUpdate> parameterUpdates; // for kHostGuiParameterUpdate
};

// The kernel's way to the host.
class IPluginHostConnector
{
public:
    // UI thread only: it leads into the controller and the editor.
    virtual void postHostMessage(const HostMessage& message) = 0;

protected:
    ~IPluginHostConnector() = default;
};

// An auxiliary attribute of a parameter.
struct ParamAttribute
{
    uint64_t value = 0; // an unsigned 32-bit number in the low half, zero above
    uint32_t attributeID = 0;
};

struct PresetEntry
{
    uint32_t controlID = 0;
    double value = 0.0; // actual value
};

struct PresetInfo
{
    PresetInfo(uint32_t index, std::string name) : presetIndex(index), presetName(std::move(name)) {}

    uint32_t presetIndex = 0;
    std::string presetName;
    std::vector<PresetEntry> presetParameters;
};

// The kernel's description of itself, filled by the concrete kernel's constructor.
struct PluginDescriptor
{
    std::string pluginName = "Long Plugin Name";
    std::string shortName = "ShortPIName";
    std::string vendorName = "Plugin Developer";
    uint32_t pluginKind = 0;
    bool hasSidechain = false;   // the shell adds an auxiliary input bus
    bool processesFrames = true; // when false processBlock does nothing
    uint32_t latencySamples = 0;
    double tailTimeMs = 0.0;
    bool infiniteTail = false;
    std::vector<ChannelPairing> ioCombinations;    // allowed main bus arrangements
    std::vector<ChannelPairing> auxIOCombinations; // allowed side-chain arrangements
    uint32_t aaxVendorCode = 0;
    uint32_t aaxProductCode = 0;
    std::string aaxEffectID;
    std::string aaxBundleID;
    uint32_t aaxCategory = 8192;
    uint32_t aaxPluginCode = 0;
    std::string vst3ComponentID;
    bool sampleAccurateAutomation = false; // read host parameter queues per frame
    uint32_t sampleAccurateGranularity = 1;
    std::string vst3BundleID;
    std::string auBundleID;
    std::string auBundleName;
};
