// Shared set-up of the integration tests: the built bundle loaded once per test program, exactly as a host
// loads it, and helpers to read the component state and to address parameters.
#pragma once

#include "vst3host/module.h"
#include "vst3host/plugin.h"
#include "vst3host/processharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace vst3test
{

using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

inline constexpr ParamID kThreshold = 1;
inline constexpr ParamID kAttack = 2;
inline constexpr ParamID kRelease = 3;
inline constexpr ParamID kRatio = 4;
inline constexpr ParamID kOutputGain = 5;
inline constexpr ParamID kProcessor = 7;
inline constexpr ParamID kCompOnOff = 9;
inline constexpr ParamID kSideChainFilter = 12;
inline constexpr ParamID kSignalSource = 13;
inline constexpr ParamID kInputChannel = 14;
inline constexpr ParamID kMeter = 15;
inline constexpr ParamID kView = 39;
inline constexpr ParamID kBypass = 0x20000;
inline constexpr ParamID kPresetList = 0x70727374;
// Registered after the state's first layout, which it follows as a record.
inline constexpr ParamID kBlend = 17;

// Kernel parameters in the order the state stores them.
inline const std::vector<ParamID> kStateOrder = {0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                 9, 10, 11, 12, 13, 14, 39, 15, 131077};
inline constexpr std::size_t kStateBytes = 154;

// The plain value of the i-th kernel parameter in a component state.
inline double stateValue(const std::vector<std::uint8_t>& state, std::size_t index)
{
    double value = 0.0;
    std::memcpy(&value, state.data() + 8 + 8 * index, sizeof value);
    return value;
}

inline void setStateValue(std::vector<std::uint8_t>& state, std::size_t index, double value)
{
    std::memcpy(state.data() + 8 + 8 * index, &value, sizeof value);
}

inline std::size_t stateIndexOf(ParamID id)
{
    for (std::size_t i = 0; i < kStateOrder.size(); ++i)
        if (kStateOrder[i] == id)
            return i;
    ADD_FAILURE() << "no state slot for " << id;
    return 0;
}

// Linear-range helpers for the compressor's continuous parameters.
inline ParamValue thresholdNormalized(double db)
{
    return (db + 60.0) / 60.0;
}
inline ParamValue ratioNormalized(double ratio)
{
    return (ratio - 1.0) / 19.0;
}
inline ParamValue attackNormalized(double ms)
{
    return (ms - 1.0) / 299.0;
}
inline ParamValue releaseNormalized(double ms)
{
    return (ms - 20.0) / 4980.0;
}

inline double rmsDb(std::span<const float> samples)
{
    double sum = 0.0;
    for (const float s : samples)
        sum += double(s) * s;
    return 10.0 * std::log10(sum / double(samples.size()) + 1e-30);
}

inline void fillSine(std::span<float> samples, double amplitude, double cyclesPerSample, std::int64_t& phase)
{
    for (float& s : samples)
        s = float(amplitude * std::sin(2.0 * std::numbers::pi * cyclesPerSample * double(phase++)));
}

// The bundle is loaded once and kept for the whole program, as a host keeps a scanned module.
class BundleTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        if (!module)
            module = std::make_unique<vst3host::Module>(VORNIK_BUNDLE_PATH);
    }
    static void TearDownTestSuite() {}

protected:
    static inline std::unique_ptr<vst3host::Module> module;
};

} // namespace vst3test
