/*
 * Integration tests that load the test bundle, whose path the build supplies as FAKE_BUNDLE, and
 * run the host end to end. They cover resolving a bundle to its shared library, module entry and
 * exit calls, factory and class information, moduleinfo.json generation, plug-in creation with a
 * separate controller, state transfer, the block-processing harness and the soak run. Most tests
 * open their own Module and build a Plugin from it. The expected names, ranges, buses and state
 * sizes are those the test bundle reports.
 */
#include "vst3host/error.h"
#include "vst3host/module.h"
#include "vst3host/moduleinfo.h"
#include "vst3host/plugin.h"
#include "vst3host/processharness.h"
#include "vst3host/soak.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include "tempfile.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

using namespace Steinberg;
using vst3host::Module;
using vst3host::Plugin;

namespace
{

// Bundle directory supplied by the build.
const std::filesystem::path kBundle = FAKE_BUNDLE;

// Calls a counter exported by the test library. The checks below expect it to rise by one with
// each Module load and fall by one when a Module is destroyed.
int entryCount(const Module& module)
{
    using CountFn = int (*)();
    // The looked-up address is cast to a function that takes no arguments and returns int, then
    // called directly.
    return reinterpret_cast<CountFn>(module.symbol("fakeModuleEntryCount"))();
}

} // namespace

TEST(Module, ResolvesBundleDirectoriesAndRejectsWhatIsNotABundle)
{
    // Where the library is expected inside the bundle on 64-bit Linux.
    const auto library = kBundle / "Contents" / "x86_64-linux" / "FakeGain.so";
    EXPECT_EQ(Module::libraryPath(kBundle), library);
    // A trailing slash must give the same result.
    EXPECT_EQ(Module::libraryPath(kBundle.string() + "/"), library);
    // Passing the library file itself returns it unchanged.
    EXPECT_EQ(Module::libraryPath(library), library);
    EXPECT_THROW(Module::libraryPath(kBundle.parent_path() / "Missing.vst3"), vst3host::HostError);
    // Contents exists, but without the library under the architecture folder it is not a bundle.
    EXPECT_THROW(Module::libraryPath(kBundle / "Contents"), vst3host::HostError)
        << "a directory without the library";
    // Constructing a Module from a build directory that is not a bundle fails the same way.
    EXPECT_THROW(Module{kBundle.parent_path() / "CMakeFiles"}, vst3host::HostError);
}

TEST(Module, CallsModuleEntryPerLoadAndModuleExitOnDestruction)
{
    Module first(kBundle);
    EXPECT_EQ(entryCount(first), 1);
    {
        Module second(kBundle); // dlopen of the same library shares its globals
        // The second load of the same library sees the shared counter at 2.
        EXPECT_EQ(entryCount(second), 2);
    }
    // Destroying the second Module ran its module exit, which brings the shared counter back to 1.
    EXPECT_EQ(entryCount(first), 1);
    // An unknown symbol gives null rather than throwing.
    EXPECT_EQ(first.symbol("no_such_symbol"), nullptr);
}

TEST(Module, ReadsFactoryAndClassInformation)
{
    Module module(kBundle);
    const auto factory = module.factoryInfo();
    EXPECT_EQ(factory.vendor, "Fake Vendor");
    EXPECT_EQ(factory.email, "mailto:fake@fake.invalid");
    // The factory reports Unicode strings.
    EXPECT_EQ(factory.flags, PFactoryInfo::kUnicode);

    const auto classes = module.classes();
    // Two classes: the audio effect at index 0 and the controller at index 1, both found again by
    // category below.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].name, "Fake Gain");
    EXPECT_EQ(classes[0].subCategories, "Fx");
    EXPECT_EQ(classes[0].sdkVersion, kVstVersionString);
    const auto effect = module.findClass(kVstAudioEffectClass);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->index, 0);
    EXPECT_EQ(module.findClass(kVstComponentControllerClass)->index, 1);
    // An unknown category gives an empty result.
    EXPECT_FALSE(module.findClass("Nothing Of This Kind"));
}

// Hosts' plug-in browsers find a class's pictures through moduleinfo.json: only files named by the
// convention count, listed smallest scale first with their paths inside the bundle.
TEST(ModuleInfo, ListsEachClassesSnapshotsByScale)
{
    // Works on a private copy of the bundle in a temporary folder, so snapshot files can be added
    // without touching the build output.
    const auto folder = tempPath("pictured");
    const auto bundle = folder / "FakeGain.vst3";
    // Removes leftovers of an earlier run first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(bundle);
    std::filesystem::copy(kBundle, bundle, std::filesystem::copy_options::recursive);
    const auto snapshots = bundle / "Contents" / "Resources" / "Snapshots";
    std::filesystem::create_directories(snapshots);
    // The effect class's id in hex, which begins the names of its snapshot files.
    const std::string processor = "1F2E3D4C5B6A79881122334455667788";
    // Of the six files, only two follow the convention for this class: the plain name (scale 1.0)
    // and _2.0x (scale 2.0). The _big and _0x suffixes, the .txt file and the other id are
    // expected to be ignored.
    for (const std::string& name :
         {processor + "_snapshot_2.0x.png", processor + "_snapshot.png", processor + "_snapshot_big.png",
          processor + "_snapshot_0x.png", processor + "_snapshot.txt", std::string("8877AA55_snapshot.png")})
        std::ofstream(snapshots / name) << "png";

    // The Module is a temporary, so the library is loaded only while the JSON is built, and the
    // folder can be removed right after.
    const std::string json = vst3host::moduleInfoJson(Module(bundle), bundle);
    std::filesystem::remove_all(folder);

    EXPECT_NE(json.find("\"Name\": \"FakeGain\""), std::string::npos);
    // The expected text is exact, indentation included, so both the order (1.0 before 2.0) and the
    // bundle-relative paths are checked.
    const std::string expected = "\"Snapshots\": [\n"
                                 "        {\n"
                                 "          \"Scale Factor\": 1.0,\n"
                                 "          \"Path\": \"Contents/Resources/Snapshots/" +
                                 processor +
                                 "_snapshot.png\"\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"Scale Factor\": 2.0,\n"
                                 "          \"Path\": \"Contents/Resources/Snapshots/" +
                                 processor +
                                 "_snapshot_2.0x.png\"\n"
                                 "        }\n"
                                 "      ]";
    const auto first = json.find("\"Snapshots\"");
    EXPECT_EQ(json.compare(first, expected.size(), expected), 0) << json;
    // The search starts after the first block, so it finds the second class's empty list.
    EXPECT_NE(json.find("\"Snapshots\": []", first + expected.size()), std::string::npos)
        << "the controller class has no pictures";
}

TEST(Plugin, SeparateControllerIsCreatedConnectedAndDescribed)
{
    Module module(kBundle);
    Plugin plugin(module);
    // In this bundle, component and controller are distinct objects.
    EXPECT_FALSE(plugin.isSingleComponent());
    EXPECT_NE(static_cast<FUnknown*>(&plugin.component()), static_cast<FUnknown*>(&plugin.controller()));

    const auto parameters = plugin.parameters();
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0].title, "Gain");
    EXPECT_EQ(parameters[0].units, "dB");
    EXPECT_DOUBLE_EQ(parameters[0].defaultNormalized, 0.5);
    // stepCount 1 marks Mode as a two-entry list, and value 1.0 selects its second entry.
    EXPECT_EQ(parameters[2].stepCount, 1);
    EXPECT_EQ(plugin.parameterText(2, 1.0), "Warm Tone");

    struct Lookup
    {
        const char* key;
        std::optional<Vst::ParamID> id;
    };
    // Lookups accept a title in any case or a decimal id, so LEVEL finds id 1. The unknown id 7
    // and the prefix Gai find nothing, so partial matches are not taken.
    for (const auto& [key, id] : {Lookup{"Gain", 0}, Lookup{"gain", 0}, Lookup{"2", 2}, Lookup{"LEVEL", 1},
                                  Lookup{"7", std::nullopt}, Lookup{"Gai", std::nullopt}})
    {
        const auto found = plugin.findParameter(key);
        // Reduces the result to its id, so found and not-found compare in one expectation.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, id) << key;
    }

    const auto inputs = plugin.buses(Vst::kAudio, Vst::kInput);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].name, "Main In");
    EXPECT_EQ(inputs[0].arrangement, Vst::SpeakerArr::kStereo);
    EXPECT_EQ(plugin.buses(Vst::kEvent, Vst::kInput).size(), 1u);
    EXPECT_EQ(vst3host::arrangementName(inputs[0].arrangement), "Stereo");
    EXPECT_TRUE(plugin.units().empty()) << "the fake controller has no IUnitInfo";
}

TEST(Plugin, StateReachesBothSidesAndSurvivesReinitialisation)
{
    Module module(kBundle);
    Plugin plugin(module);
    // The component state is one double, which the checks below tie to parameter 0.
    auto state = plugin.getState();
    ASSERT_EQ(state.size(), sizeof(double));
    const double quarter = 0.25;
    // Overwrites it with 0.25, so a round trip can be told apart from the default.
    std::memcpy(state.data(), &quarter, sizeof quarter);

    // setState is expected to reach the component and, through setComponentState, the controller.
    ASSERT_EQ(plugin.setState(state), kResultOk);
    EXPECT_EQ(plugin.getState(), state);
    EXPECT_DOUBLE_EQ(plugin.controller().getParamNormalized(0), 0.25)
        << "the controller got setComponentState";
    EXPECT_NE(plugin.setState(std::vector<std::uint8_t>(3)), kResultOk) << "a short stream is refused";

    // prepare activates the plug-in at 48 kHz with blocks of up to 256 frames.
    plugin.prepare(48000.0, 256);
    EXPECT_TRUE(plugin.isActive());
    // reinitialize leaves the plug-in inactive, so prepare must run again before processing.
    plugin.reinitialize();
    EXPECT_FALSE(plugin.isActive()) << "terminate deactivates first";
    plugin.prepare(44100.0, 128);
    EXPECT_TRUE(plugin.isActive());
}

TEST(ProcessHarness, RunsBlocksAsAHostDoes)
{
    Module module(kBundle);
    Plugin plugin(module);
    // Mono in with mono out is accepted, while mono in with stereo out is refused by this plug-in.
    // The arrangements are set before prepare.
    ASSERT_EQ(plugin.setBusArrangements({Vst::SpeakerArr::kMono}, {Vst::SpeakerArr::kMono}), kResultTrue);
    EXPECT_NE(plugin.setBusArrangements({Vst::SpeakerArr::kMono}, {Vst::SpeakerArr::kStereo}), kResultTrue);
    plugin.prepare(48000.0, 64);
    // layoutOf reads the now-mono buses from the plug-in, so the harness gets one channel each
    // way.
    vst3host::ProcessHarness harness(vst3host::ProcessHarness::layoutOf(plugin, 64, 48000.0));
    ASSERT_EQ(harness.layout().inputChannels, std::vector<int32>{1});
    ASSERT_EQ(harness.layout().outputChannels, std::vector<int32>{1});

    std::fill(harness.input(0, 0).begin(), harness.input(0, 0).end(), 0.5f);
    // Parameter 0 is Gain over ±24 dB. The normalised 0.25 at offset 40 maps to (0.25·2−1)·24 =
    // −12 dB.
    harness.inputChanges().addChange(0, 0, 0.0);
    harness.inputChanges().addChange(0, 40, 0.25); // held after the last point: -12 dB
    ASSERT_EQ(harness.process(plugin.processor(), 64), kResultOk);
    // 0.5 × 10^(−12/20) ≈ 0.1256 for the last sample.
    const float expected = 0.5f * float(std::pow(10.0, -12.0 / 20.0));
    EXPECT_NEAR(harness.output(0, 0)[63], expected, 1e-6f);
    // process clears the incoming changes after the block.
    EXPECT_EQ(harness.inputChanges().getParameterCount(), 0) << "incoming changes last one block";
    // The plug-in reports parameter 1 in its output changes, and its last value matches the last
    // output sample.
    ASSERT_TRUE(harness.outputChanges().lastValue(1));
    EXPECT_NEAR(*harness.outputChanges().lastValue(1), expected, 1e-6);
    // The transport has advanced by the 64 processed frames.
    EXPECT_EQ(harness.context().projectTimeSamples, 64);
    // At 120 BPM there are 2 quarter notes per second, so 64/48000 s is about 0.00267 quarters.
    EXPECT_DOUBLE_EQ(harness.context().projectTimeMusic, 64.0 / 48000.0 * 2.0) << "quarter notes at 120 BPM";

    // Out of place with caller-owned buffers, and a shorter block: the input stays as it was.
    std::vector<float> in(64, -0.25f);
    std::vector<float> out(64, 9.0f);
    // Binding replaces the harness's own buffers with caller pointers. Because in and out differ,
    // processing is out of place.
    harness.bindInput(0, 0, in.data());
    harness.bindOutput(0, 0, out.data());
    // Only 10 frames are processed, with no new changes. The −12 dB from the previous block still
    // holds, so out[9] ≈ −0.0628.
    ASSERT_EQ(harness.process(plugin.processor(), 10), kResultOk);
    EXPECT_NEAR(out[9], -0.25f * float(std::pow(10.0, -12.0 / 20.0)), 1e-6f);
    EXPECT_EQ(out[10], 9.0f) << "only the block's frames are written";
    EXPECT_EQ(in, std::vector<float>(64, -0.25f));

    // makeData returns ProcessData by value, so removing its inputs here must not reach the
    // harness.
    auto data = harness.makeData(16);
    data.numInputs = 0;
    data.inputs = nullptr;
    // The plug-in is expected to accept a block with no input buses.
    EXPECT_EQ(plugin.processor().process(data), kResultOk);
    EXPECT_EQ(harness.makeData(16).numInputs, 1) << "editing a copy leaves the harness's buses intact";
    // With the context disabled, the process data carries a null processContext.
    harness.setContextEnabled(false);
    EXPECT_EQ(harness.makeData(16).processContext, nullptr);
}

// A soak ends with its host-side thread stopped and joined, whether it runs its time out or a throw ends it
// early (here from the progress callback); the throw reaches the caller.
TEST(Soak, StopsItsHostSideThreadOnEveryWayOut)
{
    Module module(kBundle);
    // A short, unpaced run: 0.3 s of audio at 8 kHz in blocks of up to 64 frames, with progress
    // samples every 0.02 s.
    vst3host::SoakSettings settings;
    settings.seconds = 0.3;
    settings.sampleRateHz = 8000.0;
    settings.maxBlockFrames = 64;
    settings.paced = false;
    settings.reportIntervalSeconds = 0.02;

    // The last sample must show state loads from the host-side thread, none of them failed.
    const vst3host::SoakReport report = vst3host::soak(module, settings);
    ASSERT_FALSE(report.samples.empty());
    EXPECT_GT(report.samples.back().stateLoads, 0);
    EXPECT_EQ(report.samples.back().failedStateLoads, 0);

    // A 60 s run ends early only through the callback, which throws at the first sample showing a
    // state load. soak must let that exception reach the caller.
    settings.seconds = 60.0;
    const auto stopOnceTheHostSideWorks = [](const vst3host::SoakSample& sample)
    {
        if (sample.stateLoads > 0)
            throw std::runtime_error("stopped by the caller");
    };
    EXPECT_THROW(vst3host::soak(module, settings, stopOnceTheHostSideWorks), std::runtime_error);
}
