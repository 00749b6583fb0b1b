// The frame: zoom mapping of mouse positions, capture while a button is held, routing past views
// that take no mouse, observers, redraw of dirty views, reference counts and focus.
#include "offscreentimers.h"
#include "toolkit_test_support.h"

namespace VSTGUI::Test
{
namespace
{

// Records mouse positions as the frame delivers them, in the coordinates of the container holding
// the view, and counts draws.
class RecordingView : public CView
{
public:
    using CView::CView;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        downs.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override
    {
        // Moves with no button held are not recorded, so only dragging shows up in `moves`.
        if (buttons.getButtonState())
            moves.push_back(where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        ups.push_back(where);
        return kMouseEventHandled;
    }
    void draw(CDrawContext* context) override
    {
        ++draws;
        // The base draw still runs, so counting changes nothing about drawing.
        CView::draw(context);
    }

    std::vector<CPoint> downs;
    std::vector<CPoint> moves;
    std::vector<CPoint> ups;
    int draws{0};
};

class ViewObserver : public IViewAddedRemovedObserver, public IMouseObserver
{
public:
    void onViewAdded(CFrame*, CView* view) override { added.push_back(view); }
    void onViewRemoved(CFrame*, CView* view) override { removed.push_back(view); }
    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    CMouseEventResult onMouseMoved(CFrame*, const CPoint&, const CButtonState&) override
    {
        return kMouseEventNotHandled;
    }
    CMouseEventResult onMouseDown(CFrame*, const CPoint& where, const CButtonState&) override
    {
        downs.push_back(where);
        // Returning handled stops the down before it reaches any view.
        return swallow ? kMouseEventHandled : kMouseEventNotHandled;
    }

    std::vector<CView*> added;
    std::vector<CView*> removed;
    std::vector<CPoint> downs;
    bool swallow{false};
};

using FrameTest = OffscreenFrameTest;

TEST_F(FrameTest, ZoomMapsWindowPositionsBackToViewCoordinates)
{
    frame->setTransform(CGraphicsTransform().scale(2., 2.));
    auto* container = add(new CViewContainer(CRect(10, 10, 60, 60)));
    auto* view = new RecordingView(CRect(5, 5, 25, 25));
    container->addView(view);
    click(15, 15); // frame 7.5, 7.5: outside the container
    click(45, 45); // frame 22.5, 22.5: container 12.5, 12.5
    ASSERT_EQ(view->downs.size(), 1u);
    // Window 45 at zoom 2 is frame 22.5; less the container's origin of 10, that is 12.5.
    EXPECT_EQ(view->downs[0], CPoint(12.5, 12.5));
}

TEST_F(FrameTest, ClicksLandWhereTheViewIsDrawnWhateverTheFrameOrigin)
{
    // Replaces the fixture's frame with one whose origin is at 30, 40.
    frame = makeOwned<CFrame>(CRect(30, 40, 230, 240), &editor);
    ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    auto* view = add(new RecordingView(CRect(5, 5, 25, 25)));
    // Point 3, 3 lies outside the view's 5..25 and reaches nothing.
    click(3, 3);
    click(10, 12);
    down(10, 12);
    move(20, 22);
    up(20, 22);
    // The frame's origin does not shift positions: both the click and the down arrive at 10, 12.
    EXPECT_EQ(view->downs, (std::vector<CPoint>{CPoint(10, 12), CPoint(10, 12)}));
    EXPECT_EQ(view->ups.back(), CPoint(20, 22));
}

TEST_F(FrameTest, TheViewThatTookTheDownGetsMovesAndUpUntilRelease)
{
    auto* first = add(new RecordingView(CRect(0, 0, 50, 50)));
    auto* second = add(new RecordingView(CRect(100, 100, 150, 150)));
    down(10, 10);
    move(120, 120);
    up(120, 120);
    // The view that took the down still gets the move and the up at 120, 120, well outside its own
    // rect.
    EXPECT_EQ(first->moves, std::vector<CPoint>{CPoint(120, 120)});
    EXPECT_EQ(first->ups, std::vector<CPoint>{CPoint(120, 120)});
    EXPECT_TRUE(second->downs.empty());
    EXPECT_TRUE(second->ups.empty());
    click(120, 120);
    // After release, a click at the same point reaches the view under it.
    EXPECT_EQ(second->downs.size(), 1u);
}

TEST_F(FrameTest, ClicksPassViewsThatTakeNoMouseAndHitTheTopmostOtherwise)
{
    auto* below = add(new RecordingView(CRect(0, 0, 100, 100)));
    auto* meter = add(new RecordingView(CRect(0, 0, 50, 50)));
    // A view that takes no mouse lets clicks fall through to the view below it.
    meter->setMouseEnabled(false);
    click(10, 10);
    EXPECT_EQ(below->downs.size(), 1u);
    EXPECT_TRUE(meter->downs.empty());
    // The view added last is the topmost and takes the click first.
    auto* onTop = add(new RecordingView(CRect(0, 0, 20, 20)));
    click(10, 10);
    EXPECT_EQ(onTop->downs.size(), 1u);
    EXPECT_EQ(below->downs.size(), 1u);
}

TEST_F(FrameTest, MouseObserverSeesDownsFirstAndMaySwallowThem)
{
    ViewObserver observer;
    frame->registerMouseObserver(&observer);
    auto* view = add(new RecordingView(CRect(0, 0, 50, 50)));
    click(10, 10);
    observer.swallow = true;
    click(10, 10);
    // The observer sees both downs. The second is swallowed, so the view gets only the first.
    EXPECT_EQ(observer.downs.size(), 2u);
    EXPECT_EQ(view->downs.size(), 1u);
    frame->unregisterMouseObserver(&observer);
}

TEST_F(FrameTest, ObserversHearOfEveryViewOfASubtreeJoiningAndLeaving)
{
    ViewObserver observer;
    frame->registerViewAddedRemovedObserver(&observer);
    auto* container = new CViewContainer(CRect(0, 0, 100, 100));
    auto* child = new CView(CRect(0, 0, 10, 10));
    container->addView(child);
    frame->addView(container);
    // On adding, the parent is reported before its child; on removal, the child comes first.
    EXPECT_EQ(observer.added, (std::vector<CView*>{container, child}));
    frame->removeView(container);
    EXPECT_EQ(observer.removed, (std::vector<CView*>{child, container}));
    frame->unregisterViewAddedRemovedObserver(&observer);
}

TEST_F(FrameTest, IdleRedrawsDirtyViewsOnly)
{
    auto* a = add(new RecordingView(CRect(0, 0, 50, 50)));
    auto* b = add(new RecordingView(CRect(100, 100, 150, 150)));
    // render draws every view once; the counts are then zeroed so only idle's drawing is counted.
    render();
    a->draws = 0;
    b->draws = 0;
    frame->idle();
    EXPECT_EQ(a->draws + b->draws, 0);
    a->setDirty();
    frame->idle();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 0);
    // Drawing during idle clears the dirty flag.
    EXPECT_FALSE(a->isDirty());
}

TEST_F(FrameTest, ContainersHoldOneReferenceAndReleaseItOnRemoval)
{
    auto* view = new CView(CRect(0, 0, 10, 10));
    view->remember();
    frame->addView(view);
    // addView takes over the reference it is given instead of adding one: 1 from new plus 1 from
    // remember makes 2.
    EXPECT_EQ(view->getNbReference(), 2);
    // With false the reference passes back to the caller instead of being released, so the count
    // stays at 2.
    frame->removeView(view, false);
    EXPECT_EQ(view->getNbReference(), 2);
    frame->addView(view);
    frame->removeView(view);
    EXPECT_EQ(view->getNbReference(), 1);
    frame->addView(view);
    view->remember();
    // Releasing the frame releases its views; the extra remember leaves 1, which forget then ends.
    frame = nullptr;
    EXPECT_EQ(view->getNbReference(), 1);
    view->forget();
}

TEST_F(FrameTest, WheelReachesTheControlUnderThePointer)
{
    RecordingListener listener;
    auto* control = add(new CAnimKnob(CRect(0, 0, 40, 40), &listener, 1, nullptr));
    control->setWheelInc(0.1f);
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(10, 10), kMouseWheelAxisY, 2.f, 0));
    // Two notches times the 0.1 increment gives 0.2, reported as one value.
    EXPECT_NEAR(control->getValue(), 0.2f, 1e-6f);
    // Where no control is under the pointer, the wheel is not handled.
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(100, 100), kMouseWheelAxisY, 1.f, 0));
    EXPECT_EQ(listener.values.size(), 1u);
    // Lets the pause end the wheel edit before the frame is torn down.
    Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
}

// A burst of wheel notches is one edit for the listener, ended by a pause, by the mouse leaving the control
// or by the control leaving the frame, which also ends a drag it had open. The control itself is not held by
// the burst: a move without a button does not drag it.
TEST_F(FrameTest, AWheelBurstIsOneEditAndAControlLeavingTheFrameEndsItsEdits)
{
    RecordingListener listener;
    auto* control = add(new CAnimKnob(CRect(0, 0, 40, 40), &listener, 1, nullptr));
    // Edits begun and not yet ended.
    const auto open = [&] { return listener.begins - listener.ends; };
    const auto notch = [&] { frame->platformOnMouseWheel(CPoint(10, 10), kMouseWheelAxisY, 1.f, 0); };
    notch();
    Offscreen::advanceTimers(CControl::kWheelEditPauseMs - 1);
    notch();
    // Button state 0, so the move inside the control neither drags nor ends the burst.
    move(30, 5, 0);
    Offscreen::advanceTimers(CControl::kWheelEditPauseMs - 1);
    EXPECT_EQ(listener.values.size(), 2u);
    EXPECT_EQ(open(), 1);
    EXPECT_FALSE(control->isEditing());
    // The pause runs from the last notch: (pause - 1) + 1 ms reaches it, and the burst's edit
    // ends.
    Offscreen::advanceTimers(1);
    EXPECT_EQ(open(), 0);

    notch();
    move(100, 100, 0);
    EXPECT_EQ(open(), 0) << "the mouse left";

    notch();
    down(10, 10);
    // The press opens a drag edit beside the still-open wheel edit.
    EXPECT_EQ(open(), 2);
    // Keeps the control alive after removal so it can still be checked.
    SharedPointer<CControl> removed(control);
    frame->removeView(control);
    EXPECT_FALSE(removed->isEditing());
    EXPECT_EQ(open(), 0);
    // No late end of edit arrives from the pause timer.
    Offscreen::advanceTimers(CControl::kWheelEditPauseMs);
    EXPECT_EQ(open(), 0);
    // One value for each of the four notches.
    EXPECT_EQ(listener.values.size(), 4u);
}

TEST_F(FrameTest, RemovingTheFocusViewClearsTheFocus)
{
    RecordingListener listener;
    auto* edit = add(new CTextEdit(CRect(0, 0, 50, 20), &listener, 1, "x"));
    click(10, 10);
    ASSERT_EQ(frame->getFocusView(), edit);
    frame->removeView(edit);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    // Removing the focused edit reports no value.
    EXPECT_TRUE(listener.values.empty());
}

TEST(FrameOpen, UnknownPlatformTypeFailsCleanly)
{
    auto frame = makeOwned<CFrame>(CRect(0, 0, 10, 10), nullptr);
    // An unknown platform type fails and leaves the frame closed.
    EXPECT_FALSE(frame->open(nullptr, "NoSuchPlatform"));
    EXPECT_FALSE(frame->isOpen());
    EXPECT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    // A frame that is already open does not open again.
    EXPECT_FALSE(frame->open(nullptr, PlatformType::kOffscreen));
}

} // namespace
} // namespace VSTGUI::Test
