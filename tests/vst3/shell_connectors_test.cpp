// The connectors between GUI, kernel and host, and the controller side of the shell they call into.
#include "connectors.h"
#include "vst3plugin.h"

#include "vst3host/componenthandler.h"

#include "idlekernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Tessel;

// A kernel that records the connector's messages.
class MessageKernel final : public IdleKernel
{
public:
    // Each message is copied whole and in arrival order, so a test can compare the sequence of
    // codes and check that two messages carry the same data pointer.
    bool handleMessage(KernelMessage& message) override
    {
        messages.push_back({message.code, message.data, message.text});
        return true;
    }
    bool onGuiParameterChange(uint32_t controlID, double actual) override
    {
        guiChanges.emplace_back(controlID, actual);
        return true;
    }

    // A copy of one kernel message; `data` stays a raw pointer, so tests compare pointer identity
    // rather than what it points to.
    struct Received
    {
        uint32_t code;
        void* data;
        std::string text;
    };
    std::vector<Received> messages;
    std::vector<std::pair<uint32_t, double>> guiChanges;
};

// Counts refreshes and keeps every pushed value, which shows exactly which view a controller call
// reached.
class CountingView final : public ICustomView
{
public:
    void refreshView() override { ++refreshes; }
    void pushValue(double value) override { values.push_back(value); }

    int refreshes = 0;
    std::vector<double> values;
};

TEST(GuiConnector, ViewsComeAndGoBehindStableControllers)
{
    MessageKernel kernel;
    GUIPluginConnector connector(&kernel, nullptr);
    CountingView first;
    CountingView second;

    EXPECT_TRUE(connector.notifyGuiOpened());
    EXPECT_TRUE(connector.attachCustomView("a", &first));
    // The kernel is given the controller handle in the attach message's data, not the view itself;
    // the test drives the view only through that handle from here on.
    auto* controller = static_cast<ICustomView*>(kernel.messages.back().data);
    controller->pushValue(1.0);
    EXPECT_TRUE(connector.notifyGuiClosing());
    controller->pushValue(2.0); // between close and re-attach: reaches no view
    // A refresh in the gap also reaches no view, which is why `first.refreshes` stays 0 below.
    controller->refreshView();
    // Re-attaching under the same name hands the kernel the same handle again (message 3's data
    // equals message 1's), so a pointer the kernel kept stays usable across views.
    EXPECT_TRUE(connector.attachCustomView("a", &second));
    controller->pushValue(3.0);
    EXPECT_TRUE(connector.notifyGuiTimer());

    EXPECT_EQ(first.values, std::vector<double>{1.0});
    EXPECT_EQ(first.refreshes, 0);
    EXPECT_EQ(second.values, std::vector<double>{3.0});

    std::vector<uint32_t> codes;
    for (const auto& m : kernel.messages)
        codes.push_back(m.code);
    // The expected order: opened 0, attach 3, closing 1, attach 3, timer 2.
    EXPECT_EQ(codes, (std::vector<uint32_t>{0, 3, 1, 3, 2}));
    EXPECT_EQ(kernel.messages[1].text, "a");
    EXPECT_EQ(kernel.messages[3].data, kernel.messages[1].data);

    // A detach sends code 4 with the same handle; detaching the same view twice returns false, and
    // so does detaching `first`, which re-attaching replaced.
    EXPECT_TRUE(connector.detachCustomView(&second));
    EXPECT_EQ(kernel.messages.back().code, 4u);
    EXPECT_EQ(kernel.messages.back().data, kernel.messages[1].data);
    EXPECT_FALSE(connector.detachCustomView(&second));
    EXPECT_FALSE(connector.detachCustomView(&first));
}

// The audio thread keeps pushing while the editor closes: once setView has handed the view over, no call is
// in it any more, so the editor may destroy it at once.
TEST(GuiConnector, AViewHandedOverIsLeftByEveryCallBeforeItGoes)
{
    // The counter is atomic because the audio thread increments it while the main thread reads it.
    struct PushCounter final : ICustomView
    {
        void refreshView() override {}
        void pushValue(double) override { pushes.fetch_add(1); }
        std::atomic<long> pushes{0};
    };
    // Twenty rounds give the handover several chances to land while a push is in flight.
    for (int round = 0; round < 20; ++round)
    {
        auto view = std::make_unique<PushCounter>();
        CustomViewController handle(view.get());
        std::atomic<bool> running{true};
        std::thread audio(
            [&]
            {
                while (running.load())
                    handle.pushValue(0.5);
            });
        // Waiting for 100 pushes makes sure the audio thread is running calls through the handle
        // before the view is handed over.
        while (view->pushes.load() < 100)
            std::this_thread::yield();
        // Per the test's claim, once `setView(nullptr)` returns, no push is still inside the view,
        // so the reset just below must not race with one.
        handle.setView(nullptr);
        const long pushed = view->pushes.load();
        view.reset();
        // The thread keeps pushing through the now empty handle until here, after the view is
        // gone, so the handle must cope with calls that have no view.
        running = false;
        audio.join();
        EXPECT_GE(pushed, 100);
        EXPECT_EQ(handle.getView(), nullptr);
    }
}

TEST(GuiConnector, SubControllersUseTheirOwnCodesAndMap)
{
    MessageKernel kernel;
    GUIPluginConnector connector(&kernel, nullptr);
    CountingView view;
    // Sub-controllers use their own codes, 5 to attach and 6 to detach; `detachCustomView` rejects
    // a view attached this way and sends nothing, so exactly two messages arrive.
    EXPECT_TRUE(connector.attachSubController("knobs", &view));
    EXPECT_FALSE(connector.detachCustomView(&view));
    EXPECT_TRUE(connector.detachSubController(&view));
    ASSERT_EQ(kernel.messages.size(), 2u);
    EXPECT_EQ(kernel.messages[0].code, 5u);
    EXPECT_EQ(kernel.messages[0].text, "knobs");
    EXPECT_EQ(kernel.messages[1].code, 6u);
    // The detach message carries no name.
    EXPECT_EQ(kernel.messages[1].text, "");
}

TEST(GuiConnector, WithoutKernelOrShellEverythingAnswersFalseOrZero)
{
    // With neither kernel nor shell, queries return false or 0, and the edit calls below must
    // simply do nothing.
    GUIPluginConnector connector(nullptr, nullptr);
    CountingView view;
    EXPECT_FALSE(connector.notifyGuiOpened());
    EXPECT_FALSE(connector.notifyGuiClosing());
    EXPECT_FALSE(connector.notifyGuiTimer());
    EXPECT_FALSE(connector.attachCustomView("a", &view));
    EXPECT_FALSE(connector.checkUnboundControlChange(1, 0.5));
    EXPECT_EQ(connector.getParameterNormalized(1), 0.0);
    EXPECT_EQ(connector.getParameterActual(1), 0.0);
    connector.beginParameterEdit(1);
    connector.reportParameterChange(1, -30.0, 0.5);
    connector.endParameterEdit(1);
}

// An initialised shell with a recording host handler, as the editor finds it.
class ShellConnectors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // `initialize` must succeed with a null context; the recording handler set next captures
        // every edit and program-list change the shell sends to the host.
        plugin = owned(new VST3Plugin());
        ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
        handler = owned(new vst3host::ComponentHandler());
        plugin->setComponentHandler(handler);
    }
    void TearDown() override
    {
        // The handler is cleared before `terminate`, the reverse of the order in `SetUp`.
        plugin->setComponentHandler(nullptr);
        plugin->terminate();
    }

    IPtr<VST3Plugin> plugin;
    IPtr<vst3host::ComponentHandler> handler;
};

TEST_F(ShellConnectors, GuiEditReachesKernelHostParameterAndHostOnce)
{
    MessageKernel kernel;
    GUIPluginConnector connector(&kernel, plugin.get());
    // One GUI edit does three things: it stores the normalized value in the shell, passes the
    // actual value to the kernel's `onGuiParameterChange`, and records exactly one Perform edit at
    // the host.
    connector.reportParameterChange(kBypassParamId, 1.0, 1.0);
    EXPECT_EQ(plugin->getParamNormalized(kBypassParamId), 1.0);
    EXPECT_EQ(kernel.guiChanges, (std::vector<std::pair<uint32_t, double>>{{kBypassParamId, 1.0}}));
    const auto edits = handler->edits();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, vst3host::RecordedEdit::Kind::Perform);
    EXPECT_EQ(edits[0].id, kBypassParamId);

    // An id the shell does not have reads back as 0.
    EXPECT_EQ(connector.getParameterNormalized(12345), 0.0);
    plugin->setParamNormalized(1, 0.5);
    EXPECT_DOUBLE_EQ(connector.getParameterNormalized(1), 0.5);
    // Worked example: parameter 1 at normalized 0.5 reads back as the actual value -30.0.
    EXPECT_DOUBLE_EQ(connector.getParameterActual(1), -30.0);
}

// The GUI's gestures reach the host for the parameters it can edit; an id the host does not know and the
// meter, which it cannot edit, stay out.
TEST_F(ShellConnectors, GesturesReachTheHostForEditableParametersOnly)
{
    GUIPluginConnector connector(nullptr, plugin.get());
    // Of these ids, only 1 and bypass reach the host; 15 (the meter) and 12345 (unknown) produce
    // no Begin or End.
    for (const uint32_t id : {1u, 15u, 12345u, kBypassParamId})
    {
        connector.beginParameterEdit(id);
        connector.endParameterEdit(id);
    }
    using Kind = vst3host::RecordedEdit::Kind;
    std::vector<std::pair<Kind, ParamID>> calls;
    for (const auto& edit : handler->edits())
        calls.emplace_back(edit.kind, edit.id);
    EXPECT_EQ(
        calls,
        (std::vector<std::pair<Kind, ParamID>>{
            {Kind::Begin, 1}, {Kind::End, 1}, {Kind::Begin, kBypassParamId}, {Kind::End, kBypassParamId}}));
}

TEST_F(ShellConnectors, HostMessagesMoveParametersWithoutTellingTheHost)
{
    PluginHostConnector connector(plugin.get());
    HostMessage ignored;
    // A message with code 1 is ignored, so parameter 1 keeps the normalized 1.0 it had before.
    ignored.code = 1;
    ignored.parameterUpdates.push_back({1, -30.0});
    connector.postHostMessage(ignored);
    EXPECT_EQ(plugin->getParamNormalized(1), 1.0);

    HostMessage update;
    // Updates carry actual values: -30.0 on parameter 1 becomes 0.5, and 2.0 on parameter 7
    // becomes 2/3.
    update.parameterUpdates.push_back({1, -30.0});
    update.parameterUpdates.push_back({7, 2.0});
    connector.postHostMessage(update);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(1), 0.5);
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(7), 2.0 / 3.0);
    // Updates from the host change parameters without sending any edit back to the host.
    EXPECT_TRUE(handler->edits().empty());
}

// The preset the editor shows is edited while a setting the current program sets is off the program's value:
// a list only when on another entry, and neither the meter nor the editor's page and size count.
TEST_F(ShellConnectors, ThePresetIsEditedWhileASettingItSetsHasMovedOffIt)
{
    GUIPluginConnector connector(nullptr, plugin.get());
    // Program index 6 of 0..9 is normalized 6/9.
    constexpr double kLastProgram = 9.0;
    ASSERT_EQ(plugin->setParamNormalized(kPresetListId, 6.0 / kLastProgram), kResultTrue); // the limiter
    EXPECT_FALSE(connector.isPresetEdited());
    const double threshold = plugin->getParamNormalized(1);
    const double processor = plugin->getParamNormalized(7);
    ASSERT_DOUBLE_EQ(processor, 1.0 / 3.0); // LIMIT

    struct Case
    {
        ParamID id;
        double normalized;
        bool edited;
    };
    // Each case sets one parameter and states whether the preset then counts as edited; for list
    // parameter 7, 0.45 still lands on the same entry as 1/3, so it does not count.
    const Case cases[] = {
        {1, threshold + 0.01, true},
        {1, threshold, false},
        {7, 0.0, true},
        {7, 0.45, false},
        {7, processor, false},
        {39, 1.0, false},
        {SCALE_GUI_SIZE, 1.0, false},
        {15, 0.2, false},
        {17, 0.5, true},
    };
    for (const Case& c : cases)
    {
        plugin->setParamNormalized(c.id, c.normalized);
        EXPECT_EQ(connector.isPresetEdited(), c.edited) << c.id << " at " << c.normalized;
        // Choosing the program again before the next case puts back what it sets, so every case
        // starts from the program's own values.
        plugin->setParamNormalized(kPresetListId, 6.0 / kLastProgram);
    }
    // Chosen again, the program puts back what moved; without a shell nothing is edited.
    plugin->setParamNormalized(1, 0.0);
    ASSERT_TRUE(connector.isPresetEdited());
    plugin->setParamNormalized(kPresetListId, 6.0 / kLastProgram);
    EXPECT_FALSE(connector.isPresetEdited());
    EXPECT_FALSE(GUIPluginConnector(nullptr, nullptr).isPresetEdited());
}

TEST_F(ShellConnectors, ProgramRenameReachesTheHostAndTheProgramName)
{
    std::basic_string<Steinberg::char16> name = STR16("Lead");
    // A rename tells the host once, with `kAllProgramInvalid` as the program index; an unknown
    // list id or index 10 returns `kResultFalse`.
    EXPECT_EQ(plugin->setProgramName(kPresetListId, 0, name.c_str()), kResultTrue);
    const auto changes = handler->programListChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].listId, static_cast<ProgramListID>(kPresetListId));
    EXPECT_EQ(changes[0].programIndex, kAllProgramInvalid);
    String128 readBack{};
    EXPECT_EQ(plugin->getProgramName(kPresetListId, 0, readBack), kResultTrue);
    EXPECT_EQ(std::basic_string<Steinberg::char16>(readBack), STR16("Lead"));
    EXPECT_EQ(plugin->setProgramName(kPresetListId + 1, 0, name.c_str()), kResultFalse);
    EXPECT_EQ(plugin->setProgramName(kPresetListId, 10, name.c_str()), kResultFalse); // one past the last
}

TEST_F(ShellConnectors, LifecycleGuardsAgainstSecondInitializeAndMissingKernel)
{
    // A second `initialize` is refused; after `terminate`, process, tail, parameter count and
    // parameter writes all report failure or zero, and the shell can be initialised again.
    EXPECT_EQ(plugin->initialize(nullptr), kResultFalse);
    EXPECT_EQ(plugin->getParameterCount(), 21);
    plugin->terminate();
    ProcessData data{};
    EXPECT_EQ(plugin->process(data), kResultFalse);
    EXPECT_EQ(plugin->getTailSamples(), 0u);
    EXPECT_EQ(plugin->getParameterCount(), 0);
    EXPECT_EQ(plugin->setParamNormalized(kPresetListId, 0.0), kResultFalse);
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
    EXPECT_EQ(plugin->getParameterCount(), 21);
}

TEST(ShellTransport, TheKernelGetsTheWholeSamplePositionAndTheHostsSampleSize)
{
    ProcessContext context{};
    context.tempo = 120.0;
    // 1 << 33 is past 32 bits, so a narrowed position would fail the check; worked example: -4800
    // samples at 48000 Hz is -0.1 s.
    for (const int64 position : {int64(-4800), int64(0), int64(1) << 33})
    {
        context.projectTimeSamples = position;
        const HostTimeInfo time = hostTimeOf(&context, 48000.0);
        EXPECT_EQ(time.samplePosition, position);
        EXPECT_DOUBLE_EQ(time.timeSeconds, double(position) / 48000.0);
        EXPECT_EQ(time.tempoBPM, 120.0);
    }

    IPtr<VST3Plugin> plugin = owned(new VST3Plugin());
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
    // The kernel hears the sample size in bits (the module processes 32-bit samples only).
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(plugin->setupProcessing(setup), kResultOk);
    plugin->setActive(true);
    // The kernel is given 32 bits for `kSample32`.
    EXPECT_EQ(plugin->getKernel()->getBitDepth(), 32u);
    plugin->setActive(false);
    plugin->terminate();
}

} // namespace
