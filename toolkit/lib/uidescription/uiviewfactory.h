// The registry of view creators, by class name. Building a node creates its class through the
// class's creator and applies its attributes through the creators of the class and of its bases,
// root first (a CAnimKnob takes the CView, then the CControl, then the CAnimKnob attributes).
//
// getDefault() holds the toolkit's classes and is what UI descriptions build with; an application
// registers the creators of its own classes there. Registration keeps a reference: a creator must
// outlive it. Used on the GUI thread only.
#pragma once

#include "uiviewcreator.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI
{

class UIViewFactory
{
public:
    // Adds the creator under its class name; false when another creator holds the name already.
    bool registerViewCreator(const IViewCreator& creator);
    // Removes the creator if it is the one registered under its class name.
    void unregisterViewCreator(const IViewCreator& creator);
    const IViewCreator* getViewCreator(std::string_view className) const;
    // The registered class names, in alphabetical order.
    std::vector<std::string> getViewNames() const;

    // A new view of the node's "class"; null when the class is unknown or not made from nodes.
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) const;
    // Applies the attributes of the class and its bases, bases first. An unknown class takes the
    // CView attributes, which every view has.
    void applyAttributes(std::string_view className, CView* view, const UIAttributes& attributes,
                         const IUIDescription* description) const;
    // Whether the builder adds a node's child nodes to a view of the class.
    bool buildsChildNodes(std::string_view className) const;
    // The attributes the class knows, those of its bases first.
    std::vector<std::string> getAttributeNames(std::string_view className) const;

    static UIViewFactory& getDefault();

private:
    // The creators of the class and its bases, root first.
    std::vector<const IViewCreator*> chainOf(std::string_view className) const;

    std::map<std::string, const IViewCreator*, std::less<>> creators;
};

// Registers the toolkit's own view classes.
void registerToolkitViewCreators(UIViewFactory& factory);

} // namespace VSTGUI
