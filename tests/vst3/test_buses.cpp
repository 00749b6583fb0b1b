// Buses and arrangements as hosts and validators negotiate them.
#include "bundlefixture.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <ostream>
#include <string>
#include <vector>

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Arr = Steinberg::Vst::SpeakerArr;

// Checks the audio and event buses a new instance reports, how it answers bus activation and
// out-of-range indices, and which arrangements setBusArrangements accepts or refuses. Buses builds
// a fresh vst3host::Plugin from the fixture's module before each test, so every test starts from
// the default layout of a stereo main input, a stereo aux input and one stereo output.
// Arrangements gives each ArrangementCase its own instance: it sends the case's arrangements, then
// reads back every audio bus by name and current arrangement and compares them with the case. The
// last test covers sample size, processing setup, latency and tail.
class Buses : public BundleTest
{
protected:
    // A new instance per test, so an arrangement accepted in one test never carries into the next.
    void SetUp() override { plugin = std::make_unique<vst3host::Plugin>(*module); }

    // Names in the order the plugin lists its audio buses, e.g. {"Stereo Input", "AuxInput"} for
    // the inputs of a fresh instance.
    std::vector<std::string> audioBusNames(BusDirection direction) const
    {
        std::vector<std::string> names;
        for (const auto& bus : plugin->buses(kAudio, direction))
            names.push_back(bus.name);
        return names;
    }

    // Rebuilt in SetUp; the Arrangements fixture below uses it as well.
    std::unique_ptr<vst3host::Plugin> plugin;
};

TEST_F(Buses, DeclaresMainSideChainAndEventInputsConsistently)
{
    // Two passes: reading the buses must not change them, so the second pass has to see exactly
    // what the first saw.
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        const auto inputs = plugin->buses(kAudio, kInput);
        ASSERT_EQ(inputs.size(), 2u);
        EXPECT_EQ(inputs[0].name, "Stereo Input");
        EXPECT_EQ(inputs[0].busType, kMain);
        EXPECT_EQ(inputs[0].channelCount, 2);
        // Exactly kDefaultActive, with no other flag bit set.
        EXPECT_EQ(inputs[0].flags, BusInfo::kDefaultActive);
        EXPECT_EQ(inputs[1].name, "AuxInput");
        EXPECT_EQ(inputs[1].busType, kAux);
        // The side chain starts stereo, which is the kAuxStereo pair the arrangement cases expect
        // whenever a request is refused.
        EXPECT_EQ(inputs[1].arrangement, Arr::kStereo);

        const auto outputs = plugin->buses(kAudio, kOutput);
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].name, "Stereo Output");
        EXPECT_EQ(outputs[0].busType, kMain);

        const auto events = plugin->buses(kEvent, kInput);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "Event Input");
        EXPECT_EQ(events[0].channelCount, 16);
        // There is an event input but no event output bus at all.
        EXPECT_TRUE(plugin->buses(kEvent, kOutput).empty());
    }
}

TEST_F(Buses, EveryBusActivatesAndDeactivatesAndIndicesOutsideFail)
{
    for (const auto type : {kAudio, kEvent})
        for (const auto direction : {kInput, kOutput})
        {
            // The bus count as int32 to match the index type of activateBus; it is also the first
            // index past the end, used below.
            const auto count = static_cast<int32>(plugin->buses(type, direction).size());
            for (int32 index = 0; index < count; ++index)
            {
                EXPECT_EQ(plugin->activateBus(type, direction, index, true), kResultTrue);
                EXPECT_EQ(plugin->activateBus(type, direction, index, false), kResultTrue);
            }
            // One past the last bus and -1 bracket the valid range from both sides; each must give
            // kInvalidArgument.
            EXPECT_EQ(plugin->activateBus(type, direction, count, true), kInvalidArgument);
            EXPECT_EQ(plugin->activateBus(type, direction, -1, true), kInvalidArgument);
            BusInfo info{};
            // getBusInfo on the component keeps the same bound.
            EXPECT_EQ(plugin->component().getBusInfo(type, direction, count, info), kInvalidArgument);
        }
    SpeakerArrangement arrangement = 0;
    // There is one audio output bus, so index 1 has no arrangement to report.
    EXPECT_NE(plugin->processor().getBusArrangement(kOutput, 1, arrangement), kResultTrue);
}

// One negotiation: the arrangements sent per direction, the result setBusArrangements must return,
// and the audio buses the instance must report afterwards.
struct ArrangementCase
{
    // Used as the generated test name and by PrintTo, so it must stay a valid GoogleTest name made
    // of letters and digits.
    const char* name;
    std::vector<SpeakerArrangement> inputs;
    std::vector<SpeakerArrangement> outputs;
    tresult expected;
    // The buses afterwards, as (name, arrangement) per direction.
    std::vector<std::pair<std::string, SpeakerArrangement>> inputBuses;
    std::vector<std::pair<std::string, SpeakerArrangement>> outputBuses;
};

// Lets GoogleTest print a failing case by its name instead of dumping its bytes.
void PrintTo(const ArrangementCase& c, std::ostream* os)
{
    *os << c.name;
}

// The Buses fixture with an ArrangementCase parameter; SetUp still gives each case a new instance.
class Arrangements : public Buses, public ::testing::WithParamInterface<ArrangementCase>
{
};

TEST_P(Arrangements, AreAcceptedOrRefusedAndLeaveTheseBuses)
{
    const ArrangementCase& c = GetParam();
    // EXPECT rather than ASSERT, so the buses are still compared when the returned result is
    // wrong.
    EXPECT_EQ(plugin->setBusArrangements(c.inputs, c.outputs), c.expected);

    // Name and current arrangement of each audio input bus, read by the index the plugin reports
    // for it.
    std::vector<std::pair<std::string, SpeakerArrangement>> inputs;
    for (const auto& bus : plugin->buses(kAudio, kInput))
        inputs.emplace_back(bus.name, plugin->busArrangement(kInput, bus.index));
    std::vector<std::pair<std::string, SpeakerArrangement>> outputs;
    for (const auto& bus : plugin->buses(kAudio, kOutput))
        outputs.emplace_back(bus.name, plugin->busArrangement(kOutput, bus.index));
    EXPECT_EQ(inputs, c.inputBuses);
    EXPECT_EQ(outputs, c.outputBuses);
    // Accepted, refused or reset, the last input bus stays the aux side chain.
    EXPECT_EQ(plugin->buses(kAudio, kInput).back().busType, kAux);
}

// Expected pairs: the main buses' names follow their arrangement, e.g. mono gives "Mono Input",
// while the side chain keeps the name "AuxInput" in every arrangement.
const std::pair<std::string, SpeakerArrangement> kStereoIn{"Stereo Input", Arr::kStereo};
const std::pair<std::string, SpeakerArrangement> kStereoOut{"Stereo Output", Arr::kStereo};
const std::pair<std::string, SpeakerArrangement> kMonoIn{"Mono Input", Arr::kMono};
const std::pair<std::string, SpeakerArrangement> kMonoOut{"Mono Output", Arr::kMono};
const std::pair<std::string, SpeakerArrangement> kAuxStereo{"AuxInput", Arr::kStereo};
const std::pair<std::string, SpeakerArrangement> kAuxMono{"AuxInput", Arr::kMono};
const std::pair<std::string, SpeakerArrangement> kAuxEmpty{"AuxInput", Arr::kEmpty};

// Each case becomes Negotiation/Arrangements.AreAcceptedOrRefusedAndLeaveTheseBuses/<name>, the
// suffix coming from the lambda at the end; with one input arrangement sent, the side chain keeps
// its stereo default, as the first four cases expect.
INSTANTIATE_TEST_SUITE_P(
    Negotiation, Arrangements,
    ::testing::Values(
        ArrangementCase{
            "MonoMono", {Arr::kMono}, {Arr::kMono}, kResultTrue, {kMonoIn, kAuxStereo}, {kMonoOut}},
        ArrangementCase{
            "MonoStereo", {Arr::kMono}, {Arr::kStereo}, kResultTrue, {kMonoIn, kAuxStereo}, {kStereoOut}},
        ArrangementCase{"StereoStereo",
                        {Arr::kStereo},
                        {Arr::kStereo},
                        kResultTrue,
                        {kStereoIn, kAuxStereo},
                        {kStereoOut}},
        // Each side is checked on its own, so stereo in and mono out pass too.
        ArrangementCase{
            "StereoMono", {Arr::kStereo}, {Arr::kMono}, kResultTrue, {kStereoIn, kAuxStereo}, {kMonoOut}},
        ArrangementCase{"StereoStereoWithStereoSideChain",
                        {Arr::kStereo, Arr::kStereo},
                        {Arr::kStereo},
                        kResultTrue,
                        {kStereoIn, kAuxStereo},
                        {kStereoOut}},
        ArrangementCase{"MonoTrackWithMonoSideChain",
                        {Arr::kMono, Arr::kMono},
                        {Arr::kMono},
                        kResultTrue,
                        {kMonoIn, kAuxMono},
                        {kMonoOut}},
        ArrangementCase{"MonoStereoWithMonoSideChain",
                        {Arr::kMono, Arr::kMono},
                        {Arr::kStereo},
                        kResultTrue,
                        {kMonoIn, kAuxMono},
                        {kStereoOut}},
        // A track with no key signal: the host passes the side chain empty (Ardour does this for every
        // track).
        ArrangementCase{"MonoTrackWithoutSideChain",
                        {Arr::kMono, Arr::kEmpty},
                        {Arr::kStereo},
                        kResultTrue,
                        {kMonoIn, kAuxEmpty},
                        {kStereoOut}},
        ArrangementCase{"StereoTrackWithoutSideChain",
                        {Arr::kStereo, Arr::kEmpty},
                        {Arr::kStereo},
                        kResultTrue,
                        {kStereoIn, kAuxEmpty},
                        {kStereoOut}},
        // Refused formats leave the buses as they were.
        ArrangementCase{
            "Surround", {Arr::k51}, {Arr::k51}, kResultFalse, {kStereoIn, kAuxStereo}, {kStereoOut}},
        ArrangementCase{
            "SurroundOut", {Arr::kStereo}, {Arr::k51}, kResultFalse, {kStereoIn, kAuxStereo}, {kStereoOut}},
        ArrangementCase{"SurroundSideChain",
                        {Arr::kStereo, Arr::k51},
                        {Arr::kStereo},
                        kResultFalse,
                        {kStereoIn, kAuxStereo},
                        {kStereoOut}},
        ArrangementCase{
            "EmptyInput", {Arr::kEmpty}, {Arr::kStereo}, kResultFalse, {kStereoIn, kAuxStereo}, {kStereoOut}},
        // An unexpected bus count resets to the stereo buses.
        ArrangementCase{"ThreeInputs",
                        {Arr::kStereo, Arr::kStereo, Arr::kStereo},
                        {Arr::kStereo},
                        kResultFalse,
                        {{"Stereo In", Arr::kStereo}, kAuxStereo},
                        {{"Stereo Out", Arr::kStereo}}},
        ArrangementCase{"NoOutput",
                        {Arr::kMono},
                        {},
                        kResultFalse,
                        {{"Stereo In", Arr::kStereo}, kAuxStereo},
                        {{"Stereo Out", Arr::kStereo}}}),
    [](const ::testing::TestParamInfo<ArrangementCase>& param) { return std::string(param.param.name); });

TEST_F(Buses, RefusedArrangementAfterAcceptedOneKeepsTheAcceptedBuses)
{
    // A mono track with a mono side chain is accepted first, so the buses now differ from the
    // defaults.
    ASSERT_EQ(plugin->setBusArrangements({Arr::kMono, Arr::kMono}, {Arr::kMono}), kResultTrue);
    // The 5.1 input is then refused.
    EXPECT_EQ(plugin->setBusArrangements({Arr::k51}, {Arr::kStereo}), kResultFalse);
    // The refusal must not go back to the defaults: the main input keeps its mono name.
    EXPECT_EQ(audioBusNames(kInput), (std::vector<std::string>{"Mono Input", "AuxInput"}));
    // Index 1 is the side chain, still mono from the accepted request.
    EXPECT_EQ(plugin->busArrangement(kInput, 1), Arr::kMono);
}

TEST_F(Buses, OnlyThirtyTwoBitSamplesAreProcessed)
{
    EXPECT_EQ(plugin->processor().canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin->processor().canProcessSampleSize(kSample64), kResultFalse);
    // 64-bit samples are refused both by canProcessSampleSize and by setupProcessing, even at an
    // otherwise valid 48 kHz with 512 frames.
    EXPECT_EQ(plugin->setupProcessing(48000.0, 512, kRealtime, kSample64), kResultFalse);
    // Without the sample-size argument the same rate and block size succeed.
    EXPECT_EQ(plugin->setupProcessing(48000.0, 512), kResultOk);
    // No latency and no tail for the host to compensate.
    EXPECT_EQ(plugin->processor().getLatencySamples(), 0u);
    EXPECT_EQ(plugin->processor().getTailSamples(), 0u);
}

} // namespace
} // namespace vst3test
