// The views the kernel side feeds: the wave view's columns and drawing, the knob view's messages.
#include "customknobview.h"
#include "guitest_support.h"
#include "offscreenframe.h"
#include "waveview.h"

#include <gtest/gtest.h>

namespace VSTGUI::Test
{
namespace
{

// The history holds one float per pixel of width, truncated: 210.7 - 10 = 200.7 gives 200 entries.
// Each refresh with pushed values writes one entry, the magnitude of the largest value pushed
// since the last refresh, and advances the write index.
TEST(WaveView, EachRefreshStoresTheMagnitudeOfItsLargestValueAsOneColumn)
{
    const auto view = makeOwned<WaveView>(CRect(10, 0, 210.7, 40), nullptr, -1);
    ASSERT_EQ(view->getHistory().size(), 200u);

    struct Refresh
    {
        std::vector<double> pushed;
        double stored;
    };
    // {-0.9, -0.2, -0.5} stores 0.2: the largest value is -0.2, and its magnitude is kept.
    const Refresh refreshes[] = {
        {{-0.8, 0.3}, 0.3f}, // the largest value, not the largest magnitude
        {{-0.8}, 0.8f},
        {{-0.9, -0.2, -0.5}, 0.2f},
        {{0.123456789}, 0.123456789f}, // rounded to single precision
    };
    int32_t column = 0;
    for (const auto& refresh : refreshes)
    {
        for (const double value : refresh.pushed)
            view->pushValue(value);
        view->refreshView();
        EXPECT_EQ(view->getHistory()[static_cast<std::size_t>(column)], refresh.stored) << column;
        EXPECT_EQ(view->getWriteIndex(), ++column);
    }
    // Nothing pushed: no column.
    view->refreshView();
    EXPECT_EQ(view->getWriteIndex(), column);
    // The write index wraps after the last entry.
    for (int i = column; i < 200; ++i)
    {
        view->pushValue(0.5);
        view->refreshView();
    }
    // Filling entries 4 to 199 brings the index back to 0, and the next column overwrites entry 0.
    EXPECT_EQ(view->getWriteIndex(), 0);
    view->pushValue(0.25);
    view->refreshView();
    EXPECT_EQ(view->getHistory()[0], 0.25);
    EXPECT_EQ(view->getWriteIndex(), 1);
}

// A pixel counts as column colour when its blue exceeds both red and green by more than 100, so
// the grey background (200, 200, 200) does not.
bool isColumnPixel(const CColor& pixel)
{
    return pixel.blue > pixel.red + 100 && pixel.blue > pixel.green + 100;
}

// Column 0 is the frame, so the newest value is drawn at x = 1 and older ones to its right. Each
// is a vertical bar centred on row 20 whose length is the value times the height: 0.25 of 40 is 10
// rows.
TEST(WaveView, DrawsTheNewestColumnAtTheLeftAroundTheMiddleAndRepaintsOnEveryRefresh)
{
    const auto frame = makeOwned<CFrame>(CRect(0, 0, 200, 40), nullptr);
    ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    auto* view = new WaveView(CRect(0, 0, 200, 40), nullptr, -1);
    frame->addView(view);
    // Oldest first: a full column, half the height, a quarter.
    for (const double level : {1.0, 0.5, 0.25})
    {
        view->pushValue(level);
        view->refreshView();
    }
    Offscreen::renderFrame(frame);
    const auto* image = Offscreen::getOffscreenFrame(frame);
    struct Probe
    {
        int x;
        int y;
        bool column;
    };
    const Probe probes[] = {
        {1, 22, true},    {1, 12, false}, // 0.25 of 40: rows 15 to 25
        {2, 12, true},    {2, 8, false},  // 0.5: rows 10 to 30
        {3, 2, true},     {3, 37, true},  // 1: the whole height
        {4, 12, false},   {4, 20, true},  // no level: the centre tick only
        {0, 20, false},                   // column 0 is the frame
        {150, 12, false}, {150, 20, true},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(isColumnPixel(image->getPixel(probe.x, probe.y)), probe.column)
            << probe.x << ", " << probe.y;
    EXPECT_EQ(image->getPixel(60, 5), CColor(200, 200, 200));

    // A finished render leaves no invalid region, so the region seen next comes from refreshView,
    // even with nothing pushed.
    EXPECT_FALSE(image->hasInvalidRegion());
    view->refreshView();
    EXPECT_TRUE(image->hasInvalidRegion());
}

// A greeting of exactly kViewGreeting is answered inside receiveMessage with kViewGreetingReply
// and a pointer to the knob. An opacity message is only queued, and alpha changes at the next
// refreshView.
TEST(CustomKnobView, AnswersTheGreetingAtOnceAndAppliesQueuedOpacityAtTheNextRefresh)
{
    const auto knob = makeOwned<CustomKnobView>(CRect(0, 0, 10, 10), nullptr, 4, 0, 0, nullptr, CPoint());
    struct Case
    {
        int32_t type;
        std::string query;
        double value;
        bool answered;
    };
    const std::string greeting(kViewGreeting);
    // Unanswered: the greeting text under the opacity type, the greeting one character short or
    // long, empty text, and the right text under type 1.
    const Case cases[] = {
        {kViewMessageGreeting, greeting, 0.9, true},
        {kViewMessageOpacity, greeting, 0.5, false},
        {kViewMessageGreeting, greeting.substr(0, 11), 0.7, false},
        {kViewMessageGreeting, greeting + "!", 0.7, false},
        {kViewMessageGreeting, "", 0.7, false},
        {1, greeting, 0.2, false},
    };
    for (const auto& c : cases)
    {
        ViewMessage message;
        message.messageType = c.type;
        message.queryText = c.query;
        message.value = c.value;
        knob->receiveMessage(&message);
        EXPECT_EQ(message.replyText, c.answered ? std::string(kViewGreetingReply) : std::string()) << c.query;
        EXPECT_EQ(message.replyPointer, c.answered ? static_cast<void*>(knob.get()) : nullptr) << c.query;
    }
    // These sizes make the cases above exact: substr(0, 11) drops the last of the 12 characters.
    EXPECT_EQ(kViewGreeting.size(), 12u);
    EXPECT_EQ(kViewGreetingReply.size(), 10u);
    // Nothing changes before the refresh; then only the opacity message acts.
    EXPECT_EQ(knob->getAlphaValue(), 1.f);
    knob->refreshView();
    EXPECT_EQ(knob->getAlphaValue(), 0.5f);

    // Queued messages act in order.
    for (const double opacity : {0.25, 0.75})
    {
        ViewMessage message;
        message.messageType = kViewMessageOpacity;
        message.value = opacity;
        knob->receiveMessage(&message);
    }
    // Both queued values apply in arrival order at one refresh, so 0.75 wins; a further refresh
    // with an empty queue leaves it.
    knob->refreshView();
    EXPECT_EQ(knob->getAlphaValue(), 0.75f);
    knob->refreshView();
    EXPECT_EQ(knob->getAlphaValue(), 0.75f);
}

} // namespace
} // namespace VSTGUI::Test
