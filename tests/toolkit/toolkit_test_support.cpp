#include "toolkit_test_support.h"

#include "cairoexit.h"
#include "offscreenplatform.h"

namespace VSTGUI::Test
{
namespace
{

// Installs the offscreen platform before the first test, and releases the font caches after the last one
// so that the leak checker sees a clean heap.
class OffscreenPlatform : public ::testing::Environment
{
public:
    void SetUp() override { Offscreen::install(); }
    void TearDown() override { releaseFontCachesAtExit(); }
};

const auto* const offscreenPlatform = ::testing::AddGlobalTestEnvironment(new OffscreenPlatform);

} // namespace
} // namespace VSTGUI::Test
