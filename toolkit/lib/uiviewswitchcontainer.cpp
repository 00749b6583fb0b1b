/*
 * Builds pages from the description by template name. attached finds the switch control by its tag
 * anywhere in the tree, starts listening to it and shows the page it selects. valueChanged
 * re-shows the page on every change of that control, and removed stops listening.
 * setCurrentViewIndex discards the current children before building a page, and refuses a page
 * that would nest without end.
 */
#include "uiviewswitchcontainer.h"

#include "uidescription/uidescription.h"

#include <algorithm>
#include <sstream>

namespace VSTGUI
{

UIViewSwitchContainer::UIViewSwitchContainer(const CRect& viewSize) : CViewContainer(viewSize) {}

UIViewSwitchContainer::~UIViewSwitchContainer() noexcept
{
    // Covers a container that is destroyed without removed having been called first.
    if (switchControl)
        switchControl->unregisterControlListener(this);
}

void UIViewSwitchContainer::setDescription(const IUIDescription* uiDescription,
                                           IController* uiController) noexcept
{
    description = uiDescription;
    controller = uiController;
}

void UIViewSwitchContainer::setTemplateNames(const std::string& commaSeparatedNames)
{
    templateNames.clear();
    std::istringstream stream(commaSeparatedNames);
    // "a,b,,c" gives a, b, an empty name and c. Blanks are kept, so " b" stays as written. An
    // empty string gives no names, and a trailing comma adds no empty name.
    for (std::string name; std::getline(stream, name, ',');)
        templateNames.push_back(name);
}

void UIViewSwitchContainer::setCurrentViewIndex(int32_t index)
{
    // The same index is skipped only while a page is shown. A container left empty, for example
    // after being refused, rebuilds on the same index.
    if (index < 0 || index >= getNumViews() || (index == currentIndex && getNbViews() > 0))
        return;
    // Keeps the container alive until the call returns, whatever removing the old page releases.
    SharedPointer<UIViewSwitchContainer> keepAlive(this);
    removeAll(true);
    // The index is recorded even when no page is built. getCurrentViewIndex and enclosing-switch
    // checks therefore see the requested page.
    currentIndex = index;
    const std::string& name = templateNames[static_cast<std::size_t>(index)];
    if (!description || nestsWithoutEnd(name))
        return;
    // A template that builds no view leaves the container empty.
    if (CView* page = description->createView(name.c_str(), controller))
        addView(page);
    invalid();
}

bool UIViewSwitchContainer::nestsWithoutEnd(const std::string& name) const
{
    int enclosing = 0;
    for (const CView* view = getParentView(); view; view = view->getParentView())
    {
        const auto* outer = dynamic_cast<const UIViewSwitchContainer*>(view);
        if (!outer)
            continue;
        // Reaching the eighth enclosing switch refuses the page, whether or not any of them shows
        // the same template.
        if (++enclosing >= kMaxNestedSwitches)
            return true;
        const auto shown = static_cast<std::size_t>(outer->currentIndex);
        // Only a switch of the same description showing the same template counts. An outer index
        // of -1 becomes a huge size_t and fails the bounds test.
        if (outer->description == description && shown < outer->templateNames.size() &&
            outer->templateNames[shown] == name)
            return true;
    }
    return false;
}

CControl* UIViewSwitchContainer::findSwitchControl() const
{
    // -1 means no switch tag was set.
    if (switchControlTag == -1)
        return nullptr;
    const CView* root = this;
    while (root->getParentView())
        root = root->getParentView();
    const auto* container = dynamic_cast<const CViewContainer*>(root);
    if (!container)
        return nullptr;
    CControl* found = nullptr;
    container->forEachDescendant(
        [&](CView* view)
        {
            auto* control = dynamic_cast<CControl*>(view);
            // The first match in forEachDescendant's order wins, and controls inside this
            // container are skipped.
            if (!found && control && control->getTag() == switchControlTag && !isChild(control))
                found = control;
        });
    return found;
}

int32_t UIViewSwitchContainer::indexFromControl(const CControl* control) const
{
    return entryOfNormalized(control->getValueNormalized(), getNumViews());
}

bool UIViewSwitchContainer::attached(CView* parent)
{
    // When the base attach fails, no switch control is searched for.
    if (!CViewContainer::attached(parent))
        return false;
    switchControl = findSwitchControl();
    if (switchControl)
    {
        switchControl->registerControlListener(this);
        setCurrentViewIndex(indexFromControl(switchControl));
    }
    else
        setCurrentViewIndex(std::max(currentIndex, 0));
    return true;
}

bool UIViewSwitchContainer::removed(CView* parent)
{
    if (switchControl)
    {
        // Listening stops before the base removal, so a value change cannot rebuild a page while
        // the container is detached.
        switchControl->unregisterControlListener(this);
        switchControl = nullptr;
    }
    return CViewContainer::removed(parent);
}

void UIViewSwitchContainer::valueChanged(CControl* control)
{
    if (control == switchControl)
        setCurrentViewIndex(indexFromControl(control));
}

} // namespace VSTGUI
