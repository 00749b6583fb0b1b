// The compressor kernel: its descriptor and parameter table, and per-frame processing of one channel
// (the one chosen by "Input Channel", written to every output) through the side-chain filter and the
// dynamics engine, with the gain-reduction meter value.
#pragma once

#include "compressorloop.h"
#include "controlids.h"
#include "dynamicsengine.h"
#include "pluginbase.h"
#include "sidechainfilter.h"

#include <array>
#include <cstdint>
#include <memory>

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

    // Test hooks for the ways through a block that needs nothing between frames: the loop built for another
    // instruction set (false, and no change, when this CPU lacks it), or processFrame frame by frame.
    bool useInstructionSet(InstructionSet set) noexcept;
    void runFrameByFrame(bool on) noexcept { frameByFrame = on; }

    const DynamicsEngine& getEngine() const noexcept { return *engine; }
    const SideChainFilter& getSideChainFilter() const noexcept { return *scFilter; }

    // The meter value for a gain change in dB: 0.84 at 0 dB, falling 0.05 per dB of reduction.
    static constexpr float meterValueForGainDb(double gainDb) noexcept
    {
        return static_cast<float>(0.84 + 0.05 * gainDb);
    }

    // Only a parameter whose id lies below this may feed a DSP object (the engine or the side-chain filter):
    // what was last pushed is kept by id.
    static constexpr uint32_t kFedIdLimit = 12;

protected:
    bool processFrames(BlockInfo& block) override;

private:
    // The pairings processed; any other leaves the outputs silent.
    static bool processesPairing(ChannelPairing pairing) noexcept;
    // The input channel processed, and the side-chain channel the detector hears (-1: the input itself).
    uint32_t audioChannel(ChannelPairing pairing) const noexcept;
    int32_t sideChainChannel(ChannelPairing pairing, uint32_t numAuxInputs) const noexcept;

    // The parameters' rows: registration, the member bound to each and the DSP object that member feeds.
    struct ParameterTable;

    bool initPluginParameters();
    void initPluginPresets();
    void pushEngineParameters();
    void pushFilterParameters();
    // Writes every bound member and pushes them all: the members, the DSP objects and lastPushed agree.
    void pushEverySetting();

    int32_t intSampleRate = 44100;
    std::unique_ptr<SideChainFilter> scFilter;
    std::unique_ptr<DynamicsEngine> engine;
    int32_t syncInterval = 4;
    int32_t blockCounter = 0;
    bool midiEventsPending = false;
    CompressorLoop compressorLoop = compressorLoopFor(bestInstructionSet());
    bool frameByFrame = false;

    // By id: the value last pushed to a DSP object, for the ids whose members feed one.
    std::array<double, kFedIdLimit> lastPushed{};

    // Members bound to the parameters; written by the block sync on the audio thread.
    double m_dInputGain_dB = 0.0;
    double m_dThreshold = 0.0;
    double m_dAttack_mSec = 0.0;
    double m_dRelease_mSec = 0.0;
    double m_dRatio = 0.0;
    double m_dOutputGain_dB = 0.0;
    double m_dKneeWidth = 0.0;
    double m_dCriticalFreq_Hz = 0.0;
    double m_dQ = 0.0;
    int32_t m_uProcessor = 0;
    int32_t m_uTimeConstant = 0;
    int32_t m_uCompOFFON = 0;
    int32_t m_uSCFilterOffOn = 0;
    int32_t m_uSCInternal = 0;
    int32_t m_uInputChannel = 0;
    int32_t m_uVIEW = 0;
    float m_dMeterComp = 0.0f;
};
