// The platform seam (what the toolkit does with and without a platform factory), timers (hand-driven and
// on a frame's run loop), the file selector and the file stream.
#include "toolkit_test_support.h"

#include "cairoplatformfactory.h"
#include "offscreenplatform.h"
#include "offscreentimers.h"
#include "tinypng.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace VSTGUI::Test
{
namespace
{

// Records each notification's sender and message in order, answering every one as notified.
class TimerTarget : public CBaseObject
{
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        senders.push_back(sender);
        messages.emplace_back(message);
        return kMessageNotified;
    }
    std::vector<CBaseObject*> senders;
    std::vector<std::string> messages;
};

TEST(Timer, FiresTheTargetOncePerElapsedPeriodWithTheTimerMessage)
{
    auto target = makeOwned<TimerTarget>();
    // The false argument leaves the timer stopped, so the 500 ms advanced before start() fire
    // nothing.
    auto timer = makeOwned<CVSTGUITimer>(target.get(), 100, false);
    Offscreen::advanceTimers(500);
    EXPECT_TRUE(target->messages.empty());
    ASSERT_TRUE(timer->start());
    Offscreen::advanceTimers(99);
    EXPECT_TRUE(target->messages.empty());
    // 99 + 201 = 300 ms since start at a 100 ms period gives three fires.
    Offscreen::advanceTimers(201);
    ASSERT_EQ(target->messages.size(), 3u);
    EXPECT_EQ(target->messages[0], "timer fired");
    EXPECT_EQ(target->senders[0], timer.get());

    timer->setFireTime(50); // restarts with the new period
    Offscreen::advanceTimers(100);
    // 100 ms at the new 50 ms period gives two more fires, five in all.
    EXPECT_EQ(target->messages.size(), 5u);
    timer->stop();
    Offscreen::advanceTimers(1000);
    EXPECT_EQ(target->messages.size(), 5u);
    // stop() also removes the timer from the offscreen set of running timers.
    EXPECT_EQ(Offscreen::runningTimerCount(), 0u);
}

TEST(Timer, ACallbackMayStopItsOwnTimer)
{
    int fired = 0;
    // A timer built from a callback and an interval runs at once. Stopping itself inside its first
    // call leaves one fire in 100 ms rather than ten.
    auto timer = makeOwned<CVSTGUITimer>(
        [&](CVSTGUITimer* t)
        {
            ++fired;
            t->stop();
        },
        10);
    Offscreen::advanceTimers(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isRunning());
}

TEST(Timer, DestroyingARunningTimerUnregistersIt)
{
    {
        auto timer = makeOwned<CVSTGUITimer>([](CVSTGUITimer*) {}, 10);
        // A callback timer counts as running as soon as it is made. Leaving the scope destroys it,
        // and it must then drop out of the running set.
        EXPECT_EQ(Offscreen::runningTimerCount(), 1u);
    }
    EXPECT_EQ(Offscreen::runningTimerCount(), 0u);
}

// A platform that keeps resources of its own, as a Windows module does.
class ResourcePlatform final : public CairoPlatformFactory
{
public:
    // Answers these two names with the tiny PNG and every other name with an empty span.
    std::span<const std::uint8_t> findResource(const std::string& name) const noexcept override
    {
        if (name == "shared.png" || name == "platform.png")
            return kTinyPNG;
        return {};
    }
};

TEST(PlatformFactory, NamesTheRegistryLacksAreLookedUpByThePlatform)
{
    // The platform factory is global, so the previous one is kept and put back at the end of the
    // test.
    auto previous = setPlatformFactory(std::make_unique<ResourcePlatform>());
    Offscreen::install(); // keeps the factory installed before it
    const std::uint8_t registered[] = {1, 2, 3};
    // Registered as "Shared.png" yet expected for "shared.png": the registry is consulted before
    // the platform and matches regardless of case.
    registerResource("Shared.png", registered);

    EXPECT_EQ(findResource("shared.png").data(), registered) << "the registry answers first";
    EXPECT_EQ(findResource("platform.png").data(), kTinyPNG);
    EXPECT_TRUE(findResource("neither.png").empty());
    auto bitmap = makeOwned<CBitmap>(CResourceDescription("platform.png"));
    // The bitmap loads from the bytes the platform returned, sized 2 by 1.
    EXPECT_EQ(bitmap->getSize(), CPoint(2, 1));

    unregisterResource("Shared.png");
    setPlatformFactory(std::move(previous));
}

// Acts as a host run loop. It accepts every event handler and records each timer handler with its
// interval, so a test can fire the handler by hand.
class FakeRunLoop : public IPlatformRunLoop
{
public:
    bool registerEventHandler(int, IEventHandler*) override { return true; }
    bool unregisterEventHandler(IEventHandler*) override { return true; }
    bool registerTimer(std::uint64_t intervalMs, ITimerHandler* handler) override
    {
        timers.emplace_back(handler, intervalMs);
        return true;
    }
    bool unregisterTimer(ITimerHandler* handler) override
    {
        // Removes every entry for the handler, so a handler registered twice is dropped entirely.
        std::erase_if(timers, [handler](const auto& entry) { return entry.first == handler; });
        return true;
    }
    std::vector<std::pair<ITimerHandler*, std::uint64_t>> timers;
};

TEST(Timer, RunsOnTheRunLoopOfAnOpenFrameWhileItIsOpen)
{
    auto runLoop = makeOwned<FakeRunLoop>();
    FrameConfig config;
    config.runLoop = runLoop.get();
    auto frame = makeOwned<CFrame>(CRect(0, 0, 10, 10), nullptr);
    // Opening with a config that names a run loop makes that loop the current one until the frame
    // closes.
    ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen, &config));
    EXPECT_EQ(getCurrentRunLoop(), runLoop.get());

    auto target = makeOwned<TimerTarget>();
    // Started (true) while the frame is open, the timer registers with the frame's run loop at 50
    // ms, not with the offscreen timer set.
    auto timer = makeOwned<CVSTGUITimer>(target.get(), 50, true);
    ASSERT_EQ(runLoop->timers.size(), 1u);
    EXPECT_EQ(runLoop->timers[0].second, 50u);
    EXPECT_EQ(Offscreen::runningTimerCount(), 0u);
    // Calling the recorded handler directly stands for the run loop firing once.
    runLoop->timers[0].first->onTimer();
    EXPECT_EQ(target->messages.size(), 1u);
    timer->stop();
    EXPECT_TRUE(runLoop->timers.empty());

    frame->close();
    // Closing the frame clears the current run loop, so a timer started afterwards falls back to
    // the offscreen timers.
    EXPECT_EQ(getCurrentRunLoop(), nullptr);
    timer->start();
    EXPECT_TRUE(runLoop->timers.empty());
    EXPECT_EQ(Offscreen::runningTimerCount(), 1u);
}

// Installs a platform factory whose file dialog records the request and gives `answer`; puts the
// previous factory back afterwards.
class FileSelectorTest : public ::testing::Test
{
protected:
    // Answers every dialog request by storing it in the owning fixture and returning the fixture's
    // current answer.
    class DialogFactory final : public CairoPlatformFactory
    {
    public:
        explicit DialogFactory(FileSelectorTest& owner) : test(owner) {}
        std::optional<std::string> runFileSelector(const FileSelectorRequest& request) const override
        {
            test.seen = request;
            return test.answer;
        }

    private:
        FileSelectorTest& test;
    };

    void TearDown() override { setPlatformFactory(std::move(previous)); }

    std::optional<std::string> answer;
    FileSelectorRequest seen;
    // Declared after answer and seen, so both exist before the factory that refers back to this
    // fixture is installed. TearDown restores the factory returned here.
    std::unique_ptr<IPlatformFactory> previous = setPlatformFactory(std::make_unique<DialogFactory>(*this));
};

TEST_F(FileSelectorTest, RunsThePlatformDialogWithTheRequestAndAnswersItsChoice)
{
    answer = "/tmp/Preset_X.txt";
    SharedPointer<CNewFileSelector> selector =
        owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile));
    selector->setTitle("Save Preset File");
    selector->setDefaultSaveName("Preset_X.txt");
    ASSERT_TRUE(selector->runModal());
    EXPECT_EQ(seen.style, FileSelectorRequest::Style::kSelectSaveFile);
    EXPECT_EQ(seen.title, "Save Preset File");
    EXPECT_EQ(seen.defaultSaveName, "Preset_X.txt");
    // The chosen path is the only selected file, and asking past it gives null.
    EXPECT_EQ(selector->getNumSelectedFiles(), 1u);
    EXPECT_STREQ(selector->getSelectedFile(0), "/tmp/Preset_X.txt");
    EXPECT_EQ(selector->getSelectedFile(1), nullptr);
}

TEST_F(FileSelectorTest, CancelAnEmptyChoiceOrNoPlatformFactorySelectNothing)
{
    // answer starts as nullopt, which the selector treats as a cancelled dialog.
    SharedPointer<CNewFileSelector> selector = owned(CNewFileSelector::create());
    EXPECT_FALSE(selector->runModal());
    // An empty path counts as no choice.
    answer = "";
    EXPECT_FALSE(selector->runModal());
    answer = "/tmp/chosen";
    // Without a factory, no dialog runs, even with an answer waiting.
    setPlatformFactory(nullptr);
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
}

TEST(FileStream, WritesWithTruncationAndReadsBack)
{
    const auto path = (std::filesystem::temp_directory_path() / "vornik_toolkit_stream_test.txt").string();
    {
        // The old content is longer than what follows, so the length of the read-back shows
        // whether truncation happened.
        std::ofstream old(path);
        old << "old content that is longer";
    }
    {
        // The inner scope closes the writer before the file is read.
        CFileStream stream;
        ASSERT_TRUE(stream.open(path.c_str(), CFileStream::kWriteMode | CFileStream::kTruncateMode));
        stream << "line\n";
        EXPECT_EQ(stream.writeRaw("ab", 2), 2u);
    }
    CFileStream reader;
    ASSERT_TRUE(reader.open(path.c_str(), CFileStream::kReadMode));
    char buffer[64] = {};
    // "line\n" plus "ab" is 7 bytes, and none of the longer old text remains. The zeroed buffer
    // terminates the string built from it.
    EXPECT_EQ(reader.readRaw(buffer, sizeof buffer), 7u);
    EXPECT_EQ(std::string(buffer), "line\nab");
    reader.close();
    std::remove(path.c_str());

    CFileStream missing;
    // The directory does not exist, so open fails and a later write reports 0 bytes.
    EXPECT_FALSE(
        missing.open("/nonexistent/dir/file.txt", CFileStream::kWriteMode | CFileStream::kTruncateMode));
    EXPECT_EQ(missing.writeRaw("x", 1), 0u);
}

} // namespace
} // namespace VSTGUI::Test
