// The abstract kernel every effect derives from: descriptor, parameter registry, presets, and the loop
// that turns a block of audio into frames. Host-neutral; the shell calls it.
#pragma once

#include "pluginparameter.h"
#include "pluginstructures.h"
#include "reservedtags.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Threads. Two threads call a kernel: the audio thread, which processes, and the UI thread (the host's main
// thread), which sets it up, sets parameters and runs the editor; the host never runs set-up and processing
// at once. Each method below says which calls it. What the audio thread calls never allocates, locks, logs or
// waits, and reaches the UI thread only through atomics (parameter values, the meters).
class PluginBase
{
public:
    static constexpr uint32_t kMaxFrameChannels = 128;

    PluginBase() = default;
    PluginBase(const PluginBase&) = delete;
    PluginBase& operator=(const PluginBase&) = delete;
    virtual ~PluginBase() = default;

    // Audio thread: a frame, when a block runs frame by frame.
    virtual bool processFrame(FrameInfo& frame) = 0;
    // UI thread: a value set from outside the audio path (the editor, the host's controller).
    virtual bool updateParameter(uint32_t controlID, double actual, UpdateInfo& info) = 0;
    virtual bool updateParameterNormalized(uint32_t controlID, double normalized, UpdateInfo& info) = 0;
    // The thread of the call that changed the value: the audio thread from smoothing and the block sync.
    virtual bool postUpdateParameter(uint32_t controlID, double value, UpdateInfo& info) = 0;
    // Audio thread: before and after a block's frames.
    virtual bool preProcessBlock(BlockInfo& block) = 0;
    virtual bool postProcessBlock(BlockInfo& block) = 0;
    // UI thread, while no block runs: activation and a new set-up. Recomputes every parameter's smoothing
    // coefficients for the new sample rate.
    virtual bool reset(ResetSettings& settings);
    // UI thread: once, before anything else.
    virtual bool initialize(InitializeInfo& info);
    // Audio thread. Splits the block into frames; the caller guarantees at most kMaxFrameChannels per bus and
    // a valid hostTime.
    virtual bool processBlock(BlockInfo& block);
    // UI thread: from the editor.
    virtual bool onGuiParameterChange(uint32_t controlID, double actual);
    virtual bool handleMessage(KernelMessage& message);
    // Audio thread: a MIDI event at its frame.
    virtual bool handleMidiEvent(MidiEventInfo& event);
    // UI thread, while the audio thread runs: a meter's value for the editor's next reading. By default the
    // value of the last block.
    virtual double takeMeterValue(uint32_t controlID);
    // Any thread: whether a parameter is the editor's own (its size, its page) rather than part of the sound.
    // A preset leaves such a parameter where the user put it.
    virtual bool isEditorSetting(uint32_t controlID) const noexcept { return controlID == SCALE_GUI_SIZE; }

    // Registry.
    uint32_t addParameter(std::unique_ptr<PluginParameter> parameter, double registrationSampleRate);
    void finishParameters();
    PluginParameter* findParameter(uint32_t controlID) const;
    uint32_t getNumParameters() const { return static_cast<uint32_t>(parameterList.size()); }
    PluginParameter* getParameterByIndex(uint32_t index) const;
    PluginParameter* findNextParameterOfKind(uint32_t& position, ValueKind kind) const;
    double getParameterValue(uint32_t controlID) const;
    float getParameterValueFloat(uint32_t controlID) const;
    int32_t getParameterValueInt(uint32_t controlID) const;
    uint32_t getParameterValueUInt(uint32_t controlID) const;
    void setParameterValue(uint32_t controlID, double actual);
    double setParameterValueNormalized(uint32_t controlID, double normalized, bool applyTaper);
    void setParameterAttribute(uint32_t controlID, const ParamAttribute& attribute);
    bool writeBoundVariable(uint32_t controlID);
    bool parameterTextEquals(uint32_t controlID, const std::string& text) const;
    std::vector<std::unique_ptr<PluginParameter>> copyParameters(bool disableSmoothing) const;
    // A list of the presets' names under PRESET_LIST, the tag of the host's program change, for a preset menu
    // in the editor; null without presets.
    std::unique_ptr<PluginParameter> makePresetList() const;
    bool hasSummaryMeters() const;
    double getSummaryMeterValue() const;

    // Channel combinations.
    void addIOCombination(ChannelPairing pairing);
    void addAuxIOCombination(ChannelPairing pairing);
    bool supportsInputFormat(int32_t format) const;
    bool supportsOutputFormat(int32_t format) const;
    uint32_t getInputChannelCount(uint32_t index) const;
    uint32_t getOutputChannelCount(uint32_t index) const;
    static uint32_t getChannelCount(int32_t format) { return channelCountOfFormat(format); }

    // Presets. addPreset takes ownership of a preset made with new.
    uint32_t addPreset(PresetInfo* preset);
    bool initPresetParameters(std::vector<PresetEntry>& list) const;
    static bool setPresetParameter(std::vector<PresetEntry>& list, uint32_t controlID, double value);
    uint32_t getPresetCount() const { return static_cast<uint32_t>(presets.size()); }
    PresetInfo* getPreset(uint32_t index) const;
    std::string getPresetName(uint32_t index) const;
    void removePreset(uint32_t index);
    void clearPresets();

    const PluginDescriptor& getDescriptor() const { return descriptor; }
    double getSampleRate() const { return sampleRate; }
    uint32_t getBitDepth() const { return bitDepth; }
    // UI thread. The connector leads into the controller and the editor: a kernel calls it from the UI thread
    // only (handleMessage, onGuiParameterChange), never from the audio thread.
    void setHostConnector(IPluginHostConnector* connector) { hostConnector = connector; }

protected:
    // Per-frame smoothing and sample-accurate queue reads; called at the start of processFrame. Whether any
    // parameter smooths is looked up when the parameters are finished and at every reset, so that most
    // kernels pay one test per frame here.
    void smoothParameters()
    {
        if (descriptor.sampleAccurateAutomation || smoothingInUse)
            runSmoothingStep();
    }
    // Runs all of the block's frames in one go, with the outputs and state that processFrame would leave
    // frame by frame, or returns false to have them run one by one. Asked after preProcessBlock, only when
    // nothing happens between frames at the base's level (no smoothing, no sample-accurate queue); the base
    // moves the host time afterwards.
    virtual bool processFrames(BlockInfo& block);
    // Writes every bound variable and posts each bound parameter; called from preProcessBlock.
    void syncBoundVariables();
    // Reads the meters' bound variables back into their parameters; called from postProcessBlock.
    bool readMeterVariables();

    PluginDescriptor descriptor;
    double sampleRate = 44100.0;
    uint32_t bitDepth = 16;
    void* initContext = nullptr;
    std::array<float, kMaxFrameChannels> inputFrame{};
    std::array<float, kMaxFrameChannels> outputFrame{};
    std::array<float, kMaxFrameChannels> auxInputFrame{};
    std::array<float, kMaxFrameChannels> auxOutputFrame{};
    std::vector<PluginParameter*> allParameters;
    std::vector<PluginParameter*> smoothableParameters;
    std::vector<PluginParameter*> meterParameters;
    std::vector<std::unique_ptr<PluginParameter>> parameterList;
    std::map<uint32_t, PluginParameter*> parameterMap;
    IPluginHostConnector* hostConnector = nullptr;
    std::vector<std::unique_ptr<PresetInfo>> presets;

private:
    void runSmoothingStep();
    void findSmoothingInUse();

    bool smoothingInUse = false;
};
