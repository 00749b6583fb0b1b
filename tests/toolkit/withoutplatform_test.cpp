// The platform-neutral library linked alone, with no platform installed. That this program links with no
// platform library at all is part of the check; at run time every platform service fails cleanly.
#include "platform/iplatformfactory.h"
#include "tinypng.h"
#include "vstgui.h"

#include <gtest/gtest.h>

namespace VSTGUI::Test
{
namespace
{

TEST(WithoutPlatform, NoFrameOpensAndTheFrameStillTakesDrawingRequests)
{
    for (const auto type : {PlatformType::kDefaultNative, PlatformType::kHWND,
                            PlatformType::kX11EmbedWindowID, PlatformType::kOffscreen})
    {
        auto frame = makeOwned<CFrame>(CRect(0, 0, 10, 10), nullptr);
        EXPECT_FALSE(frame->open(nullptr, type)) << platformTypeName(type);
        EXPECT_EQ(frame->getPlatformFrame(), nullptr);
        frame->invalid();
        frame->idle();
    }
}

TEST(WithoutPlatform, BitmapsStayEmptyTimersDoNotStartAndDialogsAreCancelled)
{
    ASSERT_EQ(getPlatformFactory(), nullptr);
    EXPECT_FALSE(CBitmap::fromPNG(kTinyPNG, sizeof kTinyPNG));
    registerResource("tiny.png", kTinyPNG);
    EXPECT_EQ(findResource("TINY.png").data(), kTinyPNG) << "the registry needs no platform";
    EXPECT_TRUE(findResource("other.png").empty());
    auto bitmap = makeOwned<CBitmap>(CResourceDescription("tiny.png"));
    EXPECT_FALSE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getSize(), CPoint(0, 0));
    unregisterResource("tiny.png");

    int fired = 0;
    auto timer = makeOwned<CVSTGUITimer>([&](CVSTGUITimer*) { ++fired; }, 10);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_FALSE(timer->start());
    EXPECT_TRUE(timer->stop());
    EXPECT_EQ(fired, 0);

    SharedPointer<CNewFileSelector> selector =
        owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile));
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
}

} // namespace
} // namespace VSTGUI::Test
