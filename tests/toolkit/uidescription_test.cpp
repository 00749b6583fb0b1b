// The UI description reader on the test description (data/toolkit-test.uidesc): every class it uses,
// templates in templates, the controller hooks, a sub-controller scope, and documents it must refuse.
#include "toolkit_test_support.h"

#include <iterator>
#include <map>
#include <memory>

namespace VSTGUI::Test
{
namespace
{

// A meter subclass a controller creates for a node of class CVuMeter, as an editor's factory does.
class CustomMeter : public CVuMeter
{
public:
    CustomMeter() : CVuMeter(CRect(0, 0, 1, 1), nullptr, nullptr, 1) {}
};

class LinkController : public IController
{
public:
    explicit LinkController(bool* deletedFlag) : deleted(deletedFlag) {}
    ~LinkController() noexcept override { *deleted = true; }
    void valueChanged(CControl*) override {}
    void controlTagDidChange(CControl* control) override { tagged.push_back(control); }
    CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*) override
    {
        verified.push_back(view);
        return view;
    }

    bool* deleted;
    std::vector<CControl*> tagged;
    std::vector<CView*> verified;
};

class RecordingController : public IController
{
public:
    void valueChanged(CControl*) override {}
    void controlTagWillChange(CControl* control) override
    {
        events.push_back("will " + std::to_string(control->getTag()));
    }
    void controlTagDidChange(CControl* control) override
    {
        events.push_back("did " + std::to_string(control->getTag()));
    }
    int32_t getTagForName(UTF8StringPtr name, int32_t registeredTag) const override
    {
        return std::string(name) == "Mode" ? 300 : registeredTag;
    }
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        if (const auto* name = attributes.getAttributeValue("custom-view-name"))
            customNames.push_back(*name);
        const auto* className = attributes.getAttributeValue("class");
        return className && *className == "CVuMeter" ? new CustomMeter : nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*) override
    {
        ++verified;
        return view;
    }
    IController* createSubController(UTF8StringPtr name, const IUIDescription*) override
    {
        subControllerNames.push_back(name);
        link = new LinkController(&linkDeleted);
        return link;
    }

    std::vector<std::string> events;
    std::vector<std::string> customNames;
    std::vector<std::string> subControllerNames;
    LinkController* link{nullptr};
    bool linkDeleted{false};
    int verified{0};
};

class UIDescriptionTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        openFrame(320, 220);
        ASSERT_TRUE(description->parseFile(TOOLKIT_TEST_DESCRIPTION));
    }
    // Builds "Editor" into the frame, so that the page switch builds its page.
    void buildEditor()
    {
        CView* view = description->createView("Editor", &controller);
        ASSERT_NE(view, nullptr);
        frame->addView(view);
        frame->forEachDescendant([this](CView* v) { views.push_back(v); });
    }
    template <class T>
    std::vector<T*> all() const
    {
        std::vector<T*> found;
        for (auto* v : views)
            if (auto* t = dynamic_cast<T*>(v))
                found.push_back(t);
        return found;
    }
    template <class T>
    T* withTag(int32_t tag) const
    {
        for (auto* t : all<T>())
            if (t->getTag() == tag)
                return t;
        return nullptr;
    }

    SharedPointer<UIDescription> description = makeOwned<UIDescription>(CResourceDescription("unused"));
    RecordingController controller;
    std::vector<CView*> views;
};

TEST_F(UIDescriptionTest, BuildsEveryClassOfTheDescriptionThroughNestedTemplates)
{
    buildEditor();
    EXPECT_EQ(all<UIViewSwitchContainer>().size(), 1u);
    EXPECT_EQ(all<CSegmentButton>().size(), 1u);
    EXPECT_EQ(all<CAnimKnob>().size(), 3u);
    EXPECT_EQ(all<CTextEdit>().size(), 1u);
    EXPECT_EQ(all<CTextLabel>().size(), 3u); // two labels and the text edit
    EXPECT_EQ(all<COnOffButton>().size(), 1u);
    EXPECT_EQ(all<COptionMenu>().size(), 1u);
    EXPECT_EQ(all<CustomMeter>().size(), 1u);

    // "Knob Group" is placed by the referring node at 10, 10 of the page; its knob at 25, 20 inside it.
    auto* knob = withTag<CAnimKnob>(1);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getViewSize(), CRect(25, 20, 65, 60));
    EXPECT_EQ(knob->getParentView()->getViewSize(), CRect(10, 10, 100, 120));
    EXPECT_FLOAT_EQ(knob->getStartAngle(), 135.f);
    EXPECT_FLOAT_EQ(knob->getRangeAngle(), 270.f);
    EXPECT_FLOAT_EQ(knob->getZoomFactor(), 10.f);
    EXPECT_EQ(knob->getHeightOfOneImage(), 40.);
    EXPECT_EQ(knob->getNumSubPixmaps(), 5);
    EXPECT_FLOAT_EQ(knob->getDefaultValue(), 0.5f);
    ASSERT_NE(knob->getBackground(), nullptr);
    EXPECT_EQ(knob->getBackground()->getSize(), CPoint(40, 200));
}

TEST_F(UIDescriptionTest, AppliesTheAttributesOfEachClass)
{
    buildEditor();
    auto* meter = all<CustomMeter>().front();
    EXPECT_EQ(meter->getViewSize(), CRect(120, 20, 140, 80)); // origin written "120 ,20"
    EXPECT_EQ(meter->getNbLed(), 10);
    EXPECT_EQ(meter->getStyle(), kVertical);
    EXPECT_FLOAT_EQ(meter->getDecreaseStepValue(), 0.1f);
    EXPECT_FALSE(meter->getMouseEnabled());
    ASSERT_NE(meter->getOffBitmap(), nullptr);
    EXPECT_NE(meter->getOnBitmap(), meter->getOffBitmap());

    auto* edit = all<CTextEdit>().front();
    EXPECT_EQ(edit->getText(), "1234.56");
    EXPECT_TRUE(edit->getTransparency());
    EXPECT_TRUE(edit->getStyle() & CParamDisplay::kNoFrame);
    EXPECT_EQ(edit->getFont()->getSize(), kNormalFontSmall()->getSize());

    auto* menu = all<COptionMenu>().front();
    EXPECT_TRUE(menu->getStyle() & CParamDisplay::kRoundRectStyle);
    EXPECT_EQ(menu->getBackColor(), kGreyCColor);

    auto* segments = all<CSegmentButton>().front();
    ASSERT_EQ(segments->getSegments().size(), 2u);
    EXPECT_EQ(segments->getSegments()[1].name, "Two");
    EXPECT_EQ(segments->getTextColorHighlighted(), kWhiteCColor);
    EXPECT_FLOAT_EQ(segments->getMax(), 1.f);

    auto* editorView = dynamic_cast<CViewContainer*>(frame->getView(0));
    EXPECT_EQ(editorView->getBackgroundColor(), kGreyCColor);
    auto* pages = all<UIViewSwitchContainer>().front();
    EXPECT_EQ(pages->getTemplateNames(), (std::vector<std::string>{"PageOne", "PageTwo"}));
    EXPECT_EQ(pages->getTemplateSwitchControlTag(), 5);
    EXPECT_EQ(pages->getAnimationTime(), 120u);
    auto* page = dynamic_cast<CViewContainer*>(pages->getView(0));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->getBackground(), nullptr);
}

TEST_F(UIDescriptionTest, GivesControlsTheirListenerAndTagThroughTheTagNotifications)
{
    buildEditor();
    auto* menu = all<COptionMenu>().front();
    EXPECT_EQ(menu->getTag(), 300); // remapped by the controller
    EXPECT_EQ(menu->getListener(), &controller);
    const std::map<int32_t, int> expectedDidCount{{1, 2}, {2, 1}, {4, 1}, {5, 1}, {300, 1}};
    std::map<int32_t, int> didCount;
    for (const auto& event : controller.events)
        if (event.rfind("did ", 0) == 0)
            ++didCount[std::stoi(event.substr(4))];
    EXPECT_EQ(didCount, expectedDidCount);
    // Every control hears "will" with its old tag -1 before "did".
    EXPECT_EQ(std::count(controller.events.begin(), controller.events.end(), "will -1"), 6);
    EXPECT_EQ(controller.customNames, (std::vector<std::string>{"UnitsEdit"}));
    EXPECT_GT(controller.verified, 10);
}

TEST_F(UIDescriptionTest, SubControllerScopeOwnsTheControlsOfItsSubtreeAndDiesWithIt)
{
    buildEditor();
    EXPECT_EQ(controller.subControllerNames, std::vector<std::string>{"LinkGroup"});
    ASSERT_NE(controller.link, nullptr);
    std::vector<CAnimKnob*> linked;
    for (auto* knob : all<CAnimKnob>())
        if (knob->getTag() == 6)
            linked.push_back(knob);
    ASSERT_EQ(linked.size(), 2u);
    for (auto* knob : linked)
        EXPECT_EQ(knob->getListener(), controller.link);
    EXPECT_EQ(controller.link->tagged.size(), 2u);
    EXPECT_EQ(controller.link->verified.size(), 3u); // two knobs and their container
    EXPECT_FALSE(controller.linkDeleted);
    frame->removeAll();
    EXPECT_TRUE(controller.linkDeleted);
}

TEST_F(UIDescriptionTest, CustomAndViewAttributesAndBitmaps)
{
    const UIAttributes* settings = description->getCustomAttributes("Settings");
    ASSERT_NE(settings, nullptr);
    int32_t knobAction = 0;
    EXPECT_TRUE(settings->getIntegerAttribute("KnobAction", knobAction));
    EXPECT_EQ(knobAction, 2);
    EXPECT_EQ(description->getCustomAttributes("Missing"), nullptr);
    UIAttributes* created = description->getCustomAttributes("Missing", true);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->empty());

    CPoint size;
    ASSERT_NE(description->getViewAttributes("Editor"), nullptr);
    EXPECT_TRUE(description->getViewAttributes("Editor")->getPointAttribute("size", size));
    EXPECT_EQ(size, CPoint(320, 220));
    EXPECT_EQ(description->getViewAttributes("Nothing"), nullptr);

    ASSERT_NE(description->getBitmap("unused"), nullptr); // loads though no view refers to it
    EXPECT_EQ(description->getBitmap("unused")->getSize(), CPoint(2, 2));
    EXPECT_EQ(description->getBitmap("nothing"), nullptr);
    CFontDesc* title = description->getFont("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getSize(), 16.);
    EXPECT_EQ(title->getStyle(), kBoldFace | kItalicFace);
    EXPECT_EQ(description->getFont("~ NormalFontBig"), kNormalFontBig());
    EXPECT_EQ(description->getFont("Nothing"), nullptr);
    EXPECT_EQ(description->getTagForName("Page"), 5);
    EXPECT_EQ(description->getTagForName("Unknown"), -1);
}

TEST_F(UIDescriptionTest, StockFontsByNameAreTheirOwnKeptFontsAndNoNameFindsNothing)
{
    const std::pair<const char*, CFontRef (*)()> stock[] = {{"~ NormalFontSmaller", kNormalFontSmaller},
                                                            {"~ NormalFontSmall", kNormalFontSmall},
                                                            {"~ NormalFont", kNormalFont},
                                                            {"~ NormalFontBig", kNormalFontBig},
                                                            {"~ NormalFontVeryBig", kNormalFontVeryBig},
                                                            {"~ NormalFontVerySmall", kNormalFontVerySmall},
                                                            {"~ SystemFont", kSystemFont},
                                                            {"~ SymbolFont", kSymbolFont}};
    const CCoord sizes[] = {10, 11, 12, 14, 18, 9, 12, 12};
    for (std::size_t i = 0; i < std::size(stock); ++i)
    {
        CFontRef font = stock[i].second();
        EXPECT_EQ(font, stock[i].second()) << stock[i].first; // made once
        EXPECT_EQ(description->getFont(stock[i].first), font) << stock[i].first;
        EXPECT_EQ(font->getSize(), sizes[i]) << stock[i].first;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(font, stock[j].second()) << stock[i].first << " " << stock[j].first;
    }
    EXPECT_EQ(description->getFont(nullptr), nullptr);
    EXPECT_EQ(description->getGradient(nullptr), nullptr);
    EXPECT_EQ(description->getBitmap(nullptr), nullptr);
    EXPECT_EQ(description->getViewAttributes(nullptr), nullptr);
    EXPECT_EQ(description->getCustomAttributes(nullptr), nullptr);
    EXPECT_EQ(description->getCustomAttributes(nullptr, true), nullptr);
}

TEST_F(UIDescriptionTest, ColoursFromTextStockNamesAndTheColourTable)
{
    const std::pair<const char*, CColor> good[] = {
        {"#102030", CColor(16, 32, 48, 255)},
        {"#10203040", CColor(16, 32, 48, 64)},
        {"~ RedCColor", kRedCColor},
        {"~ TransparentCColor", kTransparentCColor},
        {"panel", CColor(0x20, 0x28, 0x30, 255)},
    };
    for (const auto& [text, expected] : good)
    {
        CColor color;
        EXPECT_TRUE(description->getColor(text, color)) << text;
        EXPECT_EQ(color, expected) << text;
    }
    for (const char* bad : {"#12", "#1020zz", "", "~ PurpleCColor", "102030"})
    {
        CColor color(1, 2, 3, 4);
        EXPECT_FALSE(description->getColor(bad, color)) << bad;
        EXPECT_EQ(color, CColor(1, 2, 3, 4));
    }
}

TEST_F(UIDescriptionTest, UnknownTemplatesAndTemplateCyclesBuildNothing)
{
    EXPECT_EQ(description->createView("Nothing", &controller), nullptr);
    SharedPointer<CView> loop = owned(description->createView("Loop A", &controller));
    ASSERT_NE(loop, nullptr);
    auto* a = dynamic_cast<CViewContainer*>(loop.get());
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getNbViews(), 1); // "Loop B" inside "Loop A", whose own "Loop A" is refused
    EXPECT_EQ(dynamic_cast<CViewContainer*>(a->getView(0))->getNbViews(), 0);
}

// The sequence an editor goes through: an empty transparent frame, the template built into it,
// sized and zoomed; a click at window coordinates switches the page; releasing the frame removes
// every view.
TEST(UIDescriptionEditorFlow, ZoomedFrameSwitchesPagesOnAClickAndReleasesEverything)
{
    auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
    ASSERT_TRUE(description->parseFile(TOOLKIT_TEST_DESCRIPTION));
    RecordingController controller;
    class Observer : public IViewAddedRemovedObserver
    {
    public:
        void onViewAdded(CFrame*, CView*) override { ++added; }
        void onViewRemoved(CFrame*, CView*) override { ++removed; }
        int added{0};
        int removed{0};
    } observer;

    TestEditor editor;
    auto* frame = new CFrame(CRect(0, 0, 0, 0), &editor);
    ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    frame->setTransparency(true);
    frame->registerViewAddedRemovedObserver(&observer);
    CView* view = description->createView("Editor", &controller);
    ASSERT_NE(view, nullptr);
    const double zoom = 1.5;
    frame->setSize(view->getWidth() * zoom, view->getHeight() * zoom);
    frame->addView(view);
    frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
    frame->setViewSize(frame->getViewSize());
    frame->setFocusDrawingEnabled(false);
    Offscreen::renderFrame(frame);
    EXPECT_EQ(Offscreen::getOffscreenFrame(frame)->getImageWidth(), 480);

    UIViewSwitchContainer* pages = nullptr;
    frame->forEachDescendant(
        [&](CView* v)
        {
            if (!pages)
                pages = dynamic_cast<UIViewSwitchContainer*>(v);
        });
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getCurrentViewIndex(), 0);
    frame->platformOnMouseDown(CPoint(315, 307), kLButton); // segment "Two" at 210, 205 in the frame
    frame->platformOnMouseUp(CPoint(315, 307), kLButton);
    EXPECT_EQ(pages->getCurrentViewIndex(), 1);
    frame->idle();

    const int removedBefore = observer.removed;
    const int alive = observer.added - removedBefore;
    frame->forget();
    EXPECT_EQ(observer.removed - removedBefore, alive);
}

TEST(UIDescriptionDocument, RefusesMalformedDocumentsCleanly)
{
    const char* documents[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><other-root version=\"1\"/>",
        "<vstgui-ui-description version=\"1\"><template name=\"A\" class=\"CView\"></vstgui-ui-description>",
        "<vstgui-ui-description version=\"1\"><bitmaps><bitmap name=\"b\"><data encoding=\"base64\">"
        "iVBO*RK</data></bitmap></bitmaps></vstgui-ui-description>",
    };
    for (const char* text : documents)
    {
        auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
        EXPECT_FALSE(description->parseText(text)) << text;
        EXPECT_EQ(description->createView("A", nullptr), nullptr);
    }
    auto missing = makeOwned<UIDescription>(CResourceDescription("NoSuchResource.uidesc"));
    EXPECT_FALSE(missing->parse());
    EXPECT_FALSE(missing->parseFile("/nonexistent/file.uidesc"));
}

TEST(UIDescriptionDocument, LoadsFromAnEmbeddedResourceIgnoringCaseAndSkipsUnknownClasses)
{
    static const std::string text =
        "<vstgui-ui-description version=\"1\"><template name=\"T\" class=\"CViewContainer\" "
        "size=\"10, 10\"><view class=\"NoSuchView\"/><view class=\"CView\" "
        "size=\"5, 5\"/></template></vstgui-ui-description>";
    registerResource("TEST.UIDESC",
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    auto description = makeOwned<UIDescription>(CResourceDescription("Test.uidesc"));
    ASSERT_TRUE(description->parse());
    SharedPointer<CView> view = owned(description->createView("T", nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<CViewContainer*>(view.get())->getNbViews(), 1);
    unregisterResource("TEST.UIDESC");
}

} // namespace
} // namespace VSTGUI::Test
