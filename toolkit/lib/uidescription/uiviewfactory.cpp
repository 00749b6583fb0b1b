/*
 * Keeps a map from class name to creator and resolves any class into the chain of its creators by
 * following base names through that map. Creating a view, applying attributes, deciding whether
 * child nodes are built and listing attribute names all go through getViewCreator and chainOf, so
 * they all see the same registrations. The default factory is filled with the toolkit's creators
 * on its first use.
 */
#include "uiviewfactory.h"

#include <algorithm>

namespace VSTGUI
{

bool UIViewFactory::registerViewCreator(const IViewCreator& creator)
{
    // try_emplace leaves an existing entry untouched. Registering the same creator twice returns
    // true, because the stored pointer is that creator. A different creator under a name already
    // taken gets false, and the first creator stays.
    const auto [it, added] = creators.try_emplace(creator.getViewName(), &creator);
    return added || it->second == &creator;
}

void UIViewFactory::unregisterViewCreator(const IViewCreator& creator)
{
    // The lookup by std::string_view works through the transparent std::less<> comparator. The
    // entry is erased only when it holds this very creator, so a creator that lost its name to
    // another cannot remove the winner.
    const auto it = creators.find(std::string_view(creator.getViewName()));
    if (it != creators.end() && it->second == &creator)
        creators.erase(it);
}

const IViewCreator* UIViewFactory::getViewCreator(std::string_view className) const
{
    const auto it = creators.find(className);
    return it == creators.end() ? nullptr : it->second;
}

std::vector<std::string> UIViewFactory::getViewNames() const
{
    std::vector<std::string> names;
    // A std::map iterates in key order, so the names come out sorted.
    for (const auto& entry : creators)
        names.push_back(entry.first);
    return names;
}

std::vector<const IViewCreator*> UIViewFactory::chainOf(std::string_view className) const
{
    std::vector<const IViewCreator*> chain;
    const IViewCreator* creator = getViewCreator(className);
    // Base names may run in a circle; the chain ends before a creator comes round again.
    while (creator && std::find(chain.begin(), chain.end(), creator) == chain.end())
    {
        chain.push_back(creator);
        // A null base name ends the chain at its root. So does a base name that is not registered,
        // which makes the chain start below the missing base.
        const char* base = creator->getBaseViewName();
        creator = base ? getViewCreator(base) : nullptr;
    }
    // The chain was collected leaf first. Reversing it gives root first: CAnimKnob, CControl,
    // CView becomes CView, CControl, CAnimKnob.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

CView* UIViewFactory::createView(const UIAttributes& attributes, const IUIDescription* description) const
{
    // A node without a class attribute, or with an unknown class, gives null and no creator is
    // called.
    const auto* className = attributes.getAttributeValue(UIViewCreator::kAttrClass);
    const auto* creator = className ? getViewCreator(*className) : nullptr;
    return creator ? creator->create(attributes, description) : nullptr;
}

void UIViewFactory::applyAttributes(std::string_view className, CView* view, const UIAttributes& attributes,
                                    const IUIDescription* description) const
{
    const bool known = getViewCreator(className) != nullptr;
    // An unknown class uses the chain of kCView. If kCView itself is not registered, that chain is
    // empty and nothing is applied.
    for (const auto* creator : chainOf(known ? className : std::string_view(UIViewCreator::kCView)))
        creator->apply(view, attributes, description);
}

bool UIViewFactory::buildsChildNodes(std::string_view className) const
{
    const auto chain = chainOf(className);
    // all_of over an empty chain is true, so an unknown class counts as building its child nodes.
    // Any creator in the chain that returns false makes the answer false.
    return std::all_of(chain.begin(), chain.end(),
                       [](const IViewCreator* creator) { return creator->buildsChildNodes(); });
}

std::vector<std::string> UIViewFactory::getAttributeNames(std::string_view className) const
{
    std::vector<std::string> names;
    // Names are appended creator by creator, root first. A name listed by several creators appears
    // once for each of them.
    for (const auto* creator : chainOf(className))
        for (const char* name : creator->getAttributeNames())
            names.emplace_back(name);
    return names;
}

UIViewFactory& UIViewFactory::getDefault()
{
    // A function-local static is initialised once, on the first call. The toolkit creators are
    // registered on a local factory before that factory becomes the static one.
    static UIViewFactory factory = []
    {
        UIViewFactory toolkit;
        registerToolkitViewCreators(toolkit);
        return toolkit;
    }();
    return factory;
}

} // namespace VSTGUI
