/*
 * PluginBase gives a kernel its defaults: a parameter registry, frame-by-frame block processing,
 * parameter smoothing, presets and channel layouts. parameterList owns every parameter.
 * parameterMap finds a parameter by control id, and the lists built by finishParameters hold raw
 * pointers to the parameters grouped by kind. Parameters are registered with addParameter, and
 * finishParameters must run after the last one, because processing, smoothing, bound-variable sync
 * and meter reading read only those cached lists. reset and finishParameters both recompute
 * smoothingInUse, which decides whether processBlock may take its whole-block path.
 */
#include "pluginbase.h"

#include "denormals.h"

#include <algorithm>
#include <limits>

bool PluginBase::reset(ResetSettings& settings)
{
    // Each reset gives every parameter the new sample rate, whether or not it smooths.
    // smoothingInUse is then recomputed, since a useSmoothing flag may have changed since the last
    // check.
    for (const auto& parameter : parameterList)
        parameter->setSmoothingSampleRate(settings.sampleRate);
    findSmoothingInUse();
    return true;
}

bool PluginBase::initialize(InitializeInfo& info)
{
    initContext = info.context;
    return true;
}

bool PluginBase::processBlock(BlockInfo& block)
{
    // The frames are cleared on every block, and this happens before the processesFrames check.
    // Channels beyond a block's counts therefore read as 0 and never carry values from an earlier
    // block.
    inputFrame.fill(0.0f);
    outputFrame.fill(0.0f);
    auxInputFrame.fill(0.0f);
    auxOutputFrame.fill(0.0f);
    if (!descriptor.processesFrames)
        return false;

    // Decaying envelopes and filter states would otherwise crawl through denormals after a loud passage.
    const ScopedFlushDenormals flushDenormals;

    FrameInfo frame;
    frame.inputFrame = inputFrame.data();
    frame.outputFrame = outputFrame.data();
    frame.auxInputFrame = auxInputFrame.data();
    frame.auxOutputFrame = auxOutputFrame.data();
    frame.numInputChannels = block.numInputChannels;
    frame.numOutputChannels = block.numOutputChannels;
    frame.numAuxInputChannels = block.numAuxInputChannels;
    frame.numAuxOutputChannels = block.numAuxOutputChannels;
    frame.channelPairing = block.channelPairing;
    frame.auxChannelPairing = block.auxChannelPairing;
    frame.hostTime = block.hostTime;
    frame.midiQueue = block.midiQueue;

    // preProcessBlock runs before the path is chosen, so both the whole-block path and the frame
    // loop see its work.
    preProcessBlock(block);

    // Locals rather than block fields: the frame call is opaque, and these need not be reloaded after it.
    const double secondsPerFrame = 1.0 / sampleRate;
    HostTimeInfo& hostTime = *block.hostTime;
    float* const* const inputs = block.inputs;
    float* const* const outputs = block.outputs;
    float* const* const auxInputs = block.auxInputs;
    float* const* const auxOutputs = block.auxOutputs;
    const uint32_t numInputs = block.numInputChannels;
    const uint32_t numOutputs = block.numOutputChannels;
    const uint32_t numAuxInputs = block.numAuxInputChannels;
    const uint32_t numAuxOutputs = block.numAuxOutputChannels;
    const uint32_t numFrames = block.numFrames;
    // The whole-block path is taken only when nothing needs per-frame parameter updates and
    // processFrames claims the block. The base processFrames answers false, which always leads to
    // the frame loop.
    if (!descriptor.sampleAccurateAutomation && !smoothingInUse && processFrames(block))
    {
        hostTime.samplePosition += numFrames;
        // One addition per frame, as the frame loop makes them, so that the time ends on the same value.
        double timeSeconds = hostTime.timeSeconds;
#pragma GCC unroll 8
        // Adding 1/48000 once per frame can end a few bits away from a single multiplication.
        // Repeating the frame loop's additions keeps both paths on the same time.
        for (uint32_t i = 0; i < numFrames; ++i)
            timeSeconds += secondsPerFrame;
        hostTime.timeSeconds = timeSeconds;
        postProcessBlock(block);
        return true;
    }
    // The channel counts index the frame arrays without a bound check, so each count must fit its
    // frame array.
    for (uint32_t i = 0; i < numFrames; ++i)
    {
        for (uint32_t c = 0; c < numInputs; ++c)
            inputFrame[c] = inputs[c][i];
        for (uint32_t c = 0; c < numAuxInputs; ++c)
            auxInputFrame[c] = auxInputs[c][i];

        frame.frameIndex = i;
        processFrame(frame);

        for (uint32_t c = 0; c < numOutputs; ++c)
            outputs[c][i] = outputFrame[c];
        for (uint32_t c = 0; c < numAuxOutputs; ++c)
            auxOutputs[c][i] = auxOutputFrame[c];

        // The time is advanced after processFrame, so frame i sees the block's starting time plus
        // i frames.
        hostTime.samplePosition += 1;
        hostTime.timeSeconds += secondsPerFrame;
    }

    postProcessBlock(block);
    return true;
}

bool PluginBase::processFrames(BlockInfo&)
{
    return false;
}

bool PluginBase::onGuiParameterChange(uint32_t, double)
{
    return true;
}

bool PluginBase::handleMessage(KernelMessage&)
{
    return true;
}

bool PluginBase::handleMidiEvent(MidiEventInfo&)
{
    return true;
}

// Without an override, a meter reads its parameter's current control value.
double PluginBase::takeMeterValue(uint32_t controlID)
{
    return getParameterValue(controlID);
}

// try_emplace keeps the first parameter registered under a control id in the map. A later
// duplicate is still owned and listed, but findParameter never returns it. The answer is the
// position in the list, so the third parameter added answers 2.
uint32_t PluginBase::addParameter(std::unique_ptr<PluginParameter> parameter, double registrationSampleRate)
{
    parameter->initSmoothing(registrationSampleRate);
    parameterMap.try_emplace(static_cast<uint32_t>(parameter->controlID), parameter.get());
    parameterList.push_back(std::move(parameter));
    return static_cast<uint32_t>(parameterList.size() - 1);
}

// The cached lists are rebuilt from scratch, so this may run again after more parameters are
// added. Their pointers stay valid as the list grows because each unique_ptr keeps its object in
// place.
void PluginBase::finishParameters()
{
    allParameters.clear();
    smoothableParameters.clear();
    meterParameters.clear();
    for (const auto& parameter : parameterList)
    {
        allParameters.push_back(parameter.get());
        if (parameter->isSmoothable())
            smoothableParameters.push_back(parameter.get());
        if (parameter->valueKind == ValueKind::Meter)
            meterParameters.push_back(parameter.get());
    }
    findSmoothingInUse();
}

void PluginBase::findSmoothingInUse()
{
    smoothingInUse = std::any_of(smoothableParameters.begin(), smoothableParameters.end(),
                                 [](const PluginParameter* parameter) { return parameter->useSmoothing; });
}

PluginParameter* PluginBase::findParameter(uint32_t controlID) const
{
    const auto it = parameterMap.find(controlID);
    return it == parameterMap.end() ? nullptr : it->second;
}

PluginParameter* PluginBase::getParameterByIndex(uint32_t index) const
{
    return index < parameterList.size() ? parameterList[index].get() : nullptr;
}

// position is a cursor: it is left just past each match, so repeated calls walk every parameter of
// a kind. At the end it becomes the uint32_t maximum, and any further call returns nullptr at
// once.
PluginParameter* PluginBase::findNextParameterOfKind(uint32_t& position, ValueKind kind) const
{
    for (uint32_t i = position; i < parameterList.size(); ++i)
    {
        if (parameterList[i]->valueKind == kind)
        {
            position = i + 1;
            return parameterList[i].get();
        }
    }
    position = std::numeric_limits<uint32_t>::max();
    return nullptr;
}

double PluginBase::getParameterValue(uint32_t controlID) const
{
    const PluginParameter* parameter = findParameter(controlID);
    return parameter ? parameter->getControlValue() : 0.0;
}

float PluginBase::getParameterValueFloat(uint32_t controlID) const
{
    return static_cast<float>(getParameterValue(controlID));
}

int32_t PluginBase::getParameterValueInt(uint32_t controlID) const
{
    return static_cast<int32_t>(getParameterValue(controlID));
}

// Going through int64_t makes a negative value wrap instead of converting a negative double
// straight to an unsigned type, so -1 gives 4294967295.
uint32_t PluginBase::getParameterValueUInt(uint32_t controlID) const
{
    return static_cast<uint32_t>(static_cast<int64_t>(getParameterValue(controlID)));
}

void PluginBase::setParameterValue(uint32_t controlID, double actual)
{
    if (PluginParameter* parameter = findParameter(controlID))
        parameter->setControlValue(actual, false);
}

// For an unknown id nothing is set and the answer is 0.
double PluginBase::setParameterValueNormalized(uint32_t controlID, double normalized, bool applyTaper)
{
    PluginParameter* parameter = findParameter(controlID);
    return parameter ? parameter->setControlValueNormalized(normalized, applyTaper, false) : 0.0;
}

void PluginBase::setParameterAttribute(uint32_t controlID, const ParamAttribute& attribute)
{
    if (PluginParameter* parameter = findParameter(controlID))
        parameter->setAttribute(attribute);
}

bool PluginBase::writeBoundVariable(uint32_t controlID)
{
    PluginParameter* parameter = findParameter(controlID);
    return parameter && parameter->writeBoundVariable();
}

bool PluginBase::parameterTextEquals(uint32_t controlID, const std::string& text) const
{
    const PluginParameter* parameter = findParameter(controlID);
    return parameter && parameter->getDisplayText() == text;
}

// Each copy is a separate object, so changing or discarding the copies leaves the kernel's own
// parameters as they are.
std::vector<std::unique_ptr<PluginParameter>> PluginBase::copyParameters(bool disableSmoothing) const
{
    std::vector<std::unique_ptr<PluginParameter>> copies;
    copies.reserve(parameterList.size());
    for (const auto& parameter : parameterList)
    {
        auto copy = std::make_unique<PluginParameter>(*parameter);
        if (disableSmoothing)
            copy->useSmoothing = false;
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::unique_ptr<PluginParameter> PluginBase::makePresetList() const
{
    // Without presets there is no list parameter at all. Otherwise the list shows the presets'
    // names in order, with the first one chosen.
    if (presets.empty())
        return nullptr;
    std::vector<std::string> names;
    names.reserve(presets.size());
    for (const auto& preset : presets)
        names.push_back(preset->presetName);
    // The first name is copied before names is moved into the new parameter.
    const std::string first = names.front();
    return std::make_unique<PluginParameter>(PRESET_LIST, "Factory Presets", std::move(names), first);
}

bool PluginBase::hasSummaryMeters() const
{
    return std::any_of(meterParameters.begin(), meterParameters.end(),
                       [](const PluginParameter* meter) { return meter->summaryMeter; });
}

// Summary meters are averaged with equal weight: meters reading 0.2 and 0.6 give 0.4. With no
// summary meter the answer is 0.
double PluginBase::getSummaryMeterValue() const
{
    double sum = 0.0;
    uint32_t count = 0;
    for (const PluginParameter* meter : meterParameters)
    {
        if (meter->summaryMeter)
        {
            sum += meter->getControlValue();
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

void PluginBase::addIOCombination(ChannelPairing pairing)
{
    descriptor.ioCombinations.push_back(pairing);
}

void PluginBase::addAuxIOCombination(ChannelPairing pairing)
{
    descriptor.auxIOCombinations.push_back(pairing);
}

bool PluginBase::supportsInputFormat(int32_t format) const
{
    return std::any_of(descriptor.ioCombinations.begin(), descriptor.ioCombinations.end(),
                       [format](const ChannelPairing& pairing) { return pairing.inputFormat == format; });
}

bool PluginBase::supportsOutputFormat(int32_t format) const
{
    return std::any_of(descriptor.ioCombinations.begin(), descriptor.ioCombinations.end(),
                       [format](const ChannelPairing& pairing) { return pairing.outputFormat == format; });
}

uint32_t PluginBase::getInputChannelCount(uint32_t index) const
{
    // An index past the registered combinations answers 0 channels rather than failing.
    return index < descriptor.ioCombinations.size()
               ? getChannelCount(descriptor.ioCombinations[index].inputFormat)
               : 0;
}

uint32_t PluginBase::getOutputChannelCount(uint32_t index) const
{
    return index < descriptor.ioCombinations.size()
               ? getChannelCount(descriptor.ioCombinations[index].outputFormat)
               : 0;
}

// The preset list takes the pointer it is given. The answer is the new count, not an index, so the
// first preset added answers 1.
uint32_t PluginBase::addPreset(PresetInfo* preset)
{
    presets.emplace_back(preset);
    return static_cast<uint32_t>(presets.size());
}

// One entry per parameter, holding its current value, is appended to whatever the list already
// holds. The answer is false only when no parameter is registered.
bool PluginBase::initPresetParameters(std::vector<PresetEntry>& list) const
{
    if (parameterList.empty())
        return false;
    for (const auto& parameter : parameterList)
        list.push_back({static_cast<uint32_t>(parameter->controlID), parameter->getControlValue()});
    return true;
}

// Every entry with the id takes the value, so duplicates stay equal. An id that is not in the list
// answers false and changes nothing.
bool PluginBase::setPresetParameter(std::vector<PresetEntry>& list, uint32_t controlID, double value)
{
    bool found = false;
    for (PresetEntry& entry : list)
    {
        if (entry.controlID == controlID)
        {
            entry.value = value;
            found = true;
        }
    }
    return found;
}

PresetInfo* PluginBase::getPreset(uint32_t index) const
{
    return index < presets.size() ? presets[index].get() : nullptr;
}

std::string PluginBase::getPresetName(uint32_t index) const
{
    return index < presets.size() ? presets[index]->presetName : std::string();
}

// Removing a preset moves every later preset down one index.
void PluginBase::removePreset(uint32_t index)
{
    if (index < presets.size())
        presets.erase(presets.begin() + index);
}

void PluginBase::clearPresets()
{
    presets.clear();
}

// A step updates each smoothable parameter in turn. A queued sample-accurate value comes first: it
// is normalised and is mapped linearly onto the range, so 0.25 on a range of 0 to 10 stores 2.5.
// Once any parameter has taken a queued value in this step, the parameters after it skip their
// smoothing advance for the rest of the step.
void PluginBase::runSmoothingStep()
{
    const bool readQueues = descriptor.sampleAccurateAutomation;
    bool queuedValueTaken = false;
    UpdateInfo queued;
    queued.fromSampleAccurateQueue = true;
    UpdateInfo smoothed;
    smoothed.fromSmoothing = true;

    for (PluginParameter* parameter : smoothableParameters)
    {
        double value = 0.0;
        if (readQueues && parameter->updateQueue && parameter->sampleAccurate &&
            parameter->updateQueue->nextValue(value))
        {
            const double actual = parameter->minValue + value * (parameter->maxValue - parameter->minValue);
            parameter->controlValue.store(static_cast<float>(actual), std::memory_order_relaxed);
            queuedValueTaken = true;
            if (parameter->writeBoundVariable())
                queued.boundVariableWritten = true;
            postUpdateParameter(static_cast<uint32_t>(parameter->controlID), parameter->getControlValue(),
                                queued);
            continue;
        }
        if (queuedValueTaken || !parameter->useSmoothing || !parameter->advanceSmoothing(value))
            continue;
        parameter->controlValue.store(static_cast<float>(value), std::memory_order_relaxed);
        if (parameter->writeBoundVariable())
            smoothed.boundVariableWritten = true;
        postUpdateParameter(static_cast<uint32_t>(parameter->controlID), parameter->getControlValue(),
                            smoothed);
    }
}

void PluginBase::syncBoundVariables()
{
    UpdateInfo info;
    info.boundVariableWritten = true;
    info.fromBlockSync = true;
    // Every parameter with a binding is written and posted on each call, whether or not its value
    // has changed.
    for (PluginParameter* parameter : allParameters)
    {
        if (!parameter->hasBinding())
            continue;
        parameter->writeBoundVariable();
        postUpdateParameter(static_cast<uint32_t>(parameter->controlID), parameter->getControlValue(), info);
    }
}

// Every meter reads its bound variable. The answer is true whenever at least one meter is
// registered.
bool PluginBase::readMeterVariables()
{
    for (PluginParameter* meter : meterParameters)
        meter->readBoundVariable();
    return !meterParameters.empty();
}
