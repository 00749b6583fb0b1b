// The UI description reader on the test description (data/toolkit-test.uidesc): every class it uses,
// templates in templates, the controller hooks, a sub-controller scope, documents it must refuse, and
// hostile documents whose nesting and images must stay bounded.
#include "toolkit_test_support.h"
#include "uidescription/uidescriptionparser.h"

#include <algorithm>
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
    // The node's attributes replace this rect: the built meter is expected at 120, 20 to 140, 80.
    CustomMeter() : CVuMeter(CRect(0, 0, 1, 1), nullptr, nullptr, 1) {}
};

// The sub-controller that RecordingController hands out. It records its tag notifications and the
// views it verifies, and it sets the caller's flag when deleted so that the test can see when the
// description releases it.
class LinkController : public IController
{
public:
    explicit LinkController(bool* deletedFlag) : deleted(deletedFlag) {}
    // The flag lives in RecordingController, which outlives every LinkController it makes.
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
        // The name "Mode" maps to tag 300, and every other name keeps its registered tag. This is
        // why the option menu ends up with tag 300.
        return std::string(name) == "Mode" ? 300 : registeredTag;
    }
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        // Any custom view name is recorded for every node, whichever view is built.
        if (const auto* name = attributes.getAttributeValue("custom-view-name"))
            customNames.push_back(*name);
        const auto* className = attributes.getAttributeValue("class");
        // Only nodes of class CVuMeter get a CustomMeter. A null result leaves the description to
        // build the view itself.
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
        // Each call makes a new controller and keeps only the latest in link. None is deleted
        // here: the test expects it to be deleted once its views are removed.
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

std::string inDocument(const std::string& content)
{
    // Wraps content in the root element, version 1, that the parser accepts.
    return R"(<vstgui-ui-description version="1">)" + content + "</vstgui-ui-description>";
}

// Levels of views from `view` down, itself included.
int depthOf(CView* view)
{
    // A view with no children counts 1, and a container counts 1 more than its deepest child. For
    // example, a container holding a container of one view gives 3.
    int below = 0;
    if (auto* container = dynamic_cast<CViewContainer*>(view))
        for (int32_t i = 0; i < container->getNbViews(); ++i)
            below = std::max(below, depthOf(container->getView(i)));
    return below + 1;
}

// Bits for a deflate stream: Huffman codes go most significant bit first, other fields least
// significant bit first.
class BitWriter
{
public:
    // For example, code(5, 3) writes 1, 0, 1, while field(5, 3) writes 1, 0, 1 starting from the
    // low bit.
    void code(std::uint32_t value, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bit((value >> i) & 1u);
    }
    void field(std::uint32_t value, int length)
    {
        for (int i = 0; i < length; ++i)
            bit((value >> i) & 1u);
    }
    std::vector<std::uint8_t> bytes;

private:
    void bit(std::uint32_t value)
    {
        // used starts at 8, so the first bit opens a new byte.
        if (used == 8)
        {
            bytes.push_back(0);
            used = 0;
        }
        // Bits fill each byte from its least significant bit upward, the packing order of deflate.
        bytes.back() = static_cast<std::uint8_t>(bytes.back() | (value << used));
        ++used;
    }
    int used{8};
};

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A zlib stream of `size` zero bytes: a literal 0, then copies of 258 bytes from one byte back.
std::vector<std::uint8_t> zlibZeros(std::uint64_t size)
{
    constexpr std::uint32_t kLiteralZero = 0x30; // fixed code of literal 0, 8 bits
    constexpr std::uint32_t kLength258 = 0xC5;   // fixed code 285, 8 bits
    BitWriter deflate;
    deflate.field(1, 1); // the last block
    deflate.field(1, 2); // fixed Huffman codes
    deflate.code(kLiteralZero, 8);
    // size must be at least 1, since one literal zero has already been written. Each copy of
    // length 258 at distance 1 repeats the previous zero. For example, size 600 takes two copies
    // (516 bytes), leaving 83 literal zeros.
    std::uint64_t left = size - 1;
    for (; left >= 258; left -= 258)
    {
        deflate.code(kLength258, 8);
        deflate.code(0, 5); // distance 1
    }
    for (; left > 0; --left)
        deflate.code(kLiteralZero, 8);
    // In the fixed table, end of block (code 256) is seven zero bits.
    deflate.code(0, 7); // end of block
    // The two-byte zlib header comes before the deflate bits, and the big-endian Adler-32 comes
    // after them.
    std::vector<std::uint8_t> stream{0x78, 0x01};
    stream.insert(stream.end(), deflate.bytes.begin(), deflate.bytes.end());
    // Over zero bytes, the Adler sum A stays 1 and B gains 1 per byte. For example, size 3 gives
    // 0x00030001.
    appendBigEndian(stream, static_cast<std::uint32_t>(((size % 65521) << 16) | 1)); // Adler-32 of zeros
    return stream;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    // This is the reflected CRC-32 that PNG chunks use, computed bit by bit without a table.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // start marks the position after the length, so the CRC covers the type and the data but not
    // the length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32(png.data() + start, png.size() - start));
}

// A transparent RGBA image in a PNG of a few hundred bytes per million pixels.
std::vector<std::uint8_t> blankPng(std::uint32_t width, std::uint32_t height)
{
    // The eight-byte PNG signature.
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter choice, not interlaced
    appendChunk(png, "IHDR", header);
    // Each row is a filter byte followed by 4 bytes per RGBA pixel, all zero. For example, 64 by
    // 32 gives 32 * 257 = 8224 bytes. The product is taken in 64 bits.
    appendChunk(png, "IDAT", zlibZeros(std::uint64_t{height} * (1 + 4 * std::uint64_t{width})));
    appendChunk(png, "IEND", {});
    return png;
}

std::string base64(const std::vector<std::uint8_t>& bytes)
{
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        // The last group may hold fewer than 3 bytes. Missing bytes count as zero.
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = (group << 8) | (j < count ? bytes[i + j] : 0u);
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 63u] : '=';
    }
    return text;
}

class UIDescriptionTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        // The frame matches the 320 by 220 size of "Editor". A parse failure stops the test in set
        // up.
        openFrame(320, 220);
        ASSERT_TRUE(description->parseFile(TOOLKIT_TEST_DESCRIPTION));
    }
    // Builds "Editor" into the frame, so that the page switch builds its page.
    void buildEditor()
    {
        CView* view = description->createView("Editor", &controller);
        ASSERT_NE(view, nullptr);
        frame->addView(view);
        // Views are collected only after the template is in the frame, so that the views of the
        // page the switch builds are included.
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

    // The resource name is never read here, since every test in this fixture parses a file or text
    // directly.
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
    // The knob is 40 by 40 at 25, 20 inside its group, and the group covers 10, 10 to 100, 120 on
    // the page.
    EXPECT_EQ(knob->getViewSize(), CRect(25, 20, 65, 60));
    EXPECT_EQ(knob->getParentView()->getViewSize(), CRect(10, 10, 100, 120));
    EXPECT_FLOAT_EQ(knob->getStartAngle(), 135.f);
    EXPECT_FLOAT_EQ(knob->getRangeAngle(), 270.f);
    EXPECT_FLOAT_EQ(knob->getZoomFactor(), 10.f);
    EXPECT_EQ(knob->getHeightOfOneImage(), 40.);
    EXPECT_EQ(knob->getNumSubPixmaps(), 5);
    EXPECT_FLOAT_EQ(knob->getDefaultValue(), 0.5f);
    ASSERT_NE(knob->getBackground(), nullptr);
    // A 200-pixel-high background in 40-pixel frames gives the 5 sub-images counted above.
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
    // The meter has an off bitmap and a separate on bitmap.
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
    // The switch has built its first page, "PageOne", with that page's background.
    EXPECT_NE(page->getBackground(), nullptr);
}

TEST_F(UIDescriptionTest, GivesControlsTheirListenerAndTagThroughTheTagNotifications)
{
    buildEditor();
    auto* menu = all<COptionMenu>().front();
    EXPECT_EQ(menu->getTag(), 300); // remapped by the controller
    EXPECT_EQ(menu->getListener(), &controller);
    // The six "did" notifications match the six "will -1" counted below.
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
    // Exactly one sub-controller is requested, for "LinkGroup".
    EXPECT_EQ(controller.subControllerNames, std::vector<std::string>{"LinkGroup"});
    ASSERT_NE(controller.link, nullptr);
    std::vector<CAnimKnob*> linked;
    for (auto* knob : all<CAnimKnob>())
        if (knob->getTag() == 6)
            linked.push_back(knob);
    ASSERT_EQ(linked.size(), 2u);
    // The two knobs with tag 6 report to the sub-controller, not to the main controller.
    for (auto* knob : linked)
        EXPECT_EQ(knob->getListener(), controller.link);
    EXPECT_EQ(controller.link->tagged.size(), 2u);
    EXPECT_EQ(controller.link->verified.size(), 3u); // two knobs and their container
    EXPECT_FALSE(controller.linkDeleted);
    // Removing the views releases the sub-controller.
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
    // With create set to true, a missing name gets a new, empty attribute set.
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
    // Stock font names, which start with "~ ", resolve to the shared stock font objects.
    EXPECT_EQ(description->getFont("~ NormalFontBig"), kNormalFontBig());
    EXPECT_EQ(description->getFont("Nothing"), nullptr);
    EXPECT_EQ(description->getTagForName("Page"), 5);
    // An unknown tag name answers -1.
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
    // These sizes follow the order of stock.
    const CCoord sizes[] = {10, 11, 11, 14, 18, 9, 12, 12};
    for (std::size_t i = 0; i < std::size(stock); ++i)
    {
        CFontRef font = stock[i].second();
        EXPECT_EQ(font, stock[i].second()) << stock[i].first; // made once
        EXPECT_EQ(description->getFont(stock[i].first), font) << stock[i].first;
        EXPECT_EQ(font->getSize(), sizes[i]) << stock[i].first;
        EXPECT_EQ(font->getName(), font == kSymbolFont() ? "Symbol" : kStockFontFamily) << stock[i].first;
        // No two stock names share a font object.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(font, stock[j].second()) << stock[i].first << " " << stock[j].first;
    }
    EXPECT_EQ(description->getFont(nullptr), nullptr);
    EXPECT_EQ(description->getGradient(nullptr), nullptr);
    EXPECT_EQ(description->getBitmap(nullptr), nullptr);
    EXPECT_EQ(description->getViewAttributes(nullptr), nullptr);
    EXPECT_EQ(description->getCustomAttributes(nullptr), nullptr);
    // A null name answers null for every lookup, even with create set to true.
    EXPECT_EQ(description->getCustomAttributes(nullptr, true), nullptr);
}

TEST_F(UIDescriptionTest, ColoursFromTextStockNamesAndTheColourTable)
{
    // Six hex digits give an opaque colour, and eight digits add alpha (0x40 is 64). Names
    // starting with "~ " are stock colours, and "panel" comes from the description's colour table.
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
        // A failed lookup leaves the colour passed in untouched.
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
    // Inside "Loop A", "Loop B" is built, and its reference back to "Loop A" is refused, so "Loop
    // B" stays empty.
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
    // This frame is held by a plain pointer and released by forget at the end.
    auto* frame = new CFrame(CRect(0, 0, 0, 0), &editor);
    ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    frame->setTransparency(true);
    frame->registerViewAddedRemovedObserver(&observer);
    CView* view = description->createView("Editor", &controller);
    ASSERT_NE(view, nullptr);
    const double zoom = 1.5;
    // The frame is sized to the zoomed template: 320 by 220 times 1.5 is 480 by 330.
    frame->setSize(view->getWidth() * zoom, view->getHeight() * zoom);
    frame->addView(view);
    frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
    frame->setViewSize(frame->getViewSize());
    frame->setFocusDrawingEnabled(false);
    Offscreen::renderFrame(frame);
    // The rendered image has the zoomed width, 320 times 1.5.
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
    // alive counts the views still added at this point. forget must remove exactly that many.
    const int alive = observer.added - removedBefore;
    frame->forget();
    EXPECT_EQ(observer.removed - removedBefore, alive);
}

TEST(UIDescriptionDocument, RefusesMalformedDocumentsCleanly)
{
    // The documents are, in order: empty, not XML, the wrong root, an unclosed template, and
    // base64 with a '*'. Each must fail to parse and build nothing.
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
    // One case names a resource that was never registered, and the other a file that does not
    // exist.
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
    // The resource is registered in upper case and looked up in mixed case. The unknown class is
    // skipped, which leaves the CView as the only child.
    registerResource("TEST.UIDESC",
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    auto description = makeOwned<UIDescription>(CResourceDescription("Test.uidesc"));
    ASSERT_TRUE(description->parse());
    SharedPointer<CView> view = owned(description->createView("T", nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<CViewContainer*>(view.get())->getNbViews(), 1);
    // Unregistering keeps this resource out of later tests.
    unregisterResource("TEST.UIDESC");
}

// A document may nest views kMaxViewDepth deep and no deeper; templates within templates build down
// to that depth and stop there.
TEST(UIDescriptionDocument, ViewsNestNoDeeperThanTheLimitInATemplateOrThroughTemplates)
{
    auto nested = [](int levels)
    {
        std::string views;
        // nested(n) gives the template plus n - 1 nested containers, a depth of n. For example,
        // nested(3) is the template with two containers.
        for (int i = 1; i < levels; ++i)
            views += R"(<view class="CViewContainer">)";
        for (int i = 1; i < levels; ++i)
            views += "</view>";
        return inDocument(R"(<template name="T" class="CViewContainer">)" + views + "</template>");
    };
    auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
    ASSERT_TRUE(description->parseText(nested(kMaxViewDepth)));
    SharedPointer<CView> view = owned(description->createView("T", nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(depthOf(view), kMaxViewDepth);
    // A single level more than the limit fails the whole parse.
    EXPECT_FALSE(description->parseText(nested(kMaxViewDepth + 1)));

    std::string chain;
    // Each of 3 * kMaxViewDepth templates refers to the next one. This chain parses, but building
    // stops at the depth limit.
    for (int i = 0; i < 3 * kMaxViewDepth; ++i)
        chain += R"(<template name="T)" + std::to_string(i) +
                 R"(" class="CViewContainer"><view template="T)" + std::to_string(i + 1) +
                 R"("/></template>)";
    ASSERT_TRUE(description->parseText(inDocument(chain)));
    view = owned(description->createView("T0", nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(depthOf(view), kMaxViewDepth);
}

// A page that holds a page switch showing that page again, directly or through other pages, is not
// built inside itself; a chain of distinct pages stops at the nesting limit.
TEST_F(UIDescriptionTest, PageSwitchesInsidePagesNestBoundedly)
{
    auto switchTo = [](const std::string& page)
    { return R"(<view class="UIViewSwitchContainer" size="50, 50" template-names=")" + page + R"("/>)"; };
    auto page = [&](const std::string& name, const std::string& next)
    {
        return R"(<template name=")" + name + R"(" class="CViewContainer" size="50, 50">)" + switchTo(next) +
               "</template>";
    };
    auto pageName = [](int i)
    {
        std::string name = "P";
        return name += std::to_string(i);
    };
    std::string chain;
    for (int i = 0; i < 3 * UIViewSwitchContainer::kMaxNestedSwitches; ++i)
        chain += page(pageName(i), pageName(i + 1));
    ASSERT_TRUE(description->parseText(inDocument(page("Self", "Self") + page("Ping", "Pong") +
                                                  page("Pong", "Ping") + page("Chain", "P0") + chain)));

    // "Self" gives 2 switches: the one in the built template and the one in the page it shows,
    // which builds nothing further. "Chain" stops after kMaxNestedSwitches pages, one switch more
    // than that.
    const std::pair<const char*, int> editors[] = {
        {"Self", 2}, {"Ping", 3}, {"Chain", UIViewSwitchContainer::kMaxNestedSwitches + 1}};
    for (const auto& [name, switches] : editors)
    {
        // Each build starts from an empty frame, so the count covers one template only.
        frame->removeAll();
        CView* built = description->createView(name, &controller);
        ASSERT_NE(built, nullptr) << name;
        frame->addView(built);
        int count = 0;
        frame->forEachDescendant([&](CView* v) { count += dynamic_cast<UIViewSwitchContainer*>(v) ? 1 : 0; });
        EXPECT_EQ(count, switches) << name;
    }
}

// An embedded image whose header asks for more than kMaxBitmapPixels is not decoded, however well it
// compresses; one within the limit is.
TEST(UIDescriptionDocument, ImagesBeyondThePixelBudgetReadAsMissing)
{
    constexpr std::uint32_t kWidth = 4097;
    constexpr std::uint32_t kHeight = 4096;
    // The header asks for 4097 by 4096 pixels, over the budget. Its data is only a few thousand
    // 258-byte copies, so the document stays small.
    static_assert(std::uint64_t{kWidth} * kHeight > kMaxBitmapPixels);
    auto bitmap = [](const char* name, const std::vector<std::uint8_t>& png)
    {
        return std::string(R"(<bitmap name=")") + name + R"("><data encoding="base64">)" + base64(png) +
               "</data></bitmap>";
    };
    auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
    ASSERT_TRUE(description->parseText(inDocument("<bitmaps>" + bitmap("fits", blankPng(64, 32)) +
                                                  bitmap("huge", blankPng(kWidth, kHeight)) + "</bitmaps>")));
    ASSERT_NE(description->getBitmap("fits"), nullptr);
    EXPECT_EQ(description->getBitmap("fits")->getSize(), CPoint(64, 32));
    // The document still parses, and only the oversized image reads as missing.
    EXPECT_EQ(description->getBitmap("huge"), nullptr);
}

} // namespace
} // namespace VSTGUI::Test
