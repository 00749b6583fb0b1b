// The component state and the factory program, as hosts save, restore and switch them.
#include "bundlefixture.h"

#include "vst3host/streams.h"

#include <limits>
#include <map>
#include <random>
#include <utility>

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

class State : public BundleTest
{
protected:
    void SetUp() override { plugin = std::make_unique<vst3host::Plugin>(*module); }

    // A setting far from the defaults, made through the controller as a host or the GUI would.
    void changeSetting(vst3host::Plugin& target)
    {
        IEditController& controller = target.controller();
        controller.setParamNormalized(kThreshold, thresholdNormalized(-24.0));
        controller.setParamNormalized(kRatio, ratioNormalized(4.0));
        controller.setParamNormalized(kProcessor, 1.0 / 3.0);
        controller.setParamNormalized(kCompOnOff, 1.0);
        controller.setParamNormalized(131077, 1.0);
    }

    std::vector<ParamValue> controllerValues(vst3host::Plugin& target)
    {
        std::vector<ParamValue> values;
        for (const auto& p : target.parameters())
            values.push_back(target.controller().getParamNormalized(p.id));
        return values;
    }

    std::unique_ptr<vst3host::Plugin> plugin;
};

TEST_F(State, TheControllerKeepsNoStateOfItsOwn)
{
    changeSetting(*plugin);
    const auto bytes = plugin->getState();
    auto stream = vst3host::makeStream({});
    EXPECT_EQ(plugin->controller().getState(stream), kNotImplemented);
    EXPECT_TRUE(vst3host::streamBytes(*stream).empty());
    EXPECT_EQ(plugin->controller().setState(vst3host::makeStream(bytes)), kNotImplemented);
    EXPECT_EQ(plugin->getState(), bytes);
}

TEST_F(State, RoundTripRestoresKernelControllerAndBypass)
{
    changeSetting(*plugin);
    auto bytes = plugin->getState();
    // The first layout, Blend's record (its tag, its length, its id and its value), then the current
    // program's (its tag, its length and its index).
    ASSERT_EQ(bytes.size(), kStateBytes + 4 + 4 + 4 + 8 + 4 + 4 + 4);
    EXPECT_EQ(std::string(bytes.end() - 12, bytes.end() - 8), "prog");
    EXPECT_EQ(std::string(bytes.begin() + kStateBytes, bytes.begin() + kStateBytes + 4), "parm");
    EXPECT_EQ(bytes[0], 1); // the header word: the format's version
    EXPECT_EQ(bytes[1] | bytes[7], 0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(kThreshold)), -24.0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(kProcessor)), 1.0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(131077)), 5.0);
    bytes[kStateBytes - 2] = 2; // any non-zero bypass field reads as bypassed

    vst3host::Plugin restored(*module);
    ASSERT_EQ(restored.setState(bytes), kResultOk);
    auto again = restored.getState();
    EXPECT_EQ(again[kStateBytes - 2], 1);
    again[kStateBytes - 2] = 2;
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(restored.controller().getParamNormalized(kBypass), 1.0);

    auto expected = controllerValues(*plugin);
    auto actual = controllerValues(restored);
    const std::size_t bypassIndex = kStateOrder.size() + 1; // after the kernel's parameters, Blend last
    expected[bypassIndex] = 1.0;
    EXPECT_EQ(actual, expected);
}

TEST_F(State, BypassSetByAutomationSurvivesSaveAndLoad)
{
    plugin->prepare(48000.0, 256);
    vst3host::ProcessHarness harness(vst3host::ProcessHarness::layoutOf(*plugin, 256, 48000.0));
    harness.inputChanges().addChange(kBypass, 17, 1.0);
    ASSERT_EQ(harness.process(plugin->processor(), 256), kResultOk);
    const auto bytes = plugin->getState();
    EXPECT_EQ(bytes[kStateBytes - 2], 1);

    vst3host::Plugin restored(*module);
    ASSERT_EQ(restored.setState(bytes), kResultOk);
    restored.prepare(48000.0, 256);
    vst3host::ProcessHarness restoredHarness(vst3host::ProcessHarness::layoutOf(restored, 256, 48000.0));
    restoredHarness.inputChanges().addChange(kOutputGain, 0, 1.0); // +20 dB unless bypassed
    std::int64_t phase = 0;
    fillSine(restoredHarness.input(0, 0), 0.3, 0.01, phase);
    ASSERT_EQ(restoredHarness.process(restored.processor(), 256), kResultOk);
    EXPECT_TRUE(std::ranges::equal(restoredHarness.input(0, 0), restoredHarness.output(0, 0)));
}

TEST_F(State, ShortOrCorruptStreamsChangeNothing)
{
    changeSetting(*plugin);
    const auto good = plugin->getState();
    const auto controllerBefore = controllerValues(*plugin);

    std::vector<std::vector<std::uint8_t>> bad;
    for (const std::size_t length :
         {std::size_t(0), std::size_t(7), std::size_t(8), std::size_t(80), kStateBytes - 1})
        bad.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(length));
    for (const double poison :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        auto corrupt = good;
        setStateValue(corrupt, stateIndexOf(kRatio), 1.0);
        setStateValue(corrupt, stateIndexOf(kRelease), poison);
        corrupt[kStateBytes - 2] = 1;
        bad.push_back(corrupt);
    }
    for (const auto& bytes : bad)
    {
        EXPECT_EQ(plugin->setComponentStateOnly(bytes), kResultFalse) << bytes.size();
        EXPECT_EQ(plugin->setControllerComponentState(bytes), kResultFalse) << bytes.size();
        EXPECT_EQ(plugin->getState(), good) << bytes.size();
        EXPECT_EQ(controllerValues(*plugin), controllerBefore) << bytes.size();
    }
}

TEST_F(State, ForeignHeaderExtraBytesAndOutOfRangeValuesAreTolerated)
{
    auto bytes = plugin->getState();
    bytes[3] = 0x5A;
    setStateValue(bytes, stateIndexOf(kThreshold), 12.0); // above 0 dB
    setStateValue(bytes, stateIndexOf(kProcessor), -3.0); // below the first entry
    setStateValue(bytes, stateIndexOf(kRelease), 1.0e9);  // far above 5000 ms
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
    ASSERT_EQ(plugin->setState(bytes), kResultOk);
    const auto restored = plugin->getState();
    EXPECT_DOUBLE_EQ(stateValue(restored, stateIndexOf(kThreshold)), 0.0);
    EXPECT_DOUBLE_EQ(stateValue(restored, stateIndexOf(kProcessor)), 0.0);
    EXPECT_DOUBLE_EQ(stateValue(restored, stateIndexOf(kRelease)), 5000.0);
    EXPECT_EQ(plugin->controller().getParamNormalized(kThreshold), 1.0);
    EXPECT_EQ(plugin->controller().getParamNormalized(kRelease), 1.0);
}

// The meter is an output: a program leaves it where the audio path put it (here the compressor's resting
// reading as a host shows it), and does not announce it. The editor's size and page stay where the user put
// them. The program chosen becomes the current one, and a saved state brings it back.
TEST_F(State, ProgramChangeAppliesThePresetAndBecomesCurrentButKeepsTheMetersAndTheEditorsSettings)
{
    changeSetting(*plugin);
    IEditController& controller = plugin->controller();
    controller.setParamNormalized(kMeter, 0.84);
    controller.setParamNormalized(kView, 2.0 / 3.0);
    plugin->handler().clear();
    EXPECT_EQ(controller.setParamNormalized(kPresetList, 0.0), kResultTrue); // "Factory Preset", the first
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(kMeter), 0.84);

    const auto bytes = plugin->getState();
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(kThreshold)), 0.0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(kRatio)), 1.0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(kProcessor)), 0.0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(kCompOnOff)), 0.0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(131077)), 5.0);
    EXPECT_DOUBLE_EQ(stateValue(bytes, stateIndexOf(kView)), 2.0);
    EXPECT_EQ(controller.getParamNormalized(kThreshold), 1.0);
    EXPECT_EQ(controller.getParamNormalized(kCompOnOff), 0.0);
    EXPECT_EQ(controller.getParamNormalized(131077), 1.0);
    EXPECT_EQ(controller.getParamNormalized(kPresetList), 0.0);
    // The host learns of each value the program moved as an edit; a restart request from inside this call
    // would hang Ardour, whose handler takes a lock the call already holds.
    std::vector<std::pair<ParamID, ParamValue>> announced;
    for (const auto& edit : plugin->handler().performedEdits())
        announced.emplace_back(edit.id, edit.value);
    const std::vector<std::pair<ParamID, ParamValue>> moved = {
        {kThreshold, 1.0}, {kRatio, 0.0}, {kProcessor, 0.0}, {kCompOnOff, 0.0}};
    EXPECT_EQ(announced, moved);
    EXPECT_EQ(plugin->handler().edits().size(), 3 * moved.size()); // each inside begin and end
    EXPECT_TRUE(plugin->handler().restartRequests().empty());

    // The last program, then a state saved with it and one saved with the first: each brings its program
    // back as the current one, without applying it over the state's values.
    EXPECT_EQ(controller.setParamNormalized(kPresetList, 1.0), kResultTrue);
    EXPECT_EQ(controller.getParamNormalized(kPresetList), 1.0);
    controller.setParamNormalized(kThreshold, 0.25);
    const auto withLast = plugin->getState();
    ASSERT_EQ(plugin->setState(bytes), kResultOk);
    EXPECT_EQ(controller.getParamNormalized(kPresetList), 0.0);
    ASSERT_EQ(plugin->setState(withLast), kResultOk);
    EXPECT_EQ(controller.getParamNormalized(kPresetList), 1.0);
    EXPECT_NEAR(controller.getParamNormalized(kThreshold), 0.25, 1e-6);
}

// A host that keeps its own copy of every value, as hosts and validators do: it learns values from its own
// calls, from the plug-in's edits and from restart requests, and checks its copy against the plug-in.
class CachingHost
{
public:
    explicit CachingHost(vst3host::Plugin& hosted) : plugin(hosted) {}

    void set(ParamID id, ParamValue value)
    {
        plugin.controller().setParamNormalized(id, value);
        values[id] = value;
        takeNews();
    }

    void takeNews()
    {
        for (const auto& edit : plugin.handler().performedEdits())
            values[edit.id] = edit.value;
        if (!plugin.handler().restartRequests().empty())
            for (auto& [id, value] : values)
                value = plugin.controller().getParamNormalized(id);
        plugin.handler().clear();
    }

    vst3host::Plugin& plugin;
    std::map<ParamID, ParamValue> values;
};

TEST_F(State, AHostsCopyOfTheValuesSurvivesAProgramChangeASaveAndARestore)
{
    std::vector<ParamID> automatable;
    for (const auto& p : plugin->parameters())
        if ((p.flags & ParameterInfo::kCanAutomate) != 0 && p.id != kPresetList)
            automatable.push_back(p.id);
    automatable.push_back(kPresetList); // the program change last

    std::mt19937 random(9);
    std::uniform_real_distribution<ParamValue> unit(0.0, 1.0);
    CachingHost host(*plugin);
    for (const ParamID id : automatable)
        host.set(id, id == kBypass ? 0.0 : unit(random));
    const auto saved = plugin->getState();
    const auto expected = host.values;

    for (const ParamID id : automatable)
        if (id != kPresetList)
            host.set(id, unit(random));
    ASSERT_EQ(plugin->setState(saved), kResultOk);
    for (const auto& [id, value] : expected)
    {
        if (id == kPresetList)
            continue;
        // In plain units: a list keeps its entry, whatever the host's value inside the entry was.
        IEditController& controller = plugin->controller();
        EXPECT_NEAR(controller.normalizedParamToPlain(id, controller.getParamNormalized(id)),
                    controller.normalizedParamToPlain(id, value), 1e-4)
            << "parameter " << id;
    }
}

// A host that restores a project sets the program it remembers first and the saved state after it, and takes
// the program's announced values once the restore is over (Ardour): the state announces what it moves from
// them, so the host's copy ends with the state's values. A state alone announces nothing.
TEST_F(State, AStateAfterAProgramChangeAnnouncesWhatItMovesFromTheProgram)
{
    plugin->controller().setParamNormalized(kPresetList, 1.0 / 9.0);
    plugin->controller().setParamNormalized(kThreshold, 0.25);
    plugin->controller().setParamNormalized(kBlend, 0.3);
    const auto saved = plugin->getState();

    vst3host::Plugin reopened(*module);
    CachingHost host(reopened);
    host.set(kPresetList, 1.0 / 9.0);
    EXPECT_NE(host.values[kThreshold], 0.25);
    ASSERT_EQ(reopened.setState(saved), kResultOk);
    host.takeNews();
    EXPECT_NEAR(host.values[kThreshold], 0.25, 1e-6);
    EXPECT_NEAR(host.values[kBlend], 0.3, 1e-6);
    EXPECT_NEAR(reopened.controller().getParamNormalized(kThreshold), 0.25, 1e-6);

    reopened.controller().setParamNormalized(kThreshold, 0.5);
    ASSERT_EQ(reopened.setState(saved), kResultOk);
    EXPECT_TRUE(reopened.handler().edits().empty());
}

} // namespace
} // namespace vst3test
