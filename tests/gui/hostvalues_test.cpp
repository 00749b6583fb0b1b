// What the shipped editor shows of the host's values and tells the host: a list value between two entries
// shows the entry the host and the DSP run (entry floor(n * count), the last from (count - 1) / count up, as
// the host's list parameter maps it), the wheel over the page buttons and the menus moves whole entries, and
// a value that came through the host's normalised mapping shows the decimal it was set to.
#include "offscreentimers.h"
#include "scaletable.h"
#include "shippededitor.h"

#include <cmath>
#include <string>
#include <vector>

namespace VSTGUI::Test
{
namespace
{

constexpr int32_t kThreshold = 1;
constexpr int32_t kAttack = 2;
constexpr int32_t kRelease = 3;
constexpr int32_t kProcessor = 7;
constexpr int32_t kTimeConstant = 8;
constexpr int32_t kCompOnOff = 9;
constexpr int32_t kCriticalFreq = 10;
constexpr int32_t kInputChannel = 14;
constexpr int32_t kPageSwitchTag = 39;

class HostValues : public ShippedEditor
{
protected:
    // Opens the editor on `page` with the host holding `normalized` for `tag`.
    void openWith(int32_t tag, double normalized, int32_t page)
    {
        gui.closeEditor();
        connector = FakeConnector(parameters);
        connector.normalized[kPageSwitchTag] = listNormalized(page, kPageCount);
        connector.normalized[tag] = normalized;
        ASSERT_TRUE(open());
    }
    // The page the page switch shows, and the one its segment button selects.
    int32_t shownPage() const
    {
        auto* segments = findControl<CSegmentButton>(frame(), kPageSwitchTag);
        const auto* pages = dynamic_cast<const UIViewSwitchContainer*>(
            dynamic_cast<const CViewContainer*>(frame()->getView(0))->getView(0));
        if (!segments || !pages || segments->getSelectedSegment() != pages->getCurrentViewIndex())
            return -1;
        return pages->getCurrentViewIndex();
    }
    // The entry every control of a list parameter shows: its menus' entry, its switches' state; -1 when
    // they disagree or none shows.
    int32_t shownEntry(int32_t tag) const
    {
        if (tag == kPageSwitchTag)
            return shownPage();
        if (tag == SCALE_GUI_SIZE)
        {
            for (int32_t size = 0; size < 6; ++size)
                if (gui.getZoomFactor() == zoomFactorForSize(size) &&
                    findControl<COptionMenu>(frame(), tag)->getCurrentIndex() == size)
                    return size;
            return -1;
        }
        int32_t entry = -1;
        for (const CControl* control : controlsWithTag(frame(), tag))
        {
            const auto* menu = dynamic_cast<const COptionMenu*>(control);
            const int32_t shown =
                menu ? menu->getCurrentIndex() : (control->getValueNormalized() > 0.5f ? 1 : 0);
            if (entry != -1 && shown != entry)
                return -1;
            entry = shown;
        }
        return entry;
    }
};

// Host values between entries, from MIDI learn or a host's own automation curve: the editor shows the entry
// the DSP runs, the one the host's list parameter names (tests/vst3 check the DSP and the host at the same
// values).
TEST_F(HostValues, AListValueBetweenEntriesShowsTheEntryTheDspRuns)
{
    struct Case
    {
        const char* parameter;
        int32_t tag;
        double normalized;
        int32_t entry;
    };
    const Case cases[] = {
        {"Processor", kProcessor, 0.2, 0},          {"Processor", kProcessor, 0.3, 1},
        {"Processor", kProcessor, 0.74, 2},         {"Processor", kProcessor, 0.8, 3},
        {"Time Constant", kTimeConstant, 0.3, 0},   {"Time Constant", kTimeConstant, 0.5, 1},
        {"CompOFFON", kCompOnOff, 0.4, 0},          {"CompOFFON", kCompOnOff, 0.5, 1},
        {"Input Channel", kInputChannel, 0.45, 0},  {"Input Channel", kInputChannel, 0.55, 1},
        {"Scale GUI", SCALE_GUI_SIZE, 0.1, 0},      {"Scale GUI", SCALE_GUI_SIZE, 0.3, 1},
        {"Scale GUI", SCALE_GUI_SIZE, 0.88, 5},     {"VIEW", kPageSwitchTag, 0.2, kMainPage},
        {"VIEW", kPageSwitchTag, 0.3, kFilterPage}, {"VIEW", kPageSwitchTag, 0.6, kOptionsPage},
        {"VIEW", kPageSwitchTag, 0.76, kAboutPage},
    };
    for (const Case& c : cases)
    {
        openWith(c.tag, c.normalized, kOptionsPage);
        EXPECT_EQ(shownEntry(c.tag), c.entry) << c.parameter << " at " << c.normalized;
        EXPECT_EQ(gui.findBinding(c.tag)->referenceParameter.getControlValue(), c.entry) << c.parameter;
    }
    // Just below a boundary in the host's double precision: a float would round 0.2499999999 up to 0.25.
    openWith(kProcessor, 0.2499999999, kOptionsPage);
    EXPECT_EQ(shownEntry(kProcessor), 0);
}

// Over the page buttons and the menus a notch down goes to the next entry and a notch up to the previous
// one, and the host hears only whole entries.
TEST_F(HostValues, TheWheelOverThePageButtonsAndTheMenusReportsWholeEntries)
{
    const auto wheel = [this](int32_t tag, float distance)
    {
        const CControl* control = controlsWithTag(frame(), tag).front();
        CPoint where = control->getViewSize().getCenter();
        control->localToFrame(where);
        frame()->platformOnMouseWheel(frame()->getTransform().transform(where), kMouseWheelAxisY, distance,
                                      0);
    };
    struct Case
    {
        int32_t tag;
        double start;
        std::vector<float> notches; // up positive
        std::vector<double> reported;
    };
    const Case cases[] = {
        {kPageSwitchTag, 0.0, {-1.f, -1.f, 1.f, -0.5f, -0.5f}, {1.0 / 3.0, 2.0 / 3.0, 1.0 / 3.0, 2.0 / 3.0}},
        {kProcessor, 0.0, {-1.f, -2.f, -1.f, 1.f}, {1.0 / 3.0, 1.0, 2.0 / 3.0}},
        {kTimeConstant, 0.0, {-1.f, 0.5f, 0.5f}, {1.0, 0.0}},
        {SCALE_GUI_SIZE, 0.6, {1.f, -2.f}, {0.4, 0.8}},
    };
    for (const Case& c : cases)
    {
        openWith(c.tag, c.start, c.tag == kPageSwitchTag ? kMainPage : kOptionsPage);
        connector.reports.clear();
        for (const float notch : c.notches)
            wheel(c.tag, notch);
        Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
        std::vector<double> reported;
        for (const auto& report : connector.reports)
        {
            EXPECT_EQ(report.id, static_cast<uint32_t>(c.tag));
            EXPECT_EQ(report.actual, std::floor(report.actual)) << "a whole entry";
            reported.push_back(report.normalized);
        }
        EXPECT_EQ(reported, c.reported) << c.tag;
    }
}

// A host stores and sends normalised values; what they map back to shows the decimal the value was set to,
// also when the host kept the normalised value in single precision or a saved project holds the float the
// value became (a typed -24 saved as -23.999998).
TEST_F(HostValues, AValueThroughTheHostsNormalisedMappingShowsItsDecimal)
{
    const auto linear = [](double value, double min, double max) { return (value - min) / (max - min); };
    struct Case
    {
        int32_t tag;
        int32_t page;
        double normalized;
        const char* shown;
    };
    const Case cases[] = {
        {kThreshold, kMainPage, linear(-20.0, -60.0, 0.0), "-20.00 dB"},
        {kThreshold, kMainPage, static_cast<float>(linear(-20.0, -60.0, 0.0)), "-20.00 dB"},
        {kThreshold, kMainPage, linear(-23.999998, -60.0, 0.0), "-24.00 dB"},
        {kThreshold, kMainPage, static_cast<float>(0.49), "-30.60 dB"},
        {kThreshold, kMainPage, linear(-30.595, -60.0, 0.0), "-30.59 dB"}, // a value between decimals is cut
        {kAttack, kMainPage, static_cast<float>(linear(20.0, 1.0, 300.0)), "20.00 mSec"},
        {kRelease, kMainPage, static_cast<float>(linear(1000.0, 20.0, 5000.0)), "1000.00 mSec"},
        {kCriticalFreq, kFilterPage, static_cast<float>(linear(265.0, 20.0, 1000.0)), "265.00 Hz"},
    };
    for (const Case& c : cases)
    {
        openWith(c.tag, c.normalized, c.page);
        EXPECT_EQ(findControl<CTextEdit>(frame(), c.tag)->getText(), c.shown) << c.normalized;
    }

    // A knob dragged to -30.60 dB (0.49 in its float) shows -30.60 dB.
    openWith(kThreshold, 1.0, kMainPage);
    auto* knob = findControl<CAnimKnob>(frame(), kThreshold);
    knob->beginEdit();
    knob->setValueNormalized(0.49f);
    knob->valueChanged();
    knob->endEdit();
    EXPECT_EQ(findControl<CTextEdit>(frame(), kThreshold)->getText(), "-30.60 dB");
}

// The preset menu beside the page buttons shows the host's current program and, once a setting the program
// sets has moved off it, a star after its name, also in a menu built again at another size; a pick is one
// gesture of the program change with the entry's value.
TEST_F(HostValues, ThePresetMenuShowsTheCurrentPresetAndMarksItEdited)
{
    constexpr int32_t kPresetCount = 10;
    openWith(PRESET_LIST, listNormalized(3, kPresetCount), kMainPage);
    const auto shown = [this] { return findControl<COptionMenu>(frame(), PRESET_LIST)->getDisplayString(); };
    ASSERT_EQ(findControl<COptionMenu>(frame(), PRESET_LIST)->getNbEntries(), kPresetCount);
    EXPECT_EQ(shown(), "Always-On Leveller");

    connector.presetEdited = true;
    tick();
    EXPECT_EQ(shown(), "Always-On Leveller *");
    gui.applyScale(4);
    EXPECT_EQ(shown(), "Always-On Leveller *");
    connector.presetEdited = false;
    tick();
    EXPECT_EQ(shown(), "Always-On Leveller");

    connector.calls.clear();
    findControl<COptionMenu>(frame(), PRESET_LIST)->selectEntry(1);
    EXPECT_EQ(shown(), "Funk Squash");
    const std::string id = std::to_string(PRESET_LIST);
    EXPECT_EQ(connector.calls, (std::vector<std::string>{"b" + id, "p" + id, "e" + id}));
    ASSERT_FALSE(connector.reports.empty());
    EXPECT_DOUBLE_EQ(connector.reports.back().normalized, listNormalized(1, kPresetCount));
}

} // namespace
} // namespace VSTGUI::Test
