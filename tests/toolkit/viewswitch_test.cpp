// The view switch container builds the page its switch control selects and discards the previous one.
#include "toolkit_test_support.h"

namespace VSTGUI::Test
{
namespace
{

// Root holds the switch container at index 0 and the segment button at index 1, and both use the
// "Page" tag. The button's three segments split its 150 pixels into 50 each, along y 100 to 120.
// "Third" has no template. First holds a knob with tag 1. Second holds a switch with tag 2 and
// then a knob with tag 1.
constexpr const char* kPages = R"(<?xml version="1.0"?>
<vstgui-ui-description version="1">
	<control-tags>
		<control-tag name="Page" tag="39"/>
		<control-tag name="Knob" tag="1"/>
		<control-tag name="Switch" tag="2"/>
	</control-tags>
	<template name="Root" class="CViewContainer" size="200, 120">
		<view class="UIViewSwitchContainer" origin="0, 0" size="200, 100" template-names="First,Second,Third" template-switch-control="Page"/>
		<view class="CSegmentButton" origin="0, 100" size="150, 20" control-tag="Page" segment-names="1,2,3" min-value="0" max-value="2"/>
	</template>
	<template name="First" class="CViewContainer" size="200, 100">
		<view class="CAnimKnob" origin="10, 10" size="20, 20" control-tag="Knob"/>
	</template>
	<template name="Second" class="CViewContainer" size="200, 100">
		<view class="COnOffButton" origin="10, 10" size="20, 20" control-tag="Switch"/>
		<view class="CAnimKnob" origin="40, 10" size="20, 20" control-tag="Knob"/>
	</template>
</vstgui-ui-description>
)";

// Records the tags the description hands out, like an editor binding its controls.
class BindingController : public IController, public IViewAddedRemovedObserver
{
public:
    void valueChanged(CControl*) override {}
    // Each control the description tags while it builds views lands here, including page controls
    // built later by the container.
    void controlTagDidChange(CControl* control) override { bound.push_back(control); }
    void onViewAdded(CFrame*, CView*) override {}
    // Fires only after SetUp registers this object with the frame, so it sees controls discarded
    // from an attached page.
    void onViewRemoved(CFrame*, CView* view) override
    {
        if (auto* control = dynamic_cast<CControl*>(view))
            unbound.push_back(control);
    }

    std::vector<CControl*> bound;
    std::vector<CControl*> unbound;
};

class ViewSwitchTest : public OffscreenFrameTest
{
protected:
    void SetUp() override
    {
        OffscreenFrameTest::SetUp();
        // The description must be parsed before createView can find the "Root" template.
        ASSERT_TRUE(description->parseText(kPages));
        // Registered before root joins the frame, so removals are recorded from the first page
        // switch onward.
        frame->registerViewAddedRemovedObserver(&controller);
        root = dynamic_cast<CViewContainer*>(description->createView("Root", &controller));
        ASSERT_NE(root, nullptr);
        // The indexes follow the view order in the Root template.
        pages = dynamic_cast<UIViewSwitchContainer*>(root->getView(0));
        segments = dynamic_cast<CSegmentButton*>(root->getView(1));
        ASSERT_NE(pages, nullptr);
        ASSERT_NE(segments, nullptr);
    }
    void TearDown() override
    {
        frame->unregisterViewAddedRemovedObserver(&controller);
        OffscreenFrameTest::TearDown();
    }

    CControl* pageControl(int32_t index) const
    {
        // The container holds at most one built page, at index 0. This gives null before the
        // container is attached and when the page has no template.
        auto* page = dynamic_cast<CViewContainer*>(pages->getView(0));
        return page ? dynamic_cast<CControl*>(page->getView(index)) : nullptr;
    }

    // The description gets its text from parseText in SetUp, not from this resource.
    SharedPointer<UIDescription> description = makeOwned<UIDescription>(CResourceDescription("unused"));
    BindingController controller;
    CViewContainer* root{nullptr};
    UIViewSwitchContainer* pages{nullptr};
    CSegmentButton* segments{nullptr};
};

TEST_F(ViewSwitchTest, JoiningTheFrameBuildsThePageTheSwitchControlShows)
{
    // The value is set before attaching, so only the page for index 1 (Second) is ever built.
    // First's knob never reaches bound.
    segments->setValue(1.f);
    EXPECT_EQ(pages->getNbViews(), 0);
    frame->addView(root);
    EXPECT_EQ(pages->getCurrentViewIndex(), 1);
    ASSERT_NE(pageControl(0), nullptr);
    // Second's first child is the switch, tag 2.
    EXPECT_EQ(pageControl(0)->getTag(), 2);
    EXPECT_EQ(controller.bound.size(), 1u + 2u); // the segment button, then the page's controls
}

TEST_F(ViewSwitchTest, ClickingASegmentDiscardsThePageAndBuildsTheNextOne)
{
    frame->addView(root);
    CControl* firstKnob = pageControl(0);
    ASSERT_NE(firstKnob, nullptr);
    // Holding a reference keeps the knob alive after the container discards it. Its address then
    // can't be reused, which makes the pointer checks below meaningful.
    firstKnob->remember();

    click(75, 110); // the second segment
    EXPECT_EQ(pages->getCurrentViewIndex(), 1);
    EXPECT_EQ(pages->getNbViews(), 1);
    EXPECT_EQ(controller.unbound, std::vector<CControl*>{firstKnob});
    EXPECT_FALSE(firstKnob->isAttached());
    // On Second, the knob is child 1.
    EXPECT_EQ(pageControl(1)->getTag(), 1);

    click(25, 110); // back to the first page: its controls are created anew
    ASSERT_NE(pageControl(0), nullptr);
    EXPECT_NE(pageControl(0), firstKnob);
    // First's knob, then Second's switch and knob.
    EXPECT_EQ(controller.unbound.size(), 3u);
    firstKnob->forget();
}

TEST_F(ViewSwitchTest, APageWithoutATemplateLeavesTheContainerEmpty)
{
    frame->addView(root);
    // x 140 falls in the third segment (100 to 150), so the index becomes 2 and no page is built.
    click(140, 110); // "Third" names no template
    EXPECT_EQ(pages->getCurrentViewIndex(), 2);
    EXPECT_EQ(pages->getNbViews(), 0);
    // Only three template names exist, so 7 is ignored.
    pages->setCurrentViewIndex(7);
    EXPECT_EQ(pages->getCurrentViewIndex(), 2);
}

TEST_F(ViewSwitchTest, LeavingTheFrameStopsFollowingTheSwitchControl)
{
    frame->addView(root);
    // The reference keeps root alive once the frame removes it.
    root->remember();
    frame->removeView(root);
    segments->setValue(2.f);
    // Notifies the value change. The detached container no longer follows it and stays on page 0.
    segments->valueChanged();
    EXPECT_EQ(pages->getCurrentViewIndex(), 0);
    root->forget();
}

} // namespace
} // namespace VSTGUI::Test
