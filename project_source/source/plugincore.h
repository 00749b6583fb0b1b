// The compressor kernel: its descriptor and parameter table, and the processing of one channel (the one
// chosen by "Input Channel", written to every output) through the side-chain filter and the dynamics engine,
// with the gain-reduction meter value. Every change lands at its frame and moves there without a step: the
// gain law's settings and the gains slew, switches and Bypass crossfade.
#pragma once

#include "compressorloop.h"
#include "controlids.h"
#include "dynamicsengine.h"
#include "glide.h"
#include "pluginbase.h"
#include "sidechainfilter.h"
#include "transitionloop.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class PluginCore final : public PluginBase
{
public:
    PluginCore();

    bool processFrame(FrameInfo& frame) override;
    bool updateParameter(uint32_t controlID, double actual, UpdateInfo& info) override;
    bool updateParameterNormalized(uint32_t controlID, double normalized, UpdateInfo& info) override;
    bool postUpdateParameter(uint32_t controlID, double value, UpdateInfo& info) override;
    bool preProcessBlock(BlockInfo& block) override;
    bool postProcessBlock(BlockInfo& block) override;
    bool reset(ResetSettings& settings) override;
    bool initialize(InitializeInfo& info) override;
    bool onGuiParameterChange(uint32_t controlID, double actual) override;
    bool handleMessage(KernelMessage& message) override;
    bool handleMidiEvent(MidiEventInfo& event) override;
    // The gain-reduction meter's deepest value since the last call (the last block's when no block ran).
    double takeMeterValue(uint32_t controlID) override;
    // The editor's size and its page.
    bool isEditorSetting(uint32_t controlID) const noexcept override
    {
        return controlID == controlID::m_uVIEW || PluginBase::isEditorSetting(controlID);
    }

    // Test hooks for the ways through a block: the loop built for another instruction set (false, and no
    // change, when this CPU lacks it), or processFrame frame by frame.
    bool useInstructionSet(InstructionSet set) noexcept;
    void runFrameByFrame(bool on) noexcept { frameByFrame = on; }

    const DynamicsEngine& getEngine() const noexcept { return *engine; }
    const SideChainFilter& getSideChainFilter() const noexcept { return *scFilter; }

    // The meter value for a gain change in dB: 0.84 at 0 dB, falling 0.05 per dB of reduction.
    static constexpr float meterValueForGainDb(double gainDb) noexcept
    {
        return static_cast<float>(0.84 + 0.05 * gainDb);
    }

    // How fast changes move. The gain law's settings and the gains slew at 2 dB per millisecond: a knob
    // turned by 6 dB lands in 3 ms, and even a jump across a whole range moves the gain by under 0.05 dB
    // from one frame to the next at 44.1 kHz, well below a step the ear hears as a click. The ratio slews
    // through 1/ratio (the gain law's slope) at 0.1 per millisecond, the filter by an octave of centre or Q
    // per millisecond; a switch or Bypass crossfades over 10 ms.
    static constexpr double kDbPerMs = 2.0;
    static constexpr double kInverseRatioPerMs = 0.1;
    static constexpr double kOctavesPerMs = 1.0;
    static constexpr double kFadeMs = 10.0;
    // Blend moves at most 10 % per millisecond: across its range in 10 ms, as a switch crossfades.
    static constexpr double kBlendPerMs = 0.1;
    // The ids of the settings the DSP reads lie below this.
    static constexpr uint32_t kMovingIdLimit = 18;
    // The most automation points one block carries; more are left to the host to thin out.
    static constexpr uint32_t kMaxBlockPoints = 4096;

protected:
    bool processFrames(BlockInfo& block) override;

private:
    // The pairings processed; any other leaves the outputs silent.
    static bool processesPairing(ChannelPairing pairing) noexcept;

    // The parameters' rows: registration, the member bound to each and how a change of it moves.
    struct ParameterTable;

    // A change due at a frame of the block: a value for a setting, reached over `samples` frames where the
    // setting slews (1: a jump).
    struct Change
    {
        uint32_t position;
        uint32_t order; // keeps changes at one frame in the order they were made
        uint32_t id;
        float value;
        uint32_t samples;
    };

    // The buffers of a stretch of frames, with the routing the loops need.
    struct Channels
    {
        const float* left = nullptr;
        const float* right = nullptr; // the input's right channel; left for a mono input
        const float* auxLeft = nullptr;
        const float* auxRight = nullptr; // pairs with a stereo input's right channel
        const float* dry[2] = {};        // what each output passes when bypassed
        float* output[2] = {};           // [1] null for a single output
    };

    bool initPluginParameters();
    void initPluginPresets();
    void pushEngineParameters();
    void pushFilterParameters();
    // Writes every bound member and pushes them all, and every setting comes to rest at its value.
    void pushEverySetting();
    void settleMotions(bool bypassedNow);

    // This block's changes from its points and from what changed between blocks, in order of their frames.
    void collectChanges(const BlockInfo& block);
    void addChange(uint32_t position, uint32_t id, double value, uint32_t samples);
    void applyChange(const Change& change);
    void changeProcessor(int32_t processor);
    // Processes frames [begin, begin + frames) of the block, whose buffers `channels` start at `begin`.
    void processRange(const Channels& channels, uint32_t begin, uint32_t frames);
    // How many frames from `position` nothing changes but by constant steps (`moving`: some setting moves).
    uint32_t steadyFrames(uint32_t position, uint32_t limit, bool moving) const noexcept;
    void processStretch(const Channels& channels, uint32_t frames);
    void runSteadyOrGliding(const float* audio, const float* sideChain, float* output, float* secondOutput,
                            uint32_t frames);
    void runTransitionStretch(const Channels& channels, uint32_t frames);
    // The processed signal into a scratch buffer, then blended with the dry one into the outputs.
    void runBlended(const float* audio, const float* sideChain, float* output, float* secondOutput,
                    uint32_t frames);
    bool blendsFully() const noexcept { return blendAmount.atRest() && blendAmount.value() == 1.0; }
    void advanceMotions(uint32_t frames);
    bool anySlewMoving() const noexcept;
    bool anyFadeMoving() const noexcept;
    // Whether the fast loop's straight-line law holds over the stretch: else the transition loop runs it.
    bool glidesAsAWhole(uint32_t frames) const noexcept;
    GlidingSettings glidingSettings(uint32_t frames) const noexcept;

    int32_t intSampleRate = 44100;
    std::unique_ptr<SideChainFilter> scFilter;
    std::unique_ptr<DynamicsEngine> engine;
    CompressorLoop compressorLoop = compressorLoopFor(bestInstructionSet());
    bool frameByFrame = false;

    // How each setting moves toward its member's value.
    Slew detectorGainDb;
    Slew thresholdDb;
    Slew inverseRatio;
    Slew outputGainDb;
    Slew kneeWidthDb;
    Slew filterOctave;
    Slew filterQOctave;
    Slew blendAmount; // 0..1: the processed signal's share of the output
    Fade compressorOn;
    Fade filterOn;
    Fade sideChainSource;
    Fade rightChannel;
    Fade bypass;
    Fade newProcessor; // toward m_uProcessor from oldProcessor
    int32_t oldProcessor = 0;

    // By id, the parameters of the settings the DSP reads.
    std::array<const PluginParameter*, kMovingIdLimit> movingParameters{};
    std::vector<Change> changes; // reserved at construction; never grows on the audio thread
    uint32_t nextChange = 0;
    // The lowest meter value of the blocks since the editor last took it; kNoMeterReading when none ran.
    static constexpr float kNoMeterReading = 2.0f;
    std::atomic<float> meterHold{kNoMeterReading};
    // Processed frames while Bypass passes the input: the detector keeps following the signal.
    std::array<float, 1024> discarded{};

    // Members bound to the parameters: the values each setting moves toward, written as changes apply.
    double m_dInputGain_dB = 0.0;
    double m_dThreshold = 0.0;
    double m_dAttack_mSec = 0.0;
    double m_dRelease_mSec = 0.0;
    double m_dRatio = 0.0;
    double m_dOutputGain_dB = 0.0;
    double m_dKneeWidth = 0.0;
    double m_dCriticalFreq_Hz = 0.0;
    double m_dQ = 0.0;
    double m_dBlend = 100.0;
    int32_t m_uProcessor = 0;
    int32_t m_uTimeConstant = 0;
    int32_t m_uCompOFFON = 0;
    int32_t m_uSCFilterOffOn = 0;
    int32_t m_uSCInternal = 0;
    int32_t m_uInputChannel = 0;
    int32_t m_uVIEW = 0;
    float m_dMeterComp = 0.0f;
};
