// The view creators: each attribute of the toolkit's classes read from a description and read back
// from the created view, bases' attributes reaching subclasses through the creator chain, and
// classes of an application joining the factory.
#include "toolkit_test_support.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace VSTGUI::Test
{
namespace
{

// A 2 x 2 image, a colour, a gradient, a font and two control tags for the attributes to name.
constexpr const char* kResources =
    R"(<bitmaps><bitmap name="b"><data encoding="base64">)"
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR42mNgZGL+D8IMMAYAHtAEFedeeTQAAAAASUVORK5CYII="
    R"(</data></bitmap></bitmaps>
    <colors><color name="panel" rgba="#202830ff"/></colors>
    <gradients><gradient name="g"><color-stop rgba="#ff0000ff" start="0"/>
        <color-stop rgba="#0000ffff" start="1"/></gradient></gradients>
    <fonts><font name="Title" font-name="DejaVu Sans" size="16" bold="true"/></fonts>
    <control-tags><control-tag name="Gain" tag="1"/><control-tag name="Page" tag="5"/></control-tags>)";

// Wraps the templates in the root element after the shared resources, so each parsed document can
// resolve the names "b", "panel", "g", "Title", "Gain" and "Page" that the attribute texts use.
std::string document(const std::string& templates)
{
    return std::string(R"(<vstgui-ui-description version="1">)") + kResources + templates +
           "</vstgui-ui-description>";
}

// The show overloads turn each getter's result into text, so every row compares two strings and a
// failure prints both readably; inside get, the getter's return type picks the overload.
std::string show(bool value)
{
    return value ? "true" : "false";
}
std::string show(double value)
{
    // Uses the stream's default formatting of six significant digits with no trailing zeros, so
    // 0.25 prints as "0.25", -2 as "-2" and 120 as "120".
    std::ostringstream text;
    text << value;
    return text.str();
}
std::string show(float value)
{
    // Widening first and printing at six significant digits hides float rounding: 0.05f is not
    // exactly 0.05 in binary, yet it prints as "0.05", matching the row's text.
    return show(static_cast<double>(value));
}
std::string show(int32_t value)
{
    return std::to_string(value);
}
std::string show(uint32_t value)
{
    return std::to_string(value);
}
std::string show(const std::string& value)
{
    return value;
}
std::string show(const CPoint& point)
{
    // Points print as "x, y", the same form the attributes are written in, so "2, 3" reads back as
    // "2, 3".
    return show(point.x) + ", " + show(point.y);
}
std::string show(const CRect& rect)
{
    // Rects print as left, top, right, bottom; a zero-size view at origin "3, 4" shows "3, 4, 3,
    // 4", and size "30, 20" at the default origin shows "0, 0, 30, 20".
    return show(rect.getTopLeft()) + ", " + show(rect.getBottomRight());
}
std::string show(const CColor& color)
{
    // Ten bytes hold '#', eight hex digits and the terminator; each channel prints as two
    // lowercase digits in red, green, blue, alpha order, so a colour written "#ff8000" reads back
    // with full alpha as "#ff8000ff".
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", color.red, color.green, color.blue, color.alpha);
    return text;
}
std::string show(const CBitmap* bitmap)
{
    // A missing bitmap shows "none" instead of being dereferenced, so an unset bitmap fails a
    // "2x2" row with a readable value; width and height print through the double overload.
    return bitmap ? show(bitmap->getWidth()) + "x" + show(bitmap->getHeight()) : "none";
}
std::string show(const CGradient* gradient)
{
    std::string text;
    // Each stop becomes "start colour" and stops join with ", " in the order getColorStops yields
    // them; the two-stop gradient "g" shows as "0 #ff0000ff, 1 #0000ffff".
    for (const auto& [start, color] : gradient->getColorStops())
        text += (text.empty() ? "" : ", ") + show(start) + " " + show(color);
    return text;
}
std::string show(const CFontDesc* font)
{
    // Name, size and " bold" only when the bold bit is set; no other style bit is shown, so
    // "Title" reads as "DejaVu Sans 16 bold".
    return font->getName() + " " + show(font->getSize()) + (font->getStyle() & kBoldFace ? " bold" : "");
}
std::string show(const SharedPointer<CFontDesc>& font)
{
    // Lets getters that answer a shared pointer reuse the raw-pointer overload.
    return show(font.get());
}
std::string show(CHoriTxtAlign align)
{
    // Anything other than left or right shows "center".
    return align == kLeftText ? "left" : align == kRightText ? "right" : "center";
}
std::string show(CTextButton::Style style)
{
    // Every style other than kick shows "on-off", so a "kick-style" of "false" reads back as
    // "on-off".
    return style == CTextButton::kKickStyle ? "kick" : "on-off";
}
std::string show(CSegmentButton::Style style)
{
    // Every style other than vertical shows "horizontal".
    return style == CSegmentButton::Style::kVertical ? "vertical" : "horizontal";
}
std::string show(const std::vector<std::string>& names)
{
    std::string text;
    // Names join with a bare comma and no spaces, the same form as the attribute text, so "A,B,C"
    // reads back unchanged.
    for (const auto& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}
std::string show(const std::vector<CSegmentButton::Segment>& segments)
{
    std::vector<std::string> names;
    // Only each segment's name goes into the text.
    for (const auto& segment : segments)
        names.push_back(segment.name);
    return show(names);
}

// Reads a value back through a getter of the class the view must be.
template <class View, auto getter>
std::string get(CView* view)
{
    // The getter is a member-function pointer given as a template argument; if the created view is
    // not a View, the row yields "not of the class" instead of calling it, so a wrong class fails
    // the comparison rather than crashing.
    auto* typed = dynamic_cast<View*>(view);
    return typed ? show((typed->*getter)()) : "not of the class";
}
// Whether the style the getter answers has `bit` set.
template <class View, auto getter, int32_t bit>
std::string has(CView* view)
{
    auto* typed = dynamic_cast<View*>(view);
    // Masks the style value with bit and shows whether any of it is set, for flags that several
    // attributes share in one style word.
    return typed ? show(((typed->*getter)() & bit) != 0) : "not of the class";
}
template <class View>
std::string isA(CView* view)
{
    // For attributes that choose the class itself, such as a CSlider whose orientation "vertical"
    // must come out as a CVerticalSlider.
    return show(dynamic_cast<View*>(view) != nullptr);
}

using MultiBitmap = IMultiBitmapControl;

// One row of the table: a template of class className is given the single attribute with value
// text, the created view is passed to read, and read's text must equal expected exactly.
struct AttributeCase
{
    const char* className;
    const char* attribute;
    const char* text;
    // One of get, has or isA instantiated for the row; it receives the view the description
    // created.
    std::string (*read)(CView*);
    const char* expected;
};

// Where a text is malformed or out of range, the expected value is the class's default.
const AttributeCase kCases[] = {
    {"CView", "origin", "3, 4", get<CView, &CView::getViewSize>, "3, 4, 3, 4"},
    {"CView", "origin", " 5 ,6 ", get<CView, &CView::getViewSize>, "5, 6, 5, 6"},
    {"CView", "origin", "1e300, 0", get<CView, &CView::getViewSize>, "0, 0, 0, 0"},
    {"CXYPad", "size", "30, 20", get<CView, &CView::getViewSize>, "0, 0, 30, 20"},
    {"CTextLabel", "transparent", "true", get<CView, &CView::getTransparency>, "true"},
    {"CAnimKnob", "mouse-enabled", "false", get<CView, &CView::getMouseEnabled>, "false"},
    {"CView", "visible", "false", get<CView, &CView::isVisible>, "false"},
    {"CKickButton", "wants-focus", "true", get<CView, &CView::getWantsFocus>, "true"},
    {"CView", "opacity", "0.25", get<CView, &CView::getAlphaValue>, "0.25"},
    {"CView", "opacity", "nan", get<CView, &CView::getAlphaValue>, "1"},
    {"CVuMeter", "bitmap", "b", get<CView, &CView::getBackground>, "2x2"},
    {"CTextButton", "tooltip", "Hint", get<CView, &CView::getTooltipText>, "Hint"},

    {"CViewContainer", "background-color", "panel", get<CViewContainer, &CViewContainer::getBackgroundColor>,
     "#202830ff"},
    {"UIViewSwitchContainer", "background-color", "~ RedCColor",
     get<CViewContainer, &CViewContainer::getBackgroundColor>, "#ff0000ff"},

    {"CAnimKnob", "min-value", "-2", get<CControl, &CControl::getMin>, "-2"},
    {"CAnimKnob", "min-value", "1e39", get<CControl, &CControl::getMin>, "0"},
    {"COnOffButton", "max-value", "5", get<CControl, &CControl::getMax>, "5"},
    {"CSlider", "default-value", "0.25", get<CControl, &CControl::getDefaultValue>, "0.25"},
    {"CXYPad", "wheel-inc-value", "0.05", get<CControl, &CControl::getWheelInc>, "0.05"},
    {"CKickButton", "control-tag", "Gain", get<CControl, &CControl::getTag>, "1"},

    {"CAnimKnob", "height-of-one-image", "40", get<MultiBitmap, &MultiBitmap::getHeightOfOneImage>, "40"},
    {"CAnimKnob", "height-of-one-image", "1e9", get<MultiBitmap, &MultiBitmap::getHeightOfOneImage>, "0"},
    {"COnOffButton", "height-of-one-image", "16", get<MultiBitmap, &MultiBitmap::getHeightOfOneImage>, "16"},
    {"CKickButton", "height-of-one-image", "12", get<MultiBitmap, &MultiBitmap::getHeightOfOneImage>, "12"},
    {"CAnimKnob", "sub-pixmaps", "31", get<MultiBitmap, &MultiBitmap::getNumSubPixmaps>, "31"},
    {"COnOffButton", "sub-pixmaps", "3", get<MultiBitmap, &MultiBitmap::getNumSubPixmaps>, "3"},
    {"CKickButton", "sub-pixmaps", "4", get<MultiBitmap, &MultiBitmap::getNumSubPixmaps>, "4"},

    {"CParamDisplay", "font", "Title", get<CParamDisplay, &CParamDisplay::getFont>, "DejaVu Sans 16 bold"},
    {"CTextLabel", "font-color", "#10203040", get<CParamDisplay, &CParamDisplay::getFontColor>, "#10203040"},
    {"CTextEdit", "back-color", "panel", get<CParamDisplay, &CParamDisplay::getBackColor>, "#202830ff"},
    {"COptionMenu", "frame-color", "#ff8000", get<CParamDisplay, &CParamDisplay::getFrameColor>, "#ff8000ff"},
    {"CParamDisplay", "shadow-color", "#010203", get<CParamDisplay, &CParamDisplay::getShadowColor>,
     "#010203ff"},
    {"CParamDisplay", "frame-width", "2.5", get<CParamDisplay, &CParamDisplay::getFrameWidth>, "2.5"},
    {"CParamDisplay", "round-rect-radius", "3", get<CParamDisplay, &CParamDisplay::getRoundRectRadius>, "3"},
    {"CParamDisplay", "value-precision", "4", get<CParamDisplay, &CParamDisplay::getPrecision>, "4"},
    {"CParamDisplay", "value-precision", "200000000", get<CParamDisplay, &CParamDisplay::getPrecision>, "16"},
    {"CParamDisplay", "value-precision", "-1", get<CParamDisplay, &CParamDisplay::getPrecision>, "2"},
    {"CTextLabel", "text-alignment", "left", get<CParamDisplay, &CParamDisplay::getHoriAlign>, "left"},
    {"CParamDisplay", "text-inset", "2, 3", get<CParamDisplay, &CParamDisplay::getTextInset>, "2, 3"},
    {"CTextLabel", "antialias", "false", get<CParamDisplay, &CParamDisplay::getAntialias>, "false"},
    {"CTextEdit", "style-no-frame", "true",
     has<CParamDisplay, &CParamDisplay::getStyle, CParamDisplay::kNoFrame>, "true"},
    {"COptionMenu", "style-round-rect", "true",
     has<CParamDisplay, &CParamDisplay::getStyle, CParamDisplay::kRoundRectStyle>, "true"},
    {"CTextLabel", "style-shadow-text", "true",
     has<CParamDisplay, &CParamDisplay::getStyle, CParamDisplay::kShadowText>, "true"},
    {"CParamDisplay", "style-no-text", "true",
     has<CParamDisplay, &CParamDisplay::getStyle, CParamDisplay::kNoTextStyle>, "true"},
    {"CParamDisplay", "style-no-draw", "true",
     has<CParamDisplay, &CParamDisplay::getStyle, CParamDisplay::kNoDrawStyle>, "true"},

    {"CTextLabel", "title", "Gain", get<CTextLabel, &CTextLabel::getText>, "Gain"},
    {"CTextEdit", "immediate-text-change", "true", get<CTextEdit, &CTextEdit::getImmediateTextChange>,
     "true"},
    {"CTextEdit", "placeholder-title", "Type here", get<CTextEdit, &CTextEdit::getPlaceholderString>,
     "Type here"},
    {"COptionMenu", "menu-popup-style", "true",
     has<COptionMenu, &COptionMenu::getStyle, COptionMenu::kPopupStyle>, "true"},
    {"COptionMenu", "menu-check-style", "true",
     has<COptionMenu, &COptionMenu::getStyle, COptionMenu::kCheckStyle>, "true"},

    {"CAnimKnob", "angle-start", "90", get<CAnimKnob, &CAnimKnob::getStartAngle>, "90"},
    {"CAnimKnob", "angle-range", "180", get<CAnimKnob, &CAnimKnob::getRangeAngle>, "180"},
    {"CAnimKnob", "zoom-factor", "4", get<CAnimKnob, &CAnimKnob::getZoomFactor>, "4"},
    {"CAnimKnob", "inverse-bitmap", "true", get<CAnimKnob, &CAnimKnob::getInverseBitmap>, "true"},
    {"CAnimKnob", "inverse-bitmap", "yes", get<CAnimKnob, &CAnimKnob::getInverseBitmap>, "false"},
    {"CAnimKnob", "background-offset", "1, 2", get<CAnimKnob, &CAnimKnob::getBackOffset>, "1, 2"},

    {"CSegmentButton", "font", "Title", get<CTextLookControl, &CTextLookControl::getFont>,
     "DejaVu Sans 16 bold"},
    {"CTextButton", "text-color", "~ WhiteCColor", get<CTextLookControl, &CTextLookControl::getTextColor>,
     "#ffffffff"},
    {"CSegmentButton", "text-color-highlighted", "~ RedCColor",
     get<CTextLookControl, &CTextLookControl::getTextColorHighlighted>, "#ff0000ff"},
    {"CSegmentButton", "frame-color", "panel", get<CTextLookControl, &CTextLookControl::getFrameColor>,
     "#202830ff"},
    {"CTextButton", "gradient", "g", get<CTextLookControl, &CTextLookControl::getGradient>,
     "0 #ff0000ff, 1 #0000ffff"},
    {"CSegmentButton", "gradient-highlighted", "g",
     get<CTextLookControl, &CTextLookControl::getGradientHighlighted>, "0 #ff0000ff, 1 #0000ffff"},
    {"CTextButton", "frame-width", "3", get<CTextLookControl, &CTextLookControl::getFrameWidth>, "3"},
    {"CTextButton", "round-radius", "7", get<CTextLookControl, &CTextLookControl::getRoundRadius>, "7"},
    {"CSegmentButton", "icon-text-margin", "2", get<CTextLookControl, &CTextLookControl::getTextMargin>, "2"},

    {"CTextButton", "title", "Go", get<CTextButton, &CTextButton::getTitle>, "Go"},
    {"CTextButton", "frame-color-highlighted", "#ff8000",
     get<CTextButton, &CTextButton::getFrameColorHighlighted>, "#ff8000ff"},
    {"CTextButton", "text-alignment", "right", get<CTextButton, &CTextButton::getTextAlignment>, "right"},
    {"CTextButton", "icon", "b", get<CTextButton, &CTextButton::getIcon>, "2x2"},
    {"CTextButton", "icon-highlighted", "b", get<CTextButton, &CTextButton::getIconHighlighted>, "2x2"},
    {"CTextButton", "kick-style", "false", get<CTextButton, &CTextButton::getStyle>, "on-off"},

    {"CSegmentButton", "style", "vertical", get<CSegmentButton, &CSegmentButton::getStyle>, "vertical"},
    {"CSegmentButton", "segment-names", "A,B,C", get<CSegmentButton, &CSegmentButton::getSegments>, "A,B,C"},
    {"CSegmentButton", "text-alignment", "left", get<CSegmentButton, &CSegmentButton::getTextAlignment>,
     "left"},

    {"CVuMeter", "off-bitmap", "b", get<CVuMeter, &CVuMeter::getOffBitmap>, "2x2"},
    {"CVuMeter", "num-led", "12", get<CVuMeter, &CVuMeter::getNbLed>, "12"},
    {"CVuMeter", "orientation", "horizontal", has<CVuMeter, &CVuMeter::getStyle, kHorizontal>, "true"},
    {"CVuMeter", "decrease-step-value", "0.2", get<CVuMeter, &CVuMeter::getDecreaseStepValue>, "0.2"},

    {"CSlider", "orientation", "vertical", isA<CVerticalSlider>, "true"},
    {"CSlider", "handle-bitmap", "b", get<CSlider, &CSlider::getHandle>, "2x2"},
    {"CSlider", "handle-offset", "3, 4", get<CSlider, &CSlider::getOffsetHandle>, "3, 4"},
    {"CSlider", "bitmap-offset", "5, 6", get<CSlider, &CSlider::getOffset>, "5, 6"},
    {"CHorizontalSlider", "zoom-factor", "3", get<CSlider, &CSlider::getZoomFactor>, "3"},
    {"CHorizontalSlider", "reverse-orientation", "true", has<CSlider, &CSlider::getStyle, kRight>, "true"},
    {"CVerticalSlider", "reverse-orientation", "true", has<CSlider, &CSlider::getStyle, kTop>, "true"},

    {"UIViewSwitchContainer", "template-names", "A,B",
     get<UIViewSwitchContainer, &UIViewSwitchContainer::getTemplateNames>, "A,B"},
    {"UIViewSwitchContainer", "template-switch-control", "Page",
     get<UIViewSwitchContainer, &UIViewSwitchContainer::getTemplateSwitchControlTag>, "5"},
    {"UIViewSwitchContainer", "animation-time", "120",
     get<UIViewSwitchContainer, &UIViewSwitchContainer::getAnimationTime>, "120"},
    {"UIViewSwitchContainer", "animation-time", "-5",
     get<UIViewSwitchContainer, &UIViewSwitchContainer::getAnimationTime>, "0"},
};

// Each row gets its own description and view, so no attribute set for one row can reach the next;
// an ASSERT failure returns from the test, ending it at the first row that cannot parse or create.
TEST(ViewCreatorAttributes, EachAttributeReadsBackFromTheCreatedView)
{
    for (const auto& c : kCases)
    {
        // Streamed after every check so a failure names its row, e.g. CView origin="3, 4".
        const std::string where = std::string(c.className) + " " + c.attribute + "=\"" + c.text + "\"";
        auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
        // For the first row this builds <template name="T" class="CView" origin="3, 4"/>; the text
        // goes between the quotes as written, with no escaping.
        ASSERT_TRUE(
            description->parseText(document(std::string(R"(<template name="T" class=")") + c.className +
                                            "\" " + c.attribute + "=\"" + c.text + "\"/>")))
            << where;
        // owned adopts the view createView returns without adding a reference, so it is released
        // when the iteration ends.
        SharedPointer<CView> view = owned(description->createView("T", nullptr));
        ASSERT_NE(view, nullptr) << where;
        // The shared pointer converts to the raw CView* that read takes.
        EXPECT_EQ(c.read(view), c.expected) << where;
    }
}

// Walks from className's creator through each base name until a creator's view name equals base,
// and returns false once a lookup yields null or a base name is null; for a row on "CTextLabel"
// and the class "CView" it is true only if that walk reaches the creator named "CView".
bool inChainOf(const UIViewFactory& factory, std::string_view className, std::string_view base)
{
    for (const auto* creator = factory.getViewCreator(className); creator;)
    {
        // string_view compares characters, not pointers, so names held in different storage still
        // match.
        if (base == creator->getViewName())
            return true;
        const char* next = creator->getBaseViewName();
        // A null base name ends the chain, as does a lookup that yields null.
        creator = next ? factory.getViewCreator(next) : nullptr;
    }
    return false;
}

// Every attribute a toolkit class names has a row above for that class or a subclass, and every row's
// attribute is one its class names: the names a creator lists are the ones it reads.
TEST(ViewCreatorAttributes, TheNamesEachClassListsAreTheOnesItReads)
{
    // A factory holding only the toolkit's creators, so nothing registered in the default factory
    // takes part in this check.
    UIViewFactory toolkit;
    registerToolkitViewCreators(toolkit);
    // First direction: every name each creator lists must be covered by a row whose class is that
    // creator's class or reaches it through base names, so a name listed by CView may be covered
    // by a CTextLabel row.
    for (const auto& className : toolkit.getViewNames())
        for (const char* name : toolkit.getViewCreator(className)->getAttributeNames())
        {
            const bool covered = std::any_of(std::begin(kCases), std::end(kCases),
                                             [&](const AttributeCase& c) {
                                                 return std::string_view(c.attribute) == name &&
                                                        inChainOf(toolkit, c.className, className);
                                             });
            EXPECT_TRUE(covered) << className << " " << name;
        }
    // Second direction: each row's attribute must be among the names the factory reports for the
    // row's class; as the Dial test below expects, those include the names of its bases, so a row
    // may use an attribute that only a base lists.
    for (const auto& c : kCases)
    {
        const auto names = toolkit.getAttributeNames(c.className);
        const bool listed = std::find(names.begin(), names.end(), c.attribute) != names.end();
        EXPECT_TRUE(listed) << c.className << " " << c.attribute;
    }
}

// A knob of an application, registered without touching the toolkit.
class Dial : public CAnimKnob
{
public:
    // Empty rect, no listener, tag -1 and no background; origin, size and tag come later from the
    // attributes.
    Dial() : CAnimKnob(CRect(0, 0, 0, 0), nullptr, -1, nullptr) {}
    // Stays 0 unless DialCreator reads "detents"; no base class's creator touches it.
    int32_t detents{0};
};

constexpr const char* kDetents = "detents";
// A static array, so the span getAttributeNames returns points at storage that lives as long as
// the program.
constexpr std::array<const char*, 1> kDialNames{kDetents};

// Naming kCAnimKnob as the base is what the test below relies on for "min-value" and "zoom-factor"
// to reach a Dial without this class reading them.
class DialCreator : public UIViewCreator::TypedViewCreator<Dial>
{
public:
    const char* getViewName() const noexcept override { return "Dial"; }
    const char* getBaseViewName() const noexcept override { return UIViewCreator::kCAnimKnob; }
    // Ignores the attributes; every value is set afterwards through applyTo and the base creators.
    CView* create(const UIAttributes&, const IUIDescription*) const override { return new Dial; }
    std::span<const char* const> getAttributeNames() const noexcept override { return kDialNames; }

protected:
    void applyTo(Dial& dial, const UIAttributes& attributes, const IUIDescription*) const override
    {
        // The only attribute this creator reads itself; a template holding detents="7" leaves 7 in
        // the field.
        attributes.getIntegerAttribute(kDetents, dial.detents);
    }
};

// Keeps a creator in the default factory for the length of a test.
class Registration
{
public:
    // registered keeps registerViewCreator's answer, which the tests check: true for a new class
    // name, false for one already taken.
    explicit Registration(const IViewCreator& viewCreator) : creator(viewCreator)
    {
        registered = UIViewFactory::getDefault().registerViewCreator(creator);
    }
    // Unregisters even when registering failed; the impostor test expects that to leave the
    // toolkit's own CAnimKnob creator in the factory.
    ~Registration() { UIViewFactory::getDefault().unregisterViewCreator(creator); }
    // Copying is deleted so only one object unregisters each creator.
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // Held by reference, so the creator must outlive this object; each test declares its creator
    // before the Registration, so the creator is destroyed after it.
    const IViewCreator& creator;
    bool registered{false};
};

// Notes what a dial has from its classes when its tag arrives.
class TagController : public IController
{
public:
    void valueChanged(CControl*) override {}
    // Called when the dial's tag is assigned; recording the dial's values at that moment shows
    // which attributes were already applied.
    void controlTagDidChange(CControl* control) override
    {
        auto* dial = dynamic_cast<Dial*>(control);
        // "?" when the control is not a Dial; for the template below the string is min, zoom
        // factor and detents, "-1 4 7".
        seen =
            dial ? show(dial->getMin()) + " " + show(dial->getZoomFactor()) + " " + show(dial->detents) : "?";
    }
    std::string seen;
};

TEST(ViewCreatorRegistry, AnApplicationClassTakesItsBasesAttributesAndThenItsTag)
{
    // A 100 x 100 container holding one Dial whose attributes belong to several classes in its
    // chain, plus a control tag.
    const std::string text = document(R"(<template name="T" class="CViewContainer" size="100, 100">
        <view class="Dial" origin="5, 6" size="30, 30" min-value="-1" zoom-factor="4" detents="7"
              control-tag="Gain"/></template>)");
    // Declared outside the inner scope so it outlives the registration that refers to it.
    const DialCreator creator;
    {
        const Registration registration(creator);
        ASSERT_TRUE(registration.registered);
        // Names come base first: CView's "origin" leads, Dial's own "detents" ends, and
        // CAnimKnob's "zoom-factor" lies between.
        const auto names = UIViewFactory::getDefault().getAttributeNames("Dial");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "origin");
        EXPECT_EQ(names.back(), kDetents);
        EXPECT_NE(std::find(names.begin(), names.end(), "zoom-factor"), names.end());

        auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
        ASSERT_TRUE(description->parseText(text));
        TagController controller;
        // Passing the controller is what the listener check and controller.seen below depend on.
        SharedPointer<CView> view = owned(description->createView("T", &controller));
        auto* container = dynamic_cast<CViewContainer*>(view.get());
        ASSERT_NE(container, nullptr);
        ASSERT_EQ(container->getNbViews(), 1);
        auto* dial = dynamic_cast<Dial*>(container->getView(0));
        ASSERT_NE(dial, nullptr);
        // Origin 5, 6 plus size 30, 30 gives right 35 and bottom 36.
        EXPECT_EQ(dial->getViewSize(), CRect(5, 6, 35, 36));
        // "Gain" resolves through the control-tags resource to 1.
        EXPECT_EQ(dial->getTag(), 1);
        EXPECT_EQ(dial->getListener(), &controller);
        EXPECT_EQ(controller.seen, "-1 4 7"); // every class had its say before the tag
    }
    // With the registration gone, "Dial" names no creator; parsing still succeeds and the
    // container is created, but the unknown child is left out.
    auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
    ASSERT_TRUE(description->parseText(text));
    SharedPointer<CView> view = owned(description->createView("T", nullptr));
    EXPECT_EQ(dynamic_cast<CViewContainer*>(view.get())->getNbViews(), 0); // unknown again, skipped
}

// Creators whose base names run in a circle.
class LoopCreator : public UIViewCreator::TypedViewCreator<CView>
{
public:
    // Keeps the pointers, not copies of the text.
    LoopCreator(const char* viewName, const char* baseName) : name(viewName), base(baseName) {}
    const char* getViewName() const noexcept override { return name; }
    const char* getBaseViewName() const noexcept override { return base; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CView(CRect(0, 0, 0, 0));
    }
    // Lists no attributes.
    std::span<const char* const> getAttributeNames() const noexcept override { return {}; }
    // mutable so the const applyTo can count its calls on a const creator.
    mutable int applied{0};

protected:
    // Counts each time the factory applies this creator to a view.
    void applyTo(CView&, const UIAttributes&, const IUIDescription*) const override { ++applied; }

private:
    const char* name;
    const char* base;
};

TEST(ViewCreatorRegistry, AClassNameIsTakenOnceAndBaseNamesInACircleEnd)
{
    // CAnimKnob's name is already held by the toolkit's creator in the default factory, so this
    // second claim must be refused.
    const LoopCreator knobImpostor(UIViewCreator::kCAnimKnob, UIViewCreator::kCView);
    {
        const Registration registration(knobImpostor);
        EXPECT_FALSE(registration.registered);
    }
    // The refused creator must not have replaced the existing one, before or after its
    // Registration unregistered it.
    EXPECT_NE(UIViewFactory::getDefault().getViewCreator(UIViewCreator::kCAnimKnob), &knobImpostor);

    // Each names the other as its base, so following base names from either never reaches a null
    // name.
    const LoopCreator a("Loop A", "Loop B");
    const LoopCreator b("Loop B", "Loop A");
    // Both stay registered to the end of the test; locals are destroyed in reverse order, so B is
    // unregistered before A, and both creators outlive their registrations.
    const Registration registerA(a);
    const Registration registerB(b);
    auto description = makeOwned<UIDescription>(CResourceDescription("unused"));
    ASSERT_TRUE(description->parseText(document(R"(<template name="T" class="Loop A"/>)")));
    // Creation must end despite the circle; the test expects a view back.
    SharedPointer<CView> view = owned(description->createView("T", nullptr));
    ASSERT_NE(view, nullptr);
    // One application each means the walk visits every creator of the circle once and stops when
    // the base names lead back to one already applied.
    EXPECT_EQ(a.applied, 1);
    EXPECT_EQ(b.applied, 1);
}

} // namespace
} // namespace VSTGUI::Test
