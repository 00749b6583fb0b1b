// States of other builds: those saved by release 0.0.1.0 (data/states-0.0.1.0/) load with every value, and
// what this build saves, records after the bypass flag included, still reads in the first layout.
#include "bundlefixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr std::size_t kBypassOffset = kStateBytes - 2;
constexpr ParamID kMeterId = 15;

std::vector<std::uint8_t> readFixture(const std::string& name)
{
    std::ifstream file(std::filesystem::path(VORNIK_STATE_FIXTURES) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first layout as release 0.0.1.0 read it: the header word, the values, the bypass flag; nothing after.
struct FirstLayout
{
    std::vector<double> values;
    bool bypassed = false;
};

FirstLayout readFirstLayout(const std::vector<std::uint8_t>& bytes)
{
    FirstLayout state;
    for (std::size_t i = 0; i < kStateOrder.size(); ++i)
        state.values.push_back(stateValue(bytes, i));
    std::int16_t bypass = 0;
    std::memcpy(&bypass, bytes.data() + kBypassOffset, sizeof bypass);
    state.bypassed = bypass != 0;
    return state;
}

void appendRecord(std::vector<std::uint8_t>& bytes, const char (&tag)[5],
                  const std::vector<std::uint8_t>& body)
{
    bytes.insert(bytes.end(), tag, tag + 4);
    const auto length = static_cast<std::uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), body.begin(), body.end());
}

class StateVersions : public BundleTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override { plugin = std::make_unique<vst3host::Plugin>(*module); }

    // Every value of `saved` is the plug-in's now, as the kernel saves it and as the controller shows it;
    // the meter is an output and keeps the audio path's reading.
    void expectLoaded(const FirstLayout& saved)
    {
        const FirstLayout now = readFirstLayout(plugin->getState());
        ASSERT_EQ(now.values.size(), saved.values.size());
        for (std::size_t i = 0; i < saved.values.size(); ++i)
        {
            const ParamID id = kStateOrder[i];
            if (id == kMeterId)
                continue;
            EXPECT_EQ(now.values[i], saved.values[i]) << "parameter " << id;
            EXPECT_NEAR(plugin->controller().getParamNormalized(id),
                        plugin->controller().plainParamToNormalized(id, saved.values[i]), 1e-9)
                << "parameter " << id;
        }
        EXPECT_EQ(now.bypassed, saved.bypassed);
        EXPECT_EQ(plugin->controller().getParamNormalized(kBypass), saved.bypassed ? 1.0 : 0.0);
    }

    std::unique_ptr<vst3host::Plugin> plugin;
};

TEST_P(StateVersions, AStateOfRelease0010LoadsWithEveryValueAndBlendAllProcessed)
{
    const auto bytes = readFixture(GetParam());
    ASSERT_EQ(bytes.size(), kStateBytes);
    // Blend moved before the state comes: the state, which has none, puts it back to its default.
    plugin->controller().setParamNormalized(kBlend, 0.3);
    ASSERT_EQ(plugin->setState(bytes), kResultOk);
    expectLoaded(readFirstLayout(bytes));
    EXPECT_EQ(plugin->controller().getParamNormalized(kBlend), 1.0);
}

TEST_P(StateVersions, RecordsAfterTheBypassFlagAreSkippedWhenUnknown)
{
    auto bytes = readFixture(GetParam());
    bytes[0] = 9; // a later version
    appendRecord(bytes, "zzzz", {1, 2, 3, 4, 5});
    appendRecord(bytes, "empt", {});
    bytes.insert(bytes.end(), {0x41, 0x42}); // and a tail that is not a whole record
    ASSERT_EQ(plugin->setState(bytes), kResultOk);
    expectLoaded(readFirstLayout(bytes));
}

INSTANTIATE_TEST_SUITE_P(Release0010, StateVersions,
                         testing::Values("defaults.bin", "pedal.bin", "limiter-bypassed.bin",
                                         "sidechain-gate.bin"),
                         [](const testing::TestParamInfo<const char*>& param)
                         {
                             std::string name = param.param;
                             name.resize(name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(BundleTest, ThisBuildsStateReadsInTheFirstLayoutWithEverySharedValue)
{
    vst3host::Plugin plugin(*module);
    IEditController& controller = plugin.controller();
    controller.setParamNormalized(kThreshold, thresholdNormalized(-31.5));
    controller.setParamNormalized(kProcessor, 2.0 / 3.0);
    controller.setParamNormalized(kCompOnOff, 1.0);
    controller.setParamNormalized(kBypass, 1.0);
    controller.setParamNormalized(kBlend, 0.375);
    const auto bytes = plugin.getState();
    ASSERT_GE(bytes.size(), kStateBytes);
    EXPECT_EQ(bytes[0], 1); // the version

    const FirstLayout first = readFirstLayout(bytes);
    EXPECT_EQ(first.values[stateIndexOf(kThreshold)], -31.5);
    EXPECT_EQ(first.values[stateIndexOf(kProcessor)], 2.0);
    EXPECT_EQ(first.values[stateIndexOf(kCompOnOff)], 1.0);
    EXPECT_TRUE(first.bypassed);

    // Blend follows as a record: "parm", 12 bytes, its id and its value (the current program's record
    // after it).
    ASSERT_EQ(bytes.size(), kStateBytes + 20 + 12);
    std::uint32_t length = 0;
    std::uint32_t id = 0;
    double blend = 0.0;
    std::memcpy(&length, bytes.data() + kStateBytes + 4, sizeof length);
    std::memcpy(&id, bytes.data() + kStateBytes + 8, sizeof id);
    std::memcpy(&blend, bytes.data() + kStateBytes + 12, sizeof blend);
    EXPECT_EQ(std::string(bytes.begin() + kStateBytes, bytes.begin() + kStateBytes + 4), "parm");
    EXPECT_EQ(length, 12u);
    EXPECT_EQ(id, kBlend);
    EXPECT_EQ(blend, 37.5);

    // And it comes back whole in a new instance.
    vst3host::Plugin restored(*module);
    ASSERT_EQ(restored.setState(bytes), kResultOk);
    EXPECT_EQ(restored.getState(), bytes);
    EXPECT_EQ(restored.controller().getParamNormalized(kBlend), 0.375);
}

} // namespace
} // namespace vst3test
