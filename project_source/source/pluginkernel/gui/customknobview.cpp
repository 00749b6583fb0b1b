/*
 * Implements the message-taking knob: receiveMessage answers a greeting in the caller's record and
 * enqueues every message, and refreshView drains the queue on the GUI thread.
 */
#include "customknobview.h"

namespace VSTGUI
{

CustomKnobView::CustomKnobView(const CRect& viewSize, IControlListener* viewListener, int32_t viewTag,
                               int32_t pixmaps, CCoord imageHeight, CBitmap* bitmap,
                               const CPoint& bitmapOffset)
    : CAnimKnob(viewSize, viewListener, viewTag, pixmaps, imageHeight, bitmap, bitmapOffset)
{
}

void CustomKnobView::receiveMessage(ViewMessage* message)
{
    if (!message)
        return;
    if (message->messageType == kViewMessageGreeting && message->queryText == kViewGreeting)
    {
        message->replyText = kViewGreetingReply;
        message->replyPointer = this;
    }
    // The greeting is queued as well; refreshView skips every type but opacity.
    messages.push(*message);
}

void CustomKnobView::refreshView()
{
    ViewMessage message;
    while (messages.pop(message))
    {
        if (message.messageType == kViewMessageOpacity)
            setAlphaValue(static_cast<float>(message.value));
    }
    // Runs even when nothing was queued, so every refresh marks the knob for redrawing.
    invalid();
}

} // namespace VSTGUI
