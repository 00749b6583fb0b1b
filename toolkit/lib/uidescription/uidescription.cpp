/*
 * Implements UIDescription over a parsed UIDescriptionModel. parse and parseFile both end in
 * parseText, which fills the model or resets it to empty on failure. Lookups read the model by
 * name. Bitmaps are decoded on first request and cached in Impl, and fonts are found among the
 * stock names before the document's own. Tag and listener lookups defer to the build state's
 * controller, which createView sets for the length of one build so that lookups made while
 * building see it.
 */
#include "uidescription.h"

#include "../cresource.h"
#include "../platform/iplatformfactory.h"
#include "uidescriptionparser.h"
#include "uiviewbuilder.h"

#include <array>
#include <fstream>
#include <sstream>

namespace VSTGUI
{
namespace
{

// Pairs a reserved font name with the function that answers the toolkit font; the function runs at
// lookup time.
struct StockFont
{
    std::string_view name;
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

// Linear search over the eight names; an unknown name answers null so getFont can try the
// document's fonts.
CFontRef stockFont(std::string_view name)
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
    // Guards the string_view made from name, which must not be built from a null pointer. The
    // std::less<> maps accept the string_view without making a std::string.
    if (!name)
        return nullptr;
    const auto it = map.find(std::string_view(name));
    return it == map.end() ? nullptr : &it->second;
}

// The bitmap of an entry: PNG bytes decoded now, or the resource it names; null when there is neither.
SharedPointer<CBitmap> makeBitmap(const UIBitmapEntry& entry)
{
    // PNG bytes win over a path when an entry has both.
    if (!entry.png.empty())
        return CBitmap::fromPNG(entry.png.data(), entry.png.size());
    if (entry.path.empty())
        return nullptr;
    auto bitmap = makeOwned<CBitmap>(CResourceDescription(entry.path));
    // A resource bitmap that fails to load is answered as null rather than as an empty bitmap.
    return bitmap->isLoaded() ? bitmap : nullptr;
}

// Adds to the bitmap `name` the entries NAME#<scale>x as its representations at those scales.
void addScaledRepresentations(const UIDescriptionModel& model, const std::string& name, CBitmap& bitmap)
{
    // They sort right after NAME# and before any other name.
    const std::string prefix = name + "#";
    // lower_bound on "NAME#" lands on the first key with that prefix, and the loop stops at the
    // first key without it. For "knob", the key "knob#2x" gives suffix "2x" and scale 2, while
    // "knob#big" fails the check and is skipped.
    for (auto it = model.bitmaps.lower_bound(prefix);
         it != model.bitmaps.end() && it->first.starts_with(prefix); ++it)
    {
        const std::string suffix = it->first.substr(prefix.size());
        double scale = 0.;
        if (!suffix.ends_with('x') || !UIAttributes::parseDouble(suffix.substr(0, suffix.size() - 1), scale))
            continue;
        const UIBitmapEntry& entry = it->second;
        if (!entry.png.empty())
        {
            // Without a platform factory, a PNG representation is skipped.
            if (const auto* factory = getPlatformFactory())
                bitmap.addRepresentation(scale,
                                         factory->createBitmapFromPNG(entry.png.data(), entry.png.size()));
        }
        else if (!entry.path.empty())
            bitmap.addRepresentation(scale, CResourceDescription(entry.path));
    }
}

} // namespace

struct UIDescription::Impl
{
    std::string resourceName;
    UIDescriptionModel model;
    // Bitmaps are made when first asked for, with the representations of their scaled entries; a bitmap
    // that cannot be made is kept as null.
    mutable std::map<std::string, SharedPointer<CBitmap>, std::less<>> bitmaps;
    // Mutable so that the const createView and getController can push and read the controller
    // stack.
    mutable UIBuildState buildState;
};

UIDescription::UIDescription(const CResourceDescription& xmlFile) : impl(std::make_unique<Impl>())
{
    impl->resourceName = xmlFile.getName();
}

UIDescription::~UIDescription() noexcept = default;

bool UIDescription::parse()
{
    const auto bytes = findResource(impl->resourceName);
    // A missing or empty resource fails without touching the current model or cache.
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
    // The cache is dropped before every parse, success or not, so no bitmap outlives the model it
    // was made from.
    impl->bitmaps.clear();
    if (parseUIDescription(xml, impl->model))
        return true;
    // The parser may have filled the model partly; resetting it means a failed parse leaves an
    // empty description, not the previous one.
    impl->model = {};
    return false;
}

bool UIDescription::parseColor(const std::string& text, CColor& color) const
{
    return parseColorText(text, impl->model.colors, color);
}

CBitmap* UIDescription::getBitmap(UTF8StringPtr name) const
{
    const auto* entry = findNamed(impl->model.bitmaps, name);
    if (!entry)
        return nullptr;
    // The slot is inserted once per name. A bitmap that cannot be made stays null there and is not
    // retried until the next parse clears the cache.
    auto [it, added] = impl->bitmaps.try_emplace(name);
    if (added)
    {
        it->second = makeBitmap(*entry);
        if (it->second)
            addScaledRepresentations(impl->model, name, *it->second);
    }
    return it->second;
}

CFontDesc* UIDescription::getFont(UTF8StringPtr name) const
{
    if (!name)
        return nullptr;
    // Stock names are checked first, so a document font with one of those names is never answered.
    if (auto* stock = stockFont(name))
        return stock;
    const auto* font = findNamed(impl->model.fonts, name);
    return font ? font->get() : nullptr;
}

bool UIDescription::getColor(UTF8StringPtr name, CColor& color) const
{
    // parseColor also reads hex and stock texts, so getColor("#ff0000") succeeds without any named
    // colour.
    return name && parseColor(name, color);
}

CGradient* UIDescription::getGradient(UTF8StringPtr name) const
{
    const auto* gradient = findNamed(impl->model.gradients, name);
    return gradient ? gradient->get() : nullptr;
}

int32_t UIDescription::getTagForName(UTF8StringPtr name) const
{
    if (!name)
        return -1;
    const auto* registered = findNamed(impl->model.tagByName, name);
    // -1 means the document has no tag for the name. The controller may still map it, for example
    // answering its own tag for a name the document lacks.
    const int32_t tag = registered ? *registered : -1;
    auto* controller = getController();
    return controller ? controller->getTagForName(name, tag) : tag;
}

IControlListener* UIDescription::getControlListener(UTF8StringPtr name) const
{
    auto* controller = getController();
    // Null whenever the build state answers no controller.
    return controller ? controller->getControlListener(name) : nullptr;
}

IController* UIDescription::getController() const
{
    return impl->buildState.controller();
}

const UIAttributes* UIDescription::getViewAttributes(UTF8StringPtr name) const
{
    const auto* view = findNamed(impl->model.templates, name);
    return view ? &view->attributes : nullptr;
}

const UIAttributes* UIDescription::getCustomAttributes(UTF8StringPtr name) const
{
    return findNamed(impl->model.customAttributes, name);
}

UIAttributes* UIDescription::getCustomAttributes(UTF8StringPtr name, bool create)
{
    if (auto* attributes = findNamed(impl->model.customAttributes, name))
        return attributes;
    // Existing nodes are answered whatever `create` says; a new empty node is made only for a
    // non-null name with `create` set.
    return name && create ? &impl->model.customAttributes[name] : nullptr;
}

std::vector<std::string> UIDescription::getTemplateNames() const
{
    // Answers a copy, so it stays valid across a later parse. getControlTags answers a reference
    // into the model, which a parse replaces.
    return impl->model.templateOrder;
}

const std::vector<std::pair<std::string, int32_t>>& UIDescription::getControlTags() const noexcept
{
    return impl->model.controlTags;
}

CView* UIDescription::createView(UTF8StringPtr name, IController* controller) const
{
    if (!name)
        return nullptr;
    auto& state = impl->buildState;
    // Pushed for this build and popped after it, so a createView nested inside a build stacks its
    // own controller, and the outer one is current again once the nested build returns.
    state.controllers.push_back(controller);
    // Only creators registered with the default factory can make views here.
    CView* view = UIViewBuilder(*this, impl->model, UIViewFactory::getDefault(), state).buildTemplate(name);
    state.controllers.pop_back();
    return view;
}

} // namespace VSTGUI
