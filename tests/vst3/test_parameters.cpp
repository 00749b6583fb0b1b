// What a host's parameter scan sees, and the controller's handling of values from the host.
#include "bundlefixture.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <set>
#include <string>

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Checks what a host's parameter scan sees (order, flags, units, defaults), the program-change
// parameter with its program list in the single root unit, the controller's answers to
// out-of-range indices and values, display text and text parsing, and how host values reach the
// kernel. Parameters makes a new vst3host::Plugin per test, and text() formats a normalized value
// through it. Kernel values are read back from getState with stateValue and stateIndexOf, so each
// check compares what the host sent with what the instance would save.
class Parameters : public BundleTest
{
protected:
    void SetUp() override { plugin = std::make_unique<vst3host::Plugin>(*module); }

    // Display string for one normalized value, e.g. kAttack at attackNormalized(20.0) reads
    // "20.00".
    std::string text(ParamID id, ParamValue normalized) const
    {
        return plugin->parameterText(id, normalized);
    }

    std::unique_ptr<vst3host::Plugin> plugin;
};

TEST_F(Parameters, ScanListsKernelParametersThenBypassThenProgramChange)
{
    const auto parameters = plugin->parameters();
    std::vector<ParamID> ids;
    std::set<ParamID> unique;
    for (const auto& p : parameters)
    {
        ids.push_back(p.id);
        unique.insert(p.id);
        EXPECT_FALSE(p.title.empty()) << p.id;
        // No parameter supplies a short title.
        EXPECT_TRUE(p.shortTitle.empty()) << p.id;
        EXPECT_GE(p.defaultNormalized, 0.0) << p.id;
        EXPECT_LE(p.defaultNormalized, 1.0) << p.id;
        EXPECT_EQ(p.unitId, kRootUnitId) << p.id;
    }
    // The kernel parameters come in kStateOrder, the order the state is saved in, followed by
    // kBlend and kBypass, with the program-change parameter last.
    std::vector<ParamID> expected = kStateOrder;
    expected.push_back(kBlend);
    expected.push_back(kBypass);
    expected.push_back(kPresetList);
    EXPECT_EQ(ids, expected);
    // A set collapses repeated IDs, so equal sizes mean every ID is distinct.
    EXPECT_EQ(unique.size(), ids.size());

    const auto bypass = plugin->findParameter("Bypass");
    ASSERT_TRUE(bypass);
    EXPECT_EQ(bypass->flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
    const auto meter = plugin->findParameter("Comp");
    ASSERT_TRUE(meter);
    // The "Comp" meter is read-only and carries no automation flag.
    EXPECT_EQ(meter->flags, ParameterInfo::kIsReadOnly);
    const auto threshold = plugin->findParameter("Threshold");
    ASSERT_TRUE(threshold);
    EXPECT_EQ(threshold->units, "dB");
    // The default is the top of the range, which is 0 dB on the -60 to 0 dB scale checked at the
    // end of the file.
    EXPECT_EQ(threshold->defaultNormalized, 1.0);
}

// A host shows a list at its default until it reads a state, and "reset to default" goes there: both must be
// the kernel's default entry, which is also what an untouched instance saves.
TEST_F(Parameters, ListParametersStartAtAndDefaultToTheKernelsDefaultEntry)
{
    const auto state = plugin->getState();
    int lists = 0;
    for (const auto& p : plugin->parameters())
    {
        // Only list parameters count here; the program-change list is checked in the next test.
        if ((p.flags & ParameterInfo::kIsList) == 0 || p.id == kPresetList)
            continue;
        ++lists;
        const double saved = stateValue(state, stateIndexOf(p.id));
        // A list saves its entry index; the normalized default is that index over the step count,
        // e.g. entry 1 of a 3-step list gives 1/3.
        EXPECT_DOUBLE_EQ(p.defaultNormalized, saved / p.stepCount) << p.title;
        // The controller of a fresh instance already holds that default.
        EXPECT_DOUBLE_EQ(plugin->controller().getParamNormalized(p.id), p.defaultNormalized) << p.title;
    }
    EXPECT_EQ(lists, 8);
    const auto scale = plugin->findParameter("Scale GUI");
    ASSERT_TRUE(scale);
    EXPECT_EQ(plugin->parameterText(scale->id, scale->defaultNormalized), "Normal");
}

TEST_F(Parameters, ProgramChangeParameterIsTiedToTheRootUnitsProgramList)
{
    const auto programChange = plugin->findParameter(std::to_string(kPresetList));
    ASSERT_TRUE(programChange);
    EXPECT_EQ(programChange->title, "Factory Presets");
    EXPECT_EQ(programChange->flags,
              ParameterInfo::kCanAutomate | ParameterInfo::kIsList | ParameterInfo::kIsProgramChange);

    const auto units = plugin->units();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].id, kRootUnitId);
    EXPECT_EQ(units[0].parentId, kNoParentUnitId);
    EXPECT_EQ(units[0].name, "Root");
    EXPECT_EQ(units[0].programListId, static_cast<ProgramListID>(kPresetList));

    const auto lists = plugin->programLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].id, static_cast<ProgramListID>(kPresetList));
    EXPECT_EQ(lists[0].name, "Presets");
    EXPECT_EQ(lists[0].programNames,
              (std::vector<std::string>{"Factory Preset", "Funk Squash", "Country Chicken Pickin'",
                                        "Always-On Leveller", "Lead & Slide Sustain", "Acoustic Strumming",
                                        "Recording Limiter", "High-Gain Gate", "Hum Quietener",
                                        "Side-Chain Duck"}));
    // A list with n steps has n + 1 entries, so 9 steps for these 10 names.
    EXPECT_EQ(static_cast<std::size_t>(programChange->stepCount) + 1, lists[0].programNames.size());

    IUnitInfo& unitInfo = *plugin->unitInfo();
    ProgramListInfo info{};
    // Only list index 0 and unit index 0 exist.
    EXPECT_EQ(unitInfo.getProgramListInfo(1, info), kResultFalse);
    UnitInfo unit{};
    EXPECT_EQ(unitInfo.getUnitInfo(1, unit), kResultFalse);
    EXPECT_EQ(unitInfo.getUnitInfo(-1, unit), kResultFalse);
    String128 name{};
    EXPECT_EQ(unitInfo.getProgramName(kPresetList, 10, name), kResultFalse); // one past the last
    EXPECT_EQ(unitInfo.getProgramName(kPresetList + 1, 0, name), kResultFalse);
    // No program attributes and no pitch names are provided.
    EXPECT_EQ(unitInfo.getProgramInfo(kPresetList, 0, "name", name), kResultFalse);
    EXPECT_EQ(unitInfo.hasProgramPitchNames(kPresetList, 0), kResultFalse);
}

TEST_F(Parameters, QueriesOutsideTheListsAnswerFalseInsteadOfFailingInside)
{
    IEditController& controller = plugin->controller();
    ParameterInfo info{};
    EXPECT_EQ(controller.getParameterInfo(-1, info), kResultFalse);
    EXPECT_EQ(controller.getParameterInfo(controller.getParameterCount(), info), kResultFalse);
    String128 string{};
    // Values outside 0 to 1 still get an answer at the nearest end: -0.5 shows the first entry,
    // COMP, and 7.0 the last, GATE.
    EXPECT_EQ(controller.getParamStringByValue(kProcessor, -0.5, string), kResultTrue);
    EXPECT_EQ(vst3host::toUtf8(string), "COMP");
    EXPECT_EQ(controller.getParamStringByValue(kProcessor, 7.0, string), kResultTrue);
    EXPECT_EQ(vst3host::toUtf8(string), "GATE");
    EXPECT_EQ(controller.getParamStringByValue(123456, 0.5, string), kResultFalse);

    ParamID assigned = 0;
    FUnknownPtr<IMidiMapping> mapping(&controller);
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, kCtrlModWheel, assigned), kResultFalse);
    // No editor view is created for the "Editor" type.
    EXPECT_EQ(controller.createView("Editor"), nullptr);
}

TEST_F(Parameters, DisplayTextsFollowTheParameterKinds)
{
    EXPECT_EQ(text(kAttack, attackNormalized(20.0)), "20.00");
    EXPECT_EQ(text(kRatio, 0.0), "1.00");
    EXPECT_EQ(text(kProcessor, 2.0 / 3.0), "EXPAND");
    EXPECT_EQ(text(kCompOnOff, 1.0), "SWITCH ON");
    EXPECT_EQ(text(kMeter, 0.5), "0.500");
    // A meter value of 0.0001 displays as minus infinity instead of a number.
    EXPECT_EQ(text(kMeter, 0.0001), "-\u221E");
    ParamValue typed = 0.0;
    std::basic_string<Steinberg::char16> input = STR16("-30");
    EXPECT_EQ(plugin->controller().getParamValueByString(kThreshold, input.data(), typed), kResultTrue);
    // -30 dB on the -60 to 0 dB threshold scale is (-30 + 60) / 60 = 0.5.
    EXPECT_DOUBLE_EQ(typed, 0.5);
    input = STR16("0.4");
    // The read-only meter refuses typed input.
    EXPECT_EQ(plugin->controller().getParamValueByString(kMeter, input.data(), typed), kResultFalse);
}

// Host values between entries (MIDI learn, a host's own automation curve) run the entry the host's list
// parameter names, whether the host sets them or automates them; the editor shows that entry at the same
// values (tests/gui/hostvalues_test.cpp).
TEST_F(Parameters, AListValueBetweenEntriesRunsTheEntryTheHostNames)
{
    constexpr ParamID kTimeConstant = 8;
    constexpr ParamID kScale = 131077;
    struct Case
    {
        ParamID id;
        ParamValue normalized;
        double entry;
        const char* name;
    };
    // The cases fit entry = floor(value × entry count): for the four entries of kProcessor, 0.3 ×
    // 4 = 1.2 gives entry 1, LIMIT, and 0.74 × 4 = 2.96 gives entry 2, EXPAND; for six kScale
    // entries, 0.88 × 6 = 5.28 gives entry 5.
    const Case cases[] = {
        {kProcessor, 0.2, 0, "COMP"},       {kProcessor, 0.3, 1, "LIMIT"},
        {kProcessor, 0.74, 2, "EXPAND"},    {kProcessor, 0.8, 3, "GATE"},
        {kTimeConstant, 0.3, 0, "Digital"}, {kTimeConstant, 0.5, 1, "Analog"},
        {kCompOnOff, 0.4, 0, "SWITCH OFF"}, {kCompOnOff, 0.5, 1, "SWITCH ON"},
        {kInputChannel, 0.45, 0, "Left"},   {kInputChannel, 0.55, 1, "Right"},
        {kScale, 0.1, 0, "Tiny"},           {kScale, 0.3, 1, "Small"},
        {kScale, 0.88, 5, "Giant"},         {kView, 0.2, 0, "Main"},
        {kView, 0.3, 1, "Filter"},          {kView, 0.6, 2, "Options"},
        {kView, 0.76, 3, "About"},
    };
    // Prepared so the processor can take a block with a parameter change below.
    plugin->prepare(48000.0, 64);
    vst3host::ProcessHarness harness(vst3host::ProcessHarness::layoutOf(*plugin, 64, 48000.0));
    for (const Case& c : cases)
    {
        EXPECT_EQ(text(c.id, c.normalized), c.name) << c.id << " at " << c.normalized;
        // Set to 0 first, so the next call always moves the value from a known point.
        plugin->controller().setParamNormalized(c.id, 0.0);
        plugin->controller().setParamNormalized(c.id, c.normalized);
        // The saved state holds the entry index, not the normalized value.
        EXPECT_EQ(stateValue(plugin->getState(), stateIndexOf(c.id)), c.entry)
            << c.id << " set to " << c.normalized;
        // Put back to 0 so the entry read afterwards must come from the change processed in the
        // block.
        plugin->controller().setParamNormalized(c.id, 0.0);
        // The same value sent as a point at frame 0 of a 64-frame block, as host automation
        // arrives.
        harness.inputChanges().addChange(c.id, 0, c.normalized);
        harness.process(plugin->processor(), 64);
        EXPECT_EQ(stateValue(plugin->getState(), stateIndexOf(c.id)), c.entry)
            << c.id << " automated to " << c.normalized;
    }
}

TEST_F(Parameters, HostValuesAreClampedIntoTheUnitRange)
{
    IEditController& controller = plugin->controller();
    struct Case
    {
        ParamValue sent;
        ParamValue stored;
    };
    // Traced through the plain value -60 + 60 × stored: 1.5 stores 1.0 (0 dB), -0.25 and NaN store
    // 0.0 (-60 dB), and 0.25 is kept and gives -45 dB.
    for (const Case c : {Case{1.5, 1.0}, Case{-0.25, 0.0}, Case{std::nan(""), 0.0}, Case{0.25, 0.25}})
    {
        // Out-of-range values are accepted with kResultTrue; only the stored value is limited.
        EXPECT_EQ(controller.setParamNormalized(kThreshold, c.sent), kResultTrue);
        EXPECT_EQ(controller.getParamNormalized(kThreshold), c.stored) << c.sent;
        // The kernel holds the same value in plain units.
        EXPECT_DOUBLE_EQ(stateValue(plugin->getState(), stateIndexOf(kThreshold)), -60.0 + 60.0 * c.stored);
    }
    // An unknown ID is refused.
    EXPECT_EQ(controller.setParamNormalized(123456, 0.5), kResultFalse);
}

} // namespace
} // namespace vst3test
