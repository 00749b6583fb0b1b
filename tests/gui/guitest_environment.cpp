// Installs the offscreen platform and registers the shipped UI description before the first test, and
// releases the font caches after the last one so that the leak checker sees a clean heap.
#include "cairoexit.h"
#include "guitest_support.h"
#include "offscreenplatform.h"

#include <gtest/gtest.h>

namespace VSTGUI::Test
{
namespace
{

class GuiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Offscreen::install();
        ASSERT_TRUE(registerShippedDescription()) << VORNIK_UIDESC_FILE;
    }
    void TearDown() override { releaseFontCachesAtExit(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

} // namespace
} // namespace VSTGUI::Test
