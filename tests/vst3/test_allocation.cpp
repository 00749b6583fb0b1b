// The audio path allocates nothing: a counting global operator new, armed only while process runs, or while
// the kernel side feeds the editor's custom views.
#include "bundlefixture.h"
#include "connectors.h"
#include "customknobview.h"
#include "waveview.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

namespace
{

std::atomic<bool> armed{false};
std::atomic<long> allocations{0};

void* countedAllocate(std::size_t size)
{
    if (armed.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Counts the allocations made by `work`, wherever in the process they happen.
template <typename Work>
long allocationsDuring(Work&& work)
{
    allocations = 0;
    armed = true;
    work();
    armed = false;
    return allocations.load();
}

} // namespace

void* operator new(std::size_t size)
{
    return countedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace vst3test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

class Allocation : public BundleTest
{
};

TEST_F(Allocation, CounterSeesTheModulesAllocations)
{
    vst3host::Plugin plugin(*module);
    const auto bytes = plugin.getState();
    // Restoring a state reads it into a buffer inside the module first.
    EXPECT_GT(allocationsDuring([&] { plugin.setComponentStateOnly(bytes); }), 0);
}

TEST_F(Allocation, ProcessAllocatesNothing)
{
    vst3host::Plugin plugin(*module);
    plugin.prepare(48000.0, 512);
    vst3host::ProcessHarness harness(vst3host::ProcessHarness::layoutOf(plugin, 512, 48000.0));
    std::int64_t phase = 0;
    fillSine(harness.input(0, 0), 0.5, 0.01, phase);
    fillSine(harness.input(1, 0), 0.5, 0.02, phase);

    for (int block = 0; block < 64; ++block)
    {
        auto& changes = harness.inputChanges();
        changes.addChange(kThreshold, 0, thresholdNormalized(-30.0 - block % 7));
        changes.addChange(kRatio, 5, ratioNormalized(2.0 + block % 3));
        changes.addChange(kCompOnOff, 0, 1.0);
        changes.addChange(kSignalSource, 0, block % 2);
        changes.addChange(kBypass, 0, block % 16 == 15 ? 1.0 : 0.0);
        harness.inputEvents().addNoteOn(block % 512, 0, 60, 0.5f);
        EXPECT_EQ(allocationsDuring([&] { harness.process(plugin.processor(), block % 4 == 0 ? 0 : 512); }),
                  0)
            << "block " << block;
    }
}

// What the audio thread may hand the editor's views through their handles: values and messages, which the
// views queue for their next refresh on the UI thread, with nothing allocated (while the views keep up).
TEST(ViewAllocation, PushingToCustomViewsAllocatesNothing)
{
    using Steinberg::Vst::Tessel::CustomViewController;
    VSTGUI::WaveView wave(VSTGUI::CRect(0, 0, 64, 16), nullptr, 1);
    VSTGUI::CustomKnobView knob(VSTGUI::CRect(0, 0, 16, 16), nullptr, 2, 1, 16, nullptr, VSTGUI::CPoint());
    CustomViewController waveHandle(&wave);
    CustomViewController knobHandle(&knob);
    for (int refresh = 0; refresh < 5; ++refresh)
    {
        std::string_view reply;
        const long counted = allocationsDuring(
            [&]
            {
                for (int i = 0; i < 7; ++i)
                {
                    waveHandle.pushValue(0.05 * i);
                    ViewMessage opacity;
                    opacity.messageType = kViewMessageOpacity;
                    opacity.value = 0.5;
                    knobHandle.receiveMessage(&opacity);
                }
                ViewMessage greeting;
                greeting.messageType = kViewMessageGreeting;
                greeting.queryText = kViewGreeting;
                knobHandle.receiveMessage(&greeting);
                reply = greeting.replyText;
            });
        EXPECT_EQ(counted, 0) << "refresh " << refresh;
        EXPECT_EQ(reply, kViewGreetingReply);
        waveHandle.refreshView();
        knobHandle.refreshView();
    }
    // Handed over, the handles pass nothing on.
    waveHandle.setView(nullptr);
    knobHandle.setView(nullptr);
    waveHandle.pushValue(1.0);
    EXPECT_EQ(waveHandle.getView(), nullptr);
}

} // namespace
} // namespace vst3test
