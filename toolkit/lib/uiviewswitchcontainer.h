// A container that shows one of several templates of a UI description, chosen by the value of a
// switch control (the control with the switch tag anywhere in the same view tree): the template its
// normalised value picks by entryOfNormalized. Showing a page builds it from its template and
// discards the previous page, so the previous page's views leave the frame and the new page's
// views join it. The page is built when the container joins a frame. There is no transition. A page
// that an enclosing page switch shows already is not built again inside it.
#pragma once

#include "controls/ccontrol.h"
#include "cviewcontainer.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class IUIDescription;
class IController;

class UIViewSwitchContainer : public CViewContainer, public IControlListener
{
public:
    explicit UIViewSwitchContainer(const CRect& size);
    ~UIViewSwitchContainer() noexcept override;

    void setDescription(const IUIDescription* uiDescription, IController* uiController) noexcept;
    void setTemplateNames(const std::string& commaSeparatedNames);
    const std::vector<std::string>& getTemplateNames() const noexcept { return templateNames; }
    void setTemplateSwitchControlTag(int32_t tag) noexcept { switchControlTag = tag; }
    int32_t getTemplateSwitchControlTag() const noexcept { return switchControlTag; }
    void setAnimationTime(uint32_t ms) noexcept { animationTimeMs = ms; }
    uint32_t getAnimationTime() const noexcept { return animationTimeMs; }

    int32_t getNumViews() const noexcept { return static_cast<int32_t>(templateNames.size()); }
    int32_t getCurrentViewIndex() const noexcept { return currentIndex; }
    // Builds and shows page `index`; an index outside the templates, or the page already shown, does nothing.
    void setCurrentViewIndex(int32_t index);

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    void valueChanged(CControl* control) override;

    // Page switches nest at most this deep; deeper ones show no page.
    static constexpr int kMaxNestedSwitches = 8;

private:
    // Whether showing the page would build page switches inside each other without end: an
    // enclosing switch shows the same page, or kMaxNestedSwitches enclose this one.
    bool nestsWithoutEnd(const std::string& name) const;
    CControl* findSwitchControl() const;
    int32_t indexFromControl(const CControl* control) const;

    const IUIDescription* description{nullptr};
    IController* controller{nullptr};
    std::vector<std::string> templateNames;
    SharedPointer<CControl> switchControl;
    int32_t switchControlTag{-1};
    int32_t currentIndex{-1};
    uint32_t animationTimeMs{0};
};

} // namespace VSTGUI
