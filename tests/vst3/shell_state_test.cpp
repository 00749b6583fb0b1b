// The component state's records: what a build adds after the bypass flag, written and read back, and what a
// reader does with a tail that is not a whole record.
#include "componentstate.h"
#include "idlekernel.h"
#include "plugincore.h"

#include "vst3host/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst::Tessel;

constexpr std::size_t kFirstLayoutBytes = 154;

TEST(ComponentStateRecords, RoundTripAfterTheFirstLayoutAndEndAtATailThatIsNoRecord)
{
    PluginCore kernel;
    kernel.setParameterValue(controlID::m_dThreshold, -18.5);
    const std::vector<StateRecord> records = {{0x646e6c62, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}}, {0x7a7a7a7a, {}}};
    auto stream = vst3host::makeStream({});
    ASSERT_TRUE(writeComponentState(stream, kernel, true, records));
    auto bytes = vst3host::streamBytes(*stream);
    // The first layout, Blend's parameter record (tag, length, id, value), then the two records.
    ASSERT_EQ(bytes.size(), kFirstLayoutBytes + 20 + 8 + 8 + 8);

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> tail;
        std::size_t recordsRead;
    };
    const Case cases[] = {
        {"as written", {}, 2},
        {"a cut tag", {'a', 'b'}, 2},
        {"a cut length", {'a', 'b', 'c', 'd', 1, 0}, 2},
        {"a cut body", {'a', 'b', 'c', 'd', 9, 0, 0, 0, 1, 2}, 2},
        {"a length past any record", {'a', 'b', 'c', 'd', 0xff, 0xff, 0xff, 0x7f}, 2},
        {"one more record", {'a', 'b', 'c', 'd', 1, 0, 0, 0, 7}, 3},
    };
    for (const Case& c : cases)
    {
        auto withTail = bytes;
        withTail.insert(withTail.end(), c.tail.begin(), c.tail.end());
        ComponentState state;
        ASSERT_TRUE(readComponentState(vst3host::makeStream(withTail), kernel, state)) << c.name;
        EXPECT_EQ(state.version, kComponentStateVersion) << c.name;
        EXPECT_TRUE(state.bypassed) << c.name;
        ASSERT_EQ(state.records.size(), c.recordsRead) << c.name;
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(state.records[i].tag, records[i].tag) << c.name;
            EXPECT_EQ(state.records[i].bytes, records[i].bytes) << c.name;
        }
        EXPECT_EQ(state.values[controlID::m_dThreshold].second, -18.5) << c.name;
        EXPECT_EQ(state.values.back().first->controlID, int32_t(controlID::m_dBlend)) << c.name;
    }

    // Before the bypass flag nothing may be missing.
    bytes.resize(kFirstLayoutBytes - 1);
    ComponentState shortState;
    EXPECT_FALSE(readComponentState(vst3host::makeStream(bytes), kernel, shortState));
}

// A kernel of the first layout's 18 parameters and two more, registered after them.
class GrownKernel : public IdleKernel
{
public:
    GrownKernel()
    {
        for (int32_t id = 0; id < 20; ++id)
            addParameter(std::make_unique<PluginParameter>(id + 100, "Grown", "", ValueKind::Double, -10.0,
                                                           10.0, 0.0, Taper::Linear, 2),
                         44100.0);
        finishParameters();
    }
};

TEST(ComponentStateRecords, ParametersAfterTheFirstLayoutTravelAsRecordsOldReadersSkip)
{
    GrownKernel kernel;
    for (int32_t id = 0; id < 20; ++id)
        kernel.setParameterValue(static_cast<uint32_t>(id + 100), 0.25 * id - 2.0);
    auto stream = vst3host::makeStream({});
    ASSERT_TRUE(writeComponentState(stream, kernel, false));
    const auto bytes = vst3host::streamBytes(*stream);
    ASSERT_EQ(bytes.size(), kFirstLayoutBytes + 2 * (8 + 12));

    // The first layout as a reader of release 0.0.1.0 sees it: the first 18 values, then the bypass flag.
    for (std::size_t index = 0; index < 18; ++index)
    {
        double value = 0.0;
        std::memcpy(&value, bytes.data() + 8 + 8 * index, sizeof value);
        EXPECT_EQ(value, 0.25 * double(index) - 2.0);
    }
    EXPECT_EQ(bytes[kFirstLayoutBytes - 2] | bytes[kFirstLayoutBytes - 1], 0);

    // This build reads all twenty back; a record for an id it does not have is skipped.
    auto withUnknown = bytes;
    const std::uint8_t unknown[] = {'p', 'a', 'r', 'm', 12, 0, 0, 0, 0x39, 0x05,
                                    0,   0,   0,   0,   0,  0, 0, 0, 0xf0, 0x3f};
    withUnknown.insert(withUnknown.end(), std::begin(unknown), std::end(unknown));
    GrownKernel other;
    ComponentState state;
    ASSERT_TRUE(readComponentState(vst3host::makeStream(withUnknown), other, state));
    std::map<int32_t, double> applied; // as the shell applies them: in order, the last one wins
    for (const auto& [parameter, value] : state.values)
        applied[parameter->controlID] = value;
    ASSERT_EQ(applied.size(), 20u);
    for (int32_t id = 0; id < 20; ++id)
        EXPECT_EQ(applied[id + 100], 0.25 * double(id) - 2.0) << id;
    EXPECT_TRUE(state.records.empty());

    // The first layout alone, as an older build wrote it: the later parameters take their defaults.
    auto firstLayout = bytes;
    firstLayout.resize(kFirstLayoutBytes);
    firstLayout[0] = 0;
    ComponentState old;
    ASSERT_TRUE(readComponentState(vst3host::makeStream(firstLayout), other, old));
    applied.clear();
    for (const auto& [parameter, value] : old.values)
        applied[parameter->controlID] = value;
    EXPECT_EQ(applied[117], 0.25 * 17 - 2.0);
    EXPECT_EQ(applied[118], 0.0);
    EXPECT_EQ(applied[119], 0.0);
}

} // namespace
