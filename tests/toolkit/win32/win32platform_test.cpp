// The Win32 platform's services: images decoded through WIC, resources found by name in the module the
// platform was installed with, and timers that fire from the GUI thread's message loop.
#include "cbitmap.h"
#include "cvstguitimer.h"
#include "platform/iplatformfactory.h"
#include "win32bitmap.h"
#include "win32platform.h"

#include "../tinypng.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{

using namespace VSTGUI;

// Installs the platform once per suite with the test program's module handle, so resources are
// looked up in this program.
class Win32Platform : public testing::Test
{
protected:
    // The test program carries its resources as the plug-in does (win32test.rc).
    static void SetUpTestSuite() { Win32::install(GetModuleHandleW(nullptr)); }
};

// Gives an empty vector when the bitmap has no Win32 platform bitmap, so the comparison fails
// instead of dereferencing null.
std::vector<std::uint8_t> pixelsOf(const CBitmap& bitmap)
{
    const auto* image = dynamic_cast<const Win32::Win32Bitmap*>(bitmap.getPlatformBitmap());
    return image ? image->pixels() : std::vector<std::uint8_t>{};
}

TEST_F(Win32Platform, DecodesPngIntoPremultipliedBgra)
{
    // The expected bytes are in B, G, R, A order, so red is 0,0,255,255 and blue is 255,0,0,255;
    // both are opaque, so premultiplying leaves them as they are.
    const auto bitmap = CBitmap::fromPNG(VSTGUI::Test::kTinyPNG, sizeof VSTGUI::Test::kTinyPNG);
    ASSERT_TRUE(bitmap && bitmap->isLoaded());
    EXPECT_EQ(bitmap->getSize(), CPoint(2, 1));
    // Opaque red, then opaque blue.
    EXPECT_EQ(pixelsOf(*bitmap), (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));

    // Starts like a PNG but cannot be decoded, so fromPNG must return no bitmap.
    const std::uint8_t notAnImage[] = {'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_FALSE(CBitmap::fromPNG(notAnImage, sizeof notAnImage));
}

TEST_F(Win32Platform, FindsTheModulesResourcesByNameInAnyCase)
{
    // The same resource must be found whatever the case of its name.
    for (const char* name : {"tiny.png", "TINY.PNG", "Tiny.Png"})
    {
        SCOPED_TRACE(name);
        const CBitmap bitmap{CResourceDescription(name)};
        ASSERT_TRUE(bitmap.isLoaded());
        EXPECT_EQ(bitmap.getSize(), CPoint(2, 1));
    }
    // An unknown name gives a bitmap that is simply not loaded.
    EXPECT_FALSE(CBitmap{CResourceDescription("missing.png")}.isLoaded());
}

TEST_F(Win32Platform, TimersFireFromTheMessageLoopOfTheThreadThatStartedThem)
{
    const DWORD guiThread = GetCurrentThreadId();
    int fired = 0;
    bool otherThread = false;
    auto timer = makeOwned<CVSTGUITimer>(
        [&](CVSTGUITimer*)
        {
            ++fired;
            otherThread |= GetCurrentThreadId() != guiThread;
        },
        10, true);
    ASSERT_TRUE(timer->isRunning());

    // Dispatches this thread's messages until `done` holds or the time runs out;
    // MsgWaitForMultipleObjects waits up to 5 ms for new input so the loop does not spin.
    const auto pump = [](std::chrono::milliseconds duration, const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end && !done())
        {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    };
    // Stops as soon as three ticks have arrived, or after five seconds.
    pump(std::chrono::seconds(5), [&] { return fired >= 3; });
    EXPECT_GE(fired, 3);
    // Every tick must run on the thread that started the timer.
    EXPECT_FALSE(otherThread);

    timer->stop();
    const int afterStop = fired;
    // About ten intervals of pumping after stop must bring no further tick.
    pump(std::chrono::milliseconds(100), [] { return false; });
    EXPECT_EQ(fired, afterStop);
}

} // namespace
