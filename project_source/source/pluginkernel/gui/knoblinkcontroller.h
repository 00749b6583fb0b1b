// KnobLinkController: the sub-controller of a group of knobs that move together while its link switch
// is on. Every control in its scope reports to it; it passes everything on to the GUI controller, and
// while linking is on a change of one knob first sets every other knob of the group to the same
// normalised value and reports those, then reports the knob that moved.
//
// The first text button of the scope is the link switch (a later one replaces it); every film-strip
// knob is linked, in the order the description builds them. The views belong to the toolkit; the
// controller only points at them, and the view that owns it outlives them. GUI thread only.
#pragma once

#include "vstgui.h"

#include <vector>

namespace VSTGUI
{

class PluginGUI;

class KnobLinkController : public IController
{
public:
    explicit KnobLinkController(PluginGUI* parentController) noexcept : parent(parentController) {}
    KnobLinkController(const KnobLinkController&) = delete;
    KnobLinkController& operator=(const KnobLinkController&) = delete;

    void valueChanged(CControl* control) override;
    int32_t controlModifierClicked(CControl*, CButtonState) override { return 0; }
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    // The GUI controller binds only controls that report to it: during these calls they do.
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;

    int32_t getTagForName(UTF8StringPtr, int32_t registeredTag) const override { return registeredTag; }
    IControlListener* getControlListener(UTF8StringPtr) override { return this; }
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    IController* createSubController(UTF8StringPtr, const IUIDescription*) override { return nullptr; }

    bool isLinkEnabled() const noexcept { return linkEnabled; }
    const CTextButton* getLinkSwitch() const noexcept { return linkSwitch; }
    const std::vector<CAnimKnob*>& getLinkedKnobs() const noexcept { return linkedKnobs; }

private:
    PluginGUI* parent;
    CTextButton* linkSwitch{nullptr};
    std::vector<CAnimKnob*> linkedKnobs;
    bool linkEnabled{false};
};

} // namespace VSTGUI
