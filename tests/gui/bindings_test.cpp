// Control bindings both ways on the shipped editor: user changes reach the connector and the tag's
// other controls, host changes reach every control of the tag, pages keep their bindings, and meters
// follow the timer only.
#include "cvumeterex.h"
#include "shippededitor.h"

namespace VSTGUI::Test
{
namespace
{

constexpr int32_t kThreshold = 1;
constexpr int32_t kAttack = 2;
constexpr int32_t kProcessor = 7;
constexpr int32_t kCompOnOff = 9;
constexpr int32_t kCriticalFreq = 10;
constexpr int32_t kBlend = 17;
constexpr int32_t kPageSwitchTag = 39;
constexpr int32_t kMeterTag = 15;

class Bindings : public ShippedEditor
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(open());
        knob = findControl<CAnimKnob>(frame(), kThreshold);
        edit = findControl<CTextEdit>(frame(), kThreshold);
        ASSERT_NE(knob, nullptr);
        ASSERT_NE(edit, nullptr);
    }
    // What the host-side update handler of an editor does when the host moves a parameter.
    void hostChange(int32_t tag, double actual) { gui.findBinding(tag)->refreshControls(actual, nullptr); }

    CAnimKnob* knob{nullptr};
    CTextEdit* edit{nullptr};
};

TEST_F(Bindings, TheOpenedEditorShowsTheConnectorsValues)
{
    EXPECT_EQ(knob->getValueNormalized(), 1.f);
    EXPECT_EQ(edit->getText(), "0.00 dB");
    // The default a control returns to is the parameter's (Threshold: 0 dB, the top of its range).
    EXPECT_EQ(knob->getDefaultValue(), 1.f);
}

TEST_F(Bindings, AUserChangeIsReportedAndShownInEveryOtherControlOfTheTag)
{
    knob->beginEdit();
    knob->setValueNormalized(0.5f);
    knob->valueChanged();
    knob->endEdit();
    ASSERT_EQ(connector.reports.size(), 1u);
    EXPECT_EQ(connector.reports[0].id, 1u);
    EXPECT_EQ(connector.reports[0].actual, -30.0);
    EXPECT_EQ(connector.reports[0].normalized, 0.5);
    EXPECT_EQ(edit->getText(), "-30.00 dB");
    EXPECT_EQ(knob->getValueNormalized(), 0.5f);
    EXPECT_EQ(gui.findBinding(kThreshold)->referenceParameter.getControlValue(), -30.0);

    // A click on the foot switch: reported, and the small switch of the same parameter follows.
    auto switches = controlsWithTag(frame(), kCompOnOff);
    ASSERT_EQ(switches.size(), 2u);
    const CRect footSwitch = switches[1]->getViewSize();
    CPoint centre = footSwitch.getCenter();
    switches[1]->localToFrame(centre);
    clickAt(frame(), centre);
    ASSERT_EQ(connector.reports.size(), 2u);
    EXPECT_EQ(connector.reports[1].id, static_cast<uint32_t>(kCompOnOff));
    EXPECT_EQ(connector.reports[1].actual, 1.0);
    EXPECT_EQ(switches[0]->getValueNormalized(), 1.f);
}

TEST_F(Bindings, AHostChangeReachesEveryControlOfTheTagAlsoOnAPageShownLater)
{
    hostChange(kThreshold, -12.0);
    EXPECT_FLOAT_EQ(knob->getValueNormalized(), 0.8f);
    EXPECT_EQ(edit->getText(), "-12.00 dB");
    EXPECT_TRUE(connector.reports.empty());

    const int addedAtOpen = gui.added;
    EXPECT_EQ(gui.findBinding(kCriticalFreq), nullptr);
    connector.normalized[kCriticalFreq] = 0.25;
    showPage(frame(), kFilterPage);
    // The Filter page's tags got their bindings (and the editor its hook) as the page was built, and its
    // controls took the host's value.
    ASSERT_NE(gui.findBinding(kCriticalFreq), nullptr);
    EXPECT_GT(gui.added, addedAtOpen);
    auto* filterKnob = findControl<CAnimKnob>(frame(), kCriticalFreq);
    auto* filterEdit = findControl<CTextEdit>(frame(), kCriticalFreq);
    ASSERT_NE(filterKnob, nullptr);
    ASSERT_NE(filterEdit, nullptr);
    EXPECT_FLOAT_EQ(filterKnob->getValueNormalized(), 0.25f);
    EXPECT_EQ(filterEdit->getText(), "265.00 Hz");

    hostChange(kCriticalFreq, 1000.0);
    EXPECT_EQ(filterKnob->getValueNormalized(), 1.f);
    EXPECT_EQ(filterEdit->getText(), "1000.00 Hz");
}

TEST_F(Bindings, AControlHeldByTheUserIsNotMovedByTheHost)
{
    knob->beginEdit();
    hostChange(kThreshold, -12.0);
    EXPECT_EQ(knob->getValueNormalized(), 1.f);
    EXPECT_EQ(edit->getText(), "0.00 dB");
    EXPECT_EQ(gui.findBinding(kThreshold)->referenceParameter.getControlValue(), 0.0);
    knob->endEdit();
    hostChange(kThreshold, -12.0);
    EXPECT_FLOAT_EQ(knob->getValueNormalized(), 0.8f);
}

// Typed text is read as the user means it: units or their start, an SI prefix ("1k" is 1000 Hz, "20 ms" of
// milliseconds is 20), a decimal comma; the value within the range is reported with its normalised value in
// double precision, so that the host maps it back onto the value typed. Anything else restores the field.
TEST_F(Bindings, TextTypedIntoAValueEditIsReadAsTheUserMeansItWithinTheRange)
{
    struct Case
    {
        int32_t tag;
        const char* typed;
        bool reported;
        double actual;
        const char* shown;
    };
    const Case cases[] = {
        {kThreshold, "-20 dB", true, -20.0, "-20.00 dB"},
        {kThreshold, "  -7.5dB", true, -7.5, "-7.50 dB"},
        {kThreshold, "-6,5", true, -6.5, "-6.50 dB"},
        {kThreshold, "-24", true, -24.0, "-24.00 dB"},
        {kThreshold, "-100", true, -60.0, "-60.00 dB"},
        {kThreshold, "12", true, 0.0, "0.00 dB"},
        {kThreshold, "abc", false, 0, "0.00 dB"},
        {kThreshold, "1e99", false, 0, "0.00 dB"},
        {kThreshold, "-20 volts", false, 0, "0.00 dB"},
        {kAttack, "15 ms", true, 15.0, "15.00 mSec"},
        {kCriticalFreq, "1k", true, 1000.0, "1000.00 Hz"},
        {kCriticalFreq, "0.25K", true, 250.0, "250.00 Hz"},
        {kCriticalFreq, "750,25 Hz", true, 750.25, "750.25 Hz"},
        {kCriticalFreq, "2.5 kHz", true, 1000.0, "1000.00 Hz"},
        {kCriticalFreq, "500m", true, 20.0, "20.00 Hz"},
        {kCriticalFreq, "k", false, 0, "500.00 Hz"},
        {kBlend, "50 %", true, 50.0, "50.00 %"},
        {kBlend, "150", true, 100.0, "100.00 %"},
    };
    for (const auto& c : cases)
    {
        const PluginParameter& parameter = gui.findBinding(c.tag) ? gui.findBinding(c.tag)->referenceParameter
                                                                  : *gui.findGuiParameter(c.tag);
        showPage(frame(), c.tag == kCriticalFreq ? kFilterPage : kMainPage);
        auto* field = findControl<CTextEdit>(frame(), c.tag);
        ASSERT_NE(field, nullptr) << c.typed;
        hostChange(c.tag, parameter.defaultValue);
        connector.reports.clear();
        // What the text edit does when the user commits a text.
        field->setText(c.typed);
        field->valueChanged();
        EXPECT_EQ(field->getText(), c.shown) << c.typed;
        if (!c.reported)
        {
            EXPECT_TRUE(connector.reports.empty()) << c.typed;
            continue;
        }
        const double normalized = (c.actual - parameter.minValue) / (parameter.maxValue - parameter.minValue);
        ASSERT_EQ(connector.reports.size(), 1u) << c.typed;
        EXPECT_EQ(connector.reports[0].id, static_cast<uint32_t>(c.tag));
        EXPECT_EQ(connector.reports[0].actual, c.actual) << c.typed;
        EXPECT_DOUBLE_EQ(connector.reports[0].normalized, normalized) << c.typed;
        EXPECT_FLOAT_EQ(findControl<CAnimKnob>(frame(), c.tag)->getValueNormalized(), normalized) << c.typed;
    }
}

TEST_F(Bindings, TabMovesThroughThePagesValueFieldsInReadingOrderCommittingEach)
{
    const auto press = [this](unsigned char virt, unsigned char modifier = 0) {
        return frame()->platformOnKeyDown(VstKeyCode{0, virt, modifier});
    };
    const auto editedTag = [this]
    {
        const auto* field = dynamic_cast<CTextEdit*>(frame()->getFocusView());
        return field && field->isEditingText() ? field->getTag() : -1;
    };
    const auto visit = [&](int count, unsigned char modifier)
    {
        std::vector<int32_t> tags;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_TRUE(press(VKEY_TAB, modifier));
            tags.push_back(editedTag());
        }
        return tags;
    };

    clickAt(frame(), CPoint(247, 207)); // Input's field
    EXPECT_EQ(editedTag(), 0);
    EXPECT_EQ(visit(7, 0), (std::vector<int32_t>{1, 2, 3, 4, 5, kBlend, 0}));
    EXPECT_EQ(visit(2, MODIFIER_SHIFT), (std::vector<int32_t>{kBlend, 5}));

    EXPECT_EQ(visit(3, 0), (std::vector<int32_t>{kBlend, 0, 1}));
    connector.reports.clear();
    for (const char c : std::string("-20"))
        frame()->platformOnKeyDown(VstKeyCode{c, 0, 0});
    press(VKEY_TAB);
    ASSERT_EQ(connector.reports.size(), 1u);
    EXPECT_EQ(connector.reports[0].id, static_cast<uint32_t>(kThreshold));
    EXPECT_EQ(connector.reports[0].actual, -20.0);
    EXPECT_EQ(edit->getText(), "-20.00 dB");
    EXPECT_EQ(editedTag(), 2);

    showPage(frame(), kFilterPage);
    EXPECT_EQ(editedTag(), -1) << "the click on the page switch committed the field";
    clickAt(frame(), CPoint(277, 202)); // the filter frequency's field
    EXPECT_EQ(editedTag(), kCriticalFreq);
    EXPECT_EQ(visit(3, 0), (std::vector<int32_t>{11, 6, 10}));
}

TEST_F(Bindings, OptionMenusListTheParametersEntriesAndReportTheIndex)
{
    connector.normalized[kProcessor] = listNormalized(2, 4);
    showPage(frame(), kOptionsPage);
    auto* menu = findControl<COptionMenu>(frame(), kProcessor);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries;
    for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        entries.push_back(menu->getEntry(i)->getTitle());
    EXPECT_EQ(entries, (std::vector<std::string>{"COMP", "LIMIT", "EXPAND", "GATE"}));
    EXPECT_EQ(menu->getCurrentIndex(), 2);
    EXPECT_EQ(menu->getMax(), 3.f);

    menu->selectEntry(3);
    ASSERT_FALSE(connector.reports.empty());
    EXPECT_EQ(connector.reports.back().id, static_cast<uint32_t>(kProcessor));
    EXPECT_EQ(connector.reports.back().actual, 3.0);
    EXPECT_EQ(connector.reports.back().normalized, 1.0);
}

TEST_F(Bindings, APageSwitchDetachesAndReattachesInTheSameBindings)
{
    ControlBinding* threshold = gui.findBinding(kThreshold);
    ASSERT_EQ(threshold->getControls().size(), 2u);
    const std::size_t bindingsOnMain = gui.getBindings().size();

    showPage(frame(), kOptionsPage);
    ASSERT_FALSE(connector.reports.empty());
    EXPECT_EQ(connector.reports.back().id, static_cast<uint32_t>(kPageSwitchTag));
    EXPECT_EQ(connector.reports.back().actual, 2.0);
    EXPECT_TRUE(threshold->getControls().empty());
    EXPECT_GE(gui.getBindings().size(), bindingsOnMain);
    const int addedBeforeReturn = gui.added;

    showPage(frame(), kMainPage);
    EXPECT_EQ(gui.findBinding(kThreshold), threshold);
    EXPECT_EQ(gui.added, addedBeforeReturn);
    auto* newKnob = findControl<CAnimKnob>(frame(), kThreshold);
    ASSERT_NE(newKnob, nullptr);
    EXPECT_TRUE(threshold->holds(newKnob));
    EXPECT_EQ(threshold->getControls().size(), 2u);
}

TEST_F(Bindings, TheMeterFollowsTheTimerAndNeverAHostRefresh)
{
    ASSERT_EQ(gui.getMeterControls().size(), 1u);
    auto* meter = dynamic_cast<CVuMeterEx*>(gui.getMeterControls().front().get());
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(gui.findBinding(kMeterTag)->holds(meter));

    connector.normalized[kMeterTag] = 0.7;
    hostChange(kMeterTag, 0.2);
    EXPECT_EQ(meter->getValue(), 0.f);
    const int ticksBefore = connector.timerTicks;
    tick();
    EXPECT_EQ(meter->getValue(), 0.7f);
    EXPECT_EQ(connector.timerTicks, ticksBefore + 1);
    // The tick redrew the meter: its detector took one step toward the value.
    EXPECT_GT(meter->getDetector().getEnvelope(), 0.f);
    // The gain-reduction meter follows how far its value lies below full scale: toward more reduction
    // (a lower value) at once, back with its release.
    connector.normalized[kMeterTag] = 0.1;
    tick();
    EXPECT_NEAR(meter->getDetector().getEnvelope(), 0.9f, 0.01f);
    connector.normalized[kMeterTag] = 0.84;
    tick();
    EXPECT_GT(meter->getDetector().getEnvelope(), 0.5f);
    tick(40);
    EXPECT_NEAR(meter->getDetector().getEnvelope(), 0.16f, 1e-3f);
}

TEST_F(Bindings, ThePresetWriterTagSnapsBackAndATagWithoutParameterIsStillBoundAndReported)
{
    auto* writer = new COnOffButton(CRect(0, 0, 10, 10), &gui);
    auto* unknown = new COnOffButton(CRect(20, 0, 30, 10), &gui);
    frame()->addView(writer);
    frame()->addView(unknown);
    writer->setTag(WRITE_PRESET_FILE);
    unknown->setTag(4242);
    ASSERT_NE(gui.findBinding(WRITE_PRESET_FILE), nullptr);
    EXPECT_TRUE(gui.findBinding(WRITE_PRESET_FILE)->hasReference);
    ASSERT_NE(gui.findBinding(4242), nullptr);
    EXPECT_FALSE(gui.findBinding(4242)->hasReference);

    clickAt(frame(), CPoint(5, 5));
    EXPECT_EQ(writer->getValue(), 0.f);
    EXPECT_TRUE(connector.reports.empty());
    clickAt(frame(), CPoint(25, 5));
    ASSERT_EQ(connector.reports.size(), 1u);
    EXPECT_EQ(connector.reports[0].id, 4242u);
    EXPECT_EQ(connector.reports[0].actual, 1.0);
    EXPECT_EQ(connector.reports[0].normalized, 1.0);
}

// A custom view of the kernel side, as the factory will create them.
class KernelFedView : public CView, public ICustomView
{
public:
    KernelFedView() : CView(CRect(0, 0, 10, 10)) {}
    void refreshView() override {}
};

TEST_F(Bindings, ACustomViewLeavingTheFrameIsDetachedFromTheConnector)
{
    auto* view = new KernelFedView;
    frame()->addView(view);
    frame()->removeView(view);
    EXPECT_EQ(connector.detachedViews, std::vector<ICustomView*>{view});
}

} // namespace
} // namespace VSTGUI::Test
