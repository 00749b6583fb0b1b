#include "uidescription.h"

#include "../controls/canimknob.h"
#include "../controls/cbuttons.h"
#include "../controls/coptionmenu.h"
#include "../controls/csegmentbutton.h"
#include "../controls/cslider.h"
#include "../controls/ctextedit.h"
#include "../controls/cvumeter.h"
#include "../controls/cxypad.h"
#include "../cresource.h"
#include "../cviewcontainer.h"
#include "../uiviewswitchcontainer.h"

#include <pugixml.hpp>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

namespace VSTGUI
{
namespace
{

constexpr const char* kRootName = "vstgui-ui-description";

struct StockColor
{
    const char* name;
    CColor color;
};

constexpr std::array kStockColors{
    StockColor{"~ BlackCColor", kBlackCColor},     StockColor{"~ WhiteCColor", kWhiteCColor},
    StockColor{"~ GreyCColor", kGreyCColor},       StockColor{"~ RedCColor", kRedCColor},
    StockColor{"~ GreenCColor", kGreenCColor},     StockColor{"~ BlueCColor", kBlueCColor},
    StockColor{"~ YellowCColor", kYellowCColor},   StockColor{"~ CyanCColor", kCyanCColor},
    StockColor{"~ MagentaCColor", kMagentaCColor}, StockColor{"~ TransparentCColor", kTransparentCColor},
};

struct StockFont
{
    const char* name;
    CFontRef (*font)();
};

constexpr std::array kStockFonts{
    StockFont{"~ NormalFontSmaller", kNormalFontSmaller},
    StockFont{"~ NormalFontSmall", kNormalFontSmall},
    StockFont{"~ NormalFont", kNormalFont},
    StockFont{"~ NormalFontBig", kNormalFontBig},
    StockFont{"~ NormalFontVeryBig", kNormalFontVeryBig},
    StockFont{"~ NormalFontVerySmall", kNormalFontVerySmall},
    StockFont{"~ SystemFont", kSystemFont},
    StockFont{"~ SymbolFont", kSymbolFont},
};

CFontRef stockFont(const std::string& name)
{
    for (const auto& stock : kStockFonts)
    {
        if (name == stock.name)
            return stock.font();
    }
    return nullptr;
}

// The entry of `map` under `name`, or null when there is none or no name.
template <typename Map>
auto findNamed(Map& map, UTF8StringPtr name) -> decltype(&map.begin()->second)
{
    if (!name)
        return nullptr;
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

int hexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes base64, skipping whitespace; answers false on any other character outside the alphabet.
bool decodeBase64(const char* text, std::vector<std::uint8_t>& out)
{
    auto sextet = [](char c) -> int
    {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p)
    {
        const char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=')
            break;
        const int v = sextet(c);
        if (v < 0)
            return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFFu));
        }
    }
    return true;
}

UIAttributes attributesOf(const pugi::xml_node& node)
{
    UIAttributes::Map map;
    for (const auto& attribute : node.attributes())
        map[attribute.name()] = attribute.value();
    return UIAttributes(std::move(map));
}

CHoriTxtAlign parseAlignment(const std::string& text, CHoriTxtAlign fallback)
{
    if (text == "left")
        return kLeftText;
    if (text == "right")
        return kRightText;
    if (text == "center")
        return kCenterText;
    return fallback;
}

} // namespace

struct UIDescription::Impl
{
    struct BitmapEntry
    {
        std::vector<std::uint8_t> png;
        std::string path;
        mutable SharedPointer<CBitmap> bitmap;
        mutable bool decoded{false};
    };

    std::string resourceName;
    pugi::xml_document document;
    std::map<std::string, CColor> colors;
    std::map<std::string, SharedPointer<CGradient>> gradients;
    std::map<std::string, SharedPointer<CFontDesc>> fonts;
    std::map<std::string, BitmapEntry> bitmaps;
    std::vector<std::pair<std::string, int32_t>> controlTags;
    std::map<std::string, int32_t> tagByName;
    std::map<std::string, UIAttributes> customAttributes;
    std::map<std::string, UIAttributes> viewAttributes;
    std::map<std::string, pugi::xml_node> templates;
    std::vector<std::string> templateOrder;

    // Build state: the controller in scope and the templates being built (to refuse cycles).
    mutable std::vector<IController*> controllerStack;
    mutable std::vector<std::string> buildingTemplates;

    void clear()
    {
        colors.clear();
        gradients.clear();
        fonts.clear();
        bitmaps.clear();
        controlTags.clear();
        tagByName.clear();
        customAttributes.clear();
        viewAttributes.clear();
        templates.clear();
        templateOrder.clear();
    }
};

UIDescription::UIDescription(const CResourceDescription& xmlFile) : impl(std::make_unique<Impl>())
{
    impl->resourceName = xmlFile.getName();
}

UIDescription::~UIDescription() noexcept = default;

bool UIDescription::parse()
{
    const auto bytes = findResource(impl->resourceName);
    if (bytes.empty())
        return false;
    return parseText(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool UIDescription::parseFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    return parseText(text.str());
}

bool UIDescription::parseText(const std::string& xml)
{
    auto& d = *impl;
    d.clear();
    const auto result = d.document.load_buffer(xml.data(), xml.size());
    const pugi::xml_node root = d.document.child(kRootName);
    if (!result || !root)
    {
        d.document.reset();
        return false;
    }

    for (const auto& node : root.children("colors"))
        for (const auto& color : node.children("color"))
        {
            CColor value;
            const std::string name = color.attribute("name").value();
            if (!name.empty() && parseColor(color.attribute("rgba").value(), value))
                d.colors[name] = value;
        }
    for (const auto& node : root.children("gradients"))
        for (const auto& gradient : node.children("gradient"))
        {
            auto g = makeOwned<CGradient>();
            for (const auto& stop : gradient.children("color-stop"))
            {
                CColor color;
                double start = 0;
                if (parseColor(stop.attribute("rgba").value(), color) &&
                    UIAttributes::parseDouble(stop.attribute("start").value(), start))
                    g->addColorStop(start, color);
            }
            d.gradients[gradient.attribute("name").value()] = g;
        }
    for (const auto& node : root.children("fonts"))
        for (const auto& font : node.children("font"))
        {
            const auto attrs = attributesOf(font);
            double fontSize = 12;
            attrs.getDoubleAttribute("size", fontSize);
            int32_t style = kNormalFace;
            bool flag = false;
            if (attrs.getBooleanAttribute("bold", flag) && flag)
                style |= kBoldFace;
            if (attrs.getBooleanAttribute("italic", flag) && flag)
                style |= kItalicFace;
            if (attrs.getBooleanAttribute("underline", flag) && flag)
                style |= kUnderlineFace;
            const auto* family = attrs.getAttributeValue("font-name");
            d.fonts[font.attribute("name").value()] =
                makeOwned<CFontDesc>(family && !family->empty() ? *family : "DejaVu Sans", fontSize, style);
        }
    for (const auto& node : root.children("bitmaps"))
        for (const auto& bitmap : node.children("bitmap"))
        {
            Impl::BitmapEntry entry;
            entry.path = bitmap.attribute("path").value();
            if (const auto data = bitmap.child("data"))
            {
                if (std::strcmp(data.attribute("encoding").value(), "base64") != 0 ||
                    !decodeBase64(data.child_value(), entry.png))
                {
                    d.clear();
                    d.document.reset();
                    return false;
                }
            }
            d.bitmaps[bitmap.attribute("name").value()] = std::move(entry);
        }
    for (const auto& node : root.children("control-tags"))
        for (const auto& tag : node.children("control-tag"))
        {
            int32_t value = -1;
            const std::string name = tag.attribute("name").value();
            if (!name.empty() && UIAttributes::parseInteger(tag.attribute("tag").value(), value))
            {
                d.controlTags.emplace_back(name, value);
                d.tagByName[name] = value;
            }
        }
    for (const auto& node : root.children("custom"))
        for (const auto& attributes : node.children("attributes"))
        {
            auto attrs = attributesOf(attributes);
            const std::string name = attributes.attribute("name").value();
            attrs.removeAttribute("name");
            d.customAttributes[name] = std::move(attrs);
        }
    for (const auto& node : root.children("template"))
    {
        const std::string name = node.attribute("name").value();
        if (name.empty() || d.templates.contains(name))
            continue;
        d.templates[name] = node;
        d.templateOrder.push_back(name);
        d.viewAttributes[name] = attributesOf(node);
    }
    return true;
}

bool UIDescription::parseColor(const std::string& text, CColor& color) const
{
    if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9))
    {
        std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
        for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i)
        {
            const int hi = hexDigit(text[1 + 2 * i]);
            const int lo = hexDigit(text[2 + 2 * i]);
            if (hi < 0 || lo < 0)
                return false;
            channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        color = CColor(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    for (const auto& stock : kStockColors)
    {
        if (text == stock.name)
        {
            color = stock.color;
            return true;
        }
    }
    const auto it = impl->colors.find(text);
    if (it == impl->colors.end())
        return false;
    color = it->second;
    return true;
}

CBitmap* UIDescription::getBitmap(UTF8StringPtr name) const
{
    const auto* found = findNamed(impl->bitmaps, name);
    if (!found)
        return nullptr;
    const auto& entry = *found;
    if (!entry.decoded)
    {
        entry.decoded = true;
        if (!entry.png.empty())
            entry.bitmap = CBitmap::fromPNG(entry.png.data(), entry.png.size());
        else if (!entry.path.empty())
        {
            auto bitmap = makeOwned<CBitmap>(CResourceDescription(entry.path));
            if (bitmap->isLoaded())
                entry.bitmap = bitmap;
        }
    }
    return entry.bitmap;
}

CFontDesc* UIDescription::getFont(UTF8StringPtr name) const
{
    if (!name)
        return nullptr;
    if (auto* stock = stockFont(name))
        return stock;
    const auto* font = findNamed(impl->fonts, name);
    return font ? font->get() : nullptr;
}

bool UIDescription::getColor(UTF8StringPtr name, CColor& color) const
{
    return name && parseColor(name, color);
}

CGradient* UIDescription::getGradient(UTF8StringPtr name) const
{
    const auto* gradient = findNamed(impl->gradients, name);
    return gradient ? gradient->get() : nullptr;
}

int32_t UIDescription::getTagForName(UTF8StringPtr name) const
{
    if (!name)
        return -1;
    int32_t tag = -1;
    if (const auto it = impl->tagByName.find(name); it != impl->tagByName.end())
        tag = it->second;
    if (auto* controller = getController())
        tag = controller->getTagForName(name, tag);
    return tag;
}

IControlListener* UIDescription::getControlListener(UTF8StringPtr name) const
{
    auto* controller = getController();
    return controller ? controller->getControlListener(name) : nullptr;
}

IController* UIDescription::getController() const
{
    return impl->controllerStack.empty() ? nullptr : impl->controllerStack.back();
}

const UIAttributes* UIDescription::getViewAttributes(UTF8StringPtr name) const
{
    return findNamed(impl->viewAttributes, name);
}

const UIAttributes* UIDescription::getCustomAttributes(UTF8StringPtr name) const
{
    return findNamed(impl->customAttributes, name);
}

UIAttributes* UIDescription::getCustomAttributes(UTF8StringPtr name, bool create)
{
    if (auto* attributes = findNamed(impl->customAttributes, name))
        return attributes;
    return name && create ? &impl->customAttributes[name] : nullptr;
}

std::vector<std::string> UIDescription::getTemplateNames() const
{
    return impl->templateOrder;
}

const std::vector<std::pair<std::string, int32_t>>& UIDescription::getControlTags() const noexcept
{
    return impl->controlTags;
}

namespace
{

// Builds views from nodes; one per createView call.
class ViewBuilder
{
public:
    ViewBuilder(const UIDescription& desc, std::vector<IController*>& controllers,
                std::vector<std::string>& building,
                const std::map<std::string, pugi::xml_node>& templateNodes)
        : description(desc), controllerStack(controllers), buildingTemplates(building),
          templates(templateNodes)
    {
    }

    CView* buildTemplate(const std::string& name)
    {
        const auto it = templates.find(name);
        if (it == templates.end() ||
            std::find(buildingTemplates.begin(), buildingTemplates.end(), name) != buildingTemplates.end())
            return nullptr;
        buildingTemplates.push_back(name);
        CView* view = buildNode(it->second, true);
        buildingTemplates.pop_back();
        return view;
    }

private:
    IController* controller() const { return controllerStack.empty() ? nullptr : controllerStack.back(); }

    CView* buildNode(const pugi::xml_node& node, bool isTemplateRoot)
    {
        const UIAttributes attrs = attributesOf(node);
        std::unique_ptr<IController> subController;
        if (const auto* name = attrs.getAttributeValue("sub-controller");
            name && !name->empty() && controller())
            subController.reset(controller()->createSubController(name->c_str(), &description));
        if (subController)
            controllerStack.push_back(subController.get());

        CView* view = nullptr;
        const auto* templateName = attrs.getAttributeValue("template");
        if (!isTemplateRoot && templateName && !templateName->empty())
        {
            view = buildTemplate(*templateName);
            if (view)
                applyAttributes(view, attrs);
        }
        else
        {
            if (auto* c = controller())
                view = c->createView(attrs, &description);
            if (!view)
                view = createByClass(attrs);
            if (view)
            {
                applyAttributes(view, attrs);
                if (auto* container = dynamic_cast<CViewContainer*>(view);
                    container && !dynamic_cast<UIViewSwitchContainer*>(view))
                {
                    for (const auto& child : node.children("view"))
                    {
                        if (CView* childView = buildNode(child, false))
                            container->addView(childView);
                    }
                }
                if (auto* c = controller())
                    view = c->verifyView(view, attrs, &description);
            }
        }

        if (subController)
        {
            controllerStack.pop_back();
            if (view)
                view->adoptController(std::move(subController));
        }
        return view;
    }

    CView* createByClass(const UIAttributes& attrs) const
    {
        const auto* className = attrs.getAttributeValue("class");
        if (!className)
            return nullptr;
        const std::string& c = *className;
        const CRect r(0, 0, 0, 0);
        if (c == "CViewContainer")
            return new CViewContainer(r);
        if (c == "CView")
            return new CView(r);
        if (c == "CTextLabel")
            return new CTextLabel(r);
        if (c == "CParamDisplay")
            return new CParamDisplay(r);
        if (c == "CTextEdit")
            return new CTextEdit(r, nullptr, -1);
        if (c == "COptionMenu")
            return new COptionMenu(r, nullptr, -1);
        if (c == "CAnimKnob")
            return new CAnimKnob(r, nullptr, -1, nullptr);
        if (c == "COnOffButton")
            return new COnOffButton(r);
        if (c == "CKickButton")
            return new CKickButton(r);
        if (c == "CTextButton")
            return new CTextButton(r);
        if (c == "CSegmentButton")
            return new CSegmentButton(r);
        if (c == "CVuMeter")
            return new CVuMeter(r, nullptr, nullptr, 100);
        if (c == "CXYPad")
            return new CXYPad(r);
        if (c == "CHorizontalSlider")
            return new CHorizontalSlider(r, nullptr, -1, 0, 0, nullptr, nullptr);
        if (c == "CVerticalSlider")
            return new CVerticalSlider(r, nullptr, -1, 0, 0, nullptr, nullptr);
        if (c == "CSlider")
        {
            const auto* orientation = attrs.getAttributeValue("orientation");
            if (orientation && *orientation == "vertical")
                return new CVerticalSlider(r, nullptr, -1, 0, 0, nullptr, nullptr);
            return new CHorizontalSlider(r, nullptr, -1, 0, 0, nullptr, nullptr);
        }
        if (c == "UIViewSwitchContainer")
        {
            auto* container = new UIViewSwitchContainer(r);
            container->setDescription(&description, controller());
            return container;
        }
        return nullptr;
    }

    CBitmap* bitmap(const UIAttributes& attrs, const char* name) const
    {
        const auto* value = attrs.getAttributeValue(name);
        return value ? description.getBitmap(value->c_str()) : nullptr;
    }
    bool color(const UIAttributes& attrs, const char* name, CColor& out) const
    {
        const auto* value = attrs.getAttributeValue(name);
        return value && description.parseColor(*value, out);
    }
    CFontRef font(const UIAttributes& attrs, const char* name) const
    {
        const auto* value = attrs.getAttributeValue(name);
        return value ? description.getFont(value->c_str()) : nullptr;
    }
    CGradient* gradient(const UIAttributes& attrs, const char* name) const
    {
        const auto* value = attrs.getAttributeValue(name);
        return value ? description.getGradient(value->c_str()) : nullptr;
    }
    static bool number(const UIAttributes& attrs, const char* name, double& out)
    {
        return attrs.getDoubleAttribute(name, out);
    }

    void applyViewAttributes(CView* view, const UIAttributes& attrs) const
    {
        CRect r = view->getViewSize();
        CPoint point;
        if (attrs.getPointAttribute("origin", point))
            r.moveTo(point);
        if (attrs.getPointAttribute("size", point))
            r.setSize(point);
        view->setViewSize(r, false);
        bool flag = false;
        if (attrs.getBooleanAttribute("transparent", flag))
            view->setTransparency(flag);
        if (attrs.getBooleanAttribute("mouse-enabled", flag))
            view->setMouseEnabled(flag);
        if (attrs.getBooleanAttribute("visible", flag))
            view->setVisible(flag);
        if (attrs.getBooleanAttribute("wants-focus", flag))
            view->setWantsFocus(flag);
        double value = 0;
        if (number(attrs, "opacity", value))
            view->setAlphaValue(static_cast<float>(value));
        if (attrs.hasAttribute("bitmap"))
            view->setBackground(bitmap(attrs, "bitmap"));
        if (const auto* tooltip = attrs.getAttributeValue("tooltip"))
            view->setTooltipText(*tooltip);
    }

    void applyControlAttributes(CControl* control, const UIAttributes& attrs) const
    {
        double value = 0;
        if (number(attrs, "min-value", value))
            control->setMin(static_cast<float>(value));
        if (number(attrs, "max-value", value))
            control->setMax(static_cast<float>(value));
        if (number(attrs, "default-value", value))
            control->setDefaultValue(static_cast<float>(value));
        if (number(attrs, "wheel-inc-value", value))
            control->setWheelInc(static_cast<float>(value));
        if (auto* multi = dynamic_cast<IMultiBitmapControl*>(control))
        {
            if (number(attrs, "height-of-one-image", value))
                multi->setHeightOfOneImage(value);
            int32_t count = 0;
            if (attrs.getIntegerAttribute("sub-pixmaps", count))
                multi->setNumSubPixmaps(count);
        }
    }

    void applyParamDisplayAttributes(CParamDisplay* display, const UIAttributes& attrs) const
    {
        if (auto* f = font(attrs, "font"))
            display->setFont(f);
        CColor c;
        if (color(attrs, "font-color", c))
            display->setFontColor(c);
        if (color(attrs, "back-color", c))
            display->setBackColor(c);
        if (color(attrs, "frame-color", c))
            display->setFrameColor(c);
        if (color(attrs, "shadow-color", c))
            display->setShadowColor(c);
        double value = 0;
        if (number(attrs, "frame-width", value))
            display->setFrameWidth(value);
        if (number(attrs, "round-rect-radius", value))
            display->setRoundRectRadius(value);
        int32_t precision = 0;
        if (attrs.getIntegerAttribute("value-precision", precision) && precision >= 0)
            display->setPrecision(static_cast<uint32_t>(precision));
        if (const auto* align = attrs.getAttributeValue("text-alignment"))
            display->setHoriAlign(parseAlignment(*align, display->getHoriAlign()));
        CPoint inset;
        if (attrs.getPointAttribute("text-inset", inset))
            display->setTextInset(inset);
        bool flag = false;
        if (attrs.getBooleanAttribute("antialias", flag))
            display->setAntialias(flag);
        int32_t style = display->getStyle();
        auto styleFlag = [&](const char* name, int32_t bit)
        {
            bool on = false;
            if (attrs.getBooleanAttribute(name, on))
                style = on ? (style | bit) : (style & ~bit);
        };
        styleFlag("style-no-frame", CParamDisplay::kNoFrame);
        styleFlag("style-round-rect", CParamDisplay::kRoundRectStyle);
        styleFlag("style-shadow-text", CParamDisplay::kShadowText);
        styleFlag("style-no-text", CParamDisplay::kNoTextStyle);
        styleFlag("style-no-draw", CParamDisplay::kNoDrawStyle);
        styleFlag("menu-popup-style", COptionMenu::kPopupStyle);
        styleFlag("menu-check-style", COptionMenu::kCheckStyle);
        display->setStyle(style);
    }

    void applyClassAttributes(CView* view, const UIAttributes& attrs) const
    {
        CColor c;
        double value = 0;
        bool flag = false;
        CPoint point;
        if (auto* container = dynamic_cast<CViewContainer*>(view);
            container && color(attrs, "background-color", c))
            container->setBackgroundColor(c);
        if (auto* display = dynamic_cast<CParamDisplay*>(view))
            applyParamDisplayAttributes(display, attrs);
        if (auto* label = dynamic_cast<CTextLabel*>(view))
        {
            if (const auto* title = attrs.getAttributeValue("title"))
                label->setText(*title);
        }
        if (auto* edit = dynamic_cast<CTextEdit*>(view))
        {
            if (attrs.getBooleanAttribute("immediate-text-change", flag))
                edit->setImmediateTextChange(flag);
            if (const auto* placeholder = attrs.getAttributeValue("placeholder-title"))
                edit->setPlaceholderString(*placeholder);
        }
        if (auto* knob = dynamic_cast<CAnimKnob*>(view))
        {
            if (number(attrs, "angle-start", value))
                knob->setStartAngle(static_cast<float>(value));
            if (number(attrs, "angle-range", value))
                knob->setRangeAngle(static_cast<float>(value));
            if (number(attrs, "zoom-factor", value))
                knob->setZoomFactor(static_cast<float>(value));
            if (attrs.getBooleanAttribute("inverse-bitmap", flag))
                knob->setInverseBitmap(flag);
            if (attrs.getPointAttribute("background-offset", point))
                knob->setBackOffset(point);
        }
        if (auto* button = dynamic_cast<CTextButton*>(view))
            applyTextButtonAttributes(button, attrs);
        if (auto* segments = dynamic_cast<CSegmentButton*>(view))
            applySegmentButtonAttributes(segments, attrs);
        if (auto* meter = dynamic_cast<CVuMeter*>(view))
        {
            if (attrs.hasAttribute("off-bitmap"))
                meter->setOffBitmap(bitmap(attrs, "off-bitmap"));
            int32_t count = 0;
            if (attrs.getIntegerAttribute("num-led", count))
                meter->setNbLed(count);
            if (const auto* orientation = attrs.getAttributeValue("orientation"))
                meter->setStyle(*orientation == "horizontal" ? kHorizontal : kVertical);
            if (number(attrs, "decrease-step-value", value))
                meter->setDecreaseStepValue(static_cast<float>(value));
        }
        if (auto* slider = dynamic_cast<CSlider*>(view))
        {
            if (attrs.hasAttribute("handle-bitmap"))
                slider->setHandle(bitmap(attrs, "handle-bitmap"));
            if (attrs.getPointAttribute("handle-offset", point))
                slider->setOffsetHandle(point);
            if (attrs.getPointAttribute("bitmap-offset", point))
                slider->setOffset(point);
            if (number(attrs, "zoom-factor", value))
                slider->setZoomFactor(static_cast<float>(value));
            if (attrs.getBooleanAttribute("reverse-orientation", flag) && flag)
                slider->setStyle(slider->getStyle() | ((slider->getStyle() & kVertical) ? kTop : kRight));
        }
        if (auto* switchContainer = dynamic_cast<UIViewSwitchContainer*>(view))
        {
            if (const auto* names = attrs.getAttributeValue("template-names"))
                switchContainer->setTemplateNames(*names);
            if (const auto* tagName = attrs.getAttributeValue("template-switch-control"))
                switchContainer->setTemplateSwitchControlTag(description.getTagForName(tagName->c_str()));
            int32_t ms = 0;
            if (attrs.getIntegerAttribute("animation-time", ms) && ms >= 0)
                switchContainer->setAnimationTime(static_cast<uint32_t>(ms));
        }
    }

    // The look text buttons and segment buttons share; text alignment is left to each of them.
    void applyTextLookAttributes(CTextLookControl* control, const UIAttributes& attrs) const
    {
        CColor c;
        double value = 0;
        if (auto* f = font(attrs, "font"))
            control->setFont(f);
        if (color(attrs, "text-color", c))
            control->setTextColor(c);
        if (color(attrs, "text-color-highlighted", c))
            control->setTextColorHighlighted(c);
        if (color(attrs, "frame-color", c))
            control->setFrameColor(c);
        if (auto* g = gradient(attrs, "gradient"))
            control->setGradient(g);
        if (auto* g = gradient(attrs, "gradient-highlighted"))
            control->setGradientHighlighted(g);
        if (number(attrs, "frame-width", value))
            control->setFrameWidth(value);
        if (number(attrs, "round-radius", value))
            control->setRoundRadius(value);
        if (number(attrs, "icon-text-margin", value))
            control->setTextMargin(value);
    }

    void applyTextButtonAttributes(CTextButton* button, const UIAttributes& attrs) const
    {
        CColor c;
        bool flag = false;
        if (const auto* title = attrs.getAttributeValue("title"))
            button->setTitle(*title);
        applyTextLookAttributes(button, attrs);
        if (color(attrs, "frame-color-highlighted", c))
            button->setFrameColorHighlighted(c);
        if (const auto* align = attrs.getAttributeValue("text-alignment"))
            button->setTextAlignment(parseAlignment(*align, button->getTextAlignment()));
        if (attrs.hasAttribute("icon"))
            button->setIcon(bitmap(attrs, "icon"));
        if (attrs.hasAttribute("icon-highlighted"))
            button->setIconHighlighted(bitmap(attrs, "icon-highlighted"));
        if (attrs.getBooleanAttribute("kick-style", flag))
            button->setStyle(flag ? CTextButton::kKickStyle : CTextButton::kOnOffStyle);
    }

    void applySegmentButtonAttributes(CSegmentButton* button, const UIAttributes& attrs) const
    {
        if (const auto* style = attrs.getAttributeValue("style"))
            button->setStyle(*style == "vertical" ? CSegmentButton::Style::kVertical
                                                  : CSegmentButton::Style::kHorizontal);
        if (const auto* names = attrs.getAttributeValue("segment-names"))
            button->setSegmentNames(*names);
        applyTextLookAttributes(button, attrs);
        if (const auto* align = attrs.getAttributeValue("text-alignment"))
            button->setTextAlignment(parseAlignment(*align, kCenterText));
    }

    void applyAttributes(CView* view, const UIAttributes& attrs) const
    {
        applyViewAttributes(view, attrs);
        auto* control = dynamic_cast<CControl*>(view);
        if (control)
            applyControlAttributes(control, attrs);
        applyClassAttributes(view, attrs);
        // The tag comes last: its listener loads the control's value, which needs the range above.
        if (const auto* tagName = control ? attrs.getAttributeValue("control-tag") : nullptr)
        {
            control->setListener(description.getControlListener(tagName->c_str()));
            control->setTag(description.getTagForName(tagName->c_str()));
        }
    }

    const UIDescription& description;
    std::vector<IController*>& controllerStack;
    std::vector<std::string>& buildingTemplates;
    const std::map<std::string, pugi::xml_node>& templates;
};

} // namespace

CView* UIDescription::createView(UTF8StringPtr name, IController* controller) const
{
    if (!name)
        return nullptr;
    impl->controllerStack.push_back(controller);
    ViewBuilder builder(*this, impl->controllerStack, impl->buildingTemplates, impl->templates);
    CView* view = builder.buildTemplate(name);
    impl->controllerStack.pop_back();
    return view;
}

} // namespace VSTGUI
