// CustomKnobView: the toolkit's film-strip knob that also takes messages from the kernel side. A
// greeting (kViewMessageGreeting with kViewGreeting) is answered at once in the caller's record with
// kViewGreetingReply and the view's address; every message is queued (lock-free, one producer), and the
// next refresh on the GUI thread applies the queued opacity messages (kViewMessageOpacity) in order.
#pragma once

#include "guiconnectors.h"
#include "spscqueue.h"
#include "vstgui.h"

namespace VSTGUI
{

class CustomKnobView : public CAnimKnob, public ICustomView
{
public:
    static constexpr std::size_t kMaxBlockSlots = 32;

    CustomKnobView(const CRect& size, IControlListener* listener, int32_t tag, int32_t subPixmaps,
                   CCoord heightOfOneImage, CBitmap* background, const CPoint& offset);

    // Producer thread.
    void receiveMessage(ViewMessage* message) override;
    // GUI thread.
    void refreshView() override;

private:
    SpscQueue<ViewMessage, kMaxBlockSlots> messages;
};

} // namespace VSTGUI
