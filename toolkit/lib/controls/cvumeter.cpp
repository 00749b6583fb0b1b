/*
 * Draws a level as two bitmaps cut at one pixel boundary: the lit part comes from the background
 * ("on") bitmap, the unlit part from the off bitmap, and together they cover the view. Each draw
 * lets the shown level fall by at most the decrease step toward the current value, so a peak fades
 * over several redraws instead of vanishing.
 */
#include "cvumeter.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

CVuMeter::CVuMeter(const CRect& viewSize, CBitmap* onBitmap, CBitmap* off, int32_t ledCount,
                   int32_t meterStyle)
    : CControl(viewSize, nullptr, -1, onBitmap), offBitmap(off), rectOn(viewSize), rectOff(viewSize),
      nbLed(ledCount), style(meterStyle)
{
    // A meter only displays values, so it never takes the keyboard focus.
    setWantsFocus(false);
    oldValue = 0.f;
}

void CVuMeter::setOffBitmap(CBitmap* bitmap)
{
    offBitmap = bitmap;
    setDirty();
}

void CVuMeter::setDirty(bool state)
{
    CView::setDirty(state);
}

void CVuMeter::setViewSize(const CRect& newSize, bool invalidate)
{
    CControl::setViewSize(newSize, invalidate);
    rectOn = size;
    rectOff = size;
}

void CVuMeter::draw(CDrawContext* context)
{
    CBitmap* onBitmap = getOnBitmap();
    if (!onBitmap)
    {
        setDirty(false);
        return;
    }
    bounceValue();
    // Decay: with the step 0.1, a shown 0.8 and a value of 0.3 give 0.7 on this draw; a value
    // above the shown level is taken at once.
    const float shown = std::max(value, oldValue - decreaseValue);
    oldValue = shown;
    const float level = getRange() != 0.f ? (shown - vmin) / getRange() : 0.f;

    CRect on = size;
    CRect off = size;
    const bool horizontal = (style & kHorizontal) != 0;
    const CCoord extent = horizontal ? onBitmap->getWidth() : onBitmap->getHeight();
    // A vertical meter cuts its unlit part from the top, so it computes the unlit fraction, 1 -
    // level.
    const float lit = horizontal ? level : 1.f - level;
    const double leds = nbLed > 0 ? static_cast<double>(nbLed) : 1.;
    // Rounds the level to whole LEDs, then to pixels: 10 LEDs, level 0.5, height 100 give
    // trunc(5.5) = 5 LEDs, then 5 / 10 * 100 + 0.5 = 50.5, so 50 pixels. An LED count of zero or
    // less counts as one step.
    auto pixels = std::trunc((std::trunc(leds * lit + 0.5) / leds) * extent + 0.5);
    // A negative count, from a level outside the range, becomes 0.
    if (pixels < 1)
        pixels = 0;
    CPoint offPoint;
    CPoint onPoint;
    if (horizontal)
    {
        // Lit from the left: the off part starts after `pixels`.
        off.left += pixels;
        offPoint = CPoint(pixels, 0);
        on.right = on.left + pixels;
    }
    else
    {
        // Lit from the bottom: the top `pixels` are off.
        on.top += pixels;
        onPoint = CPoint(0, pixels);
        off.bottom = off.top + pixels;
    }
    if (offBitmap)
        offBitmap->draw(context, off, offPoint);
    onBitmap->draw(context, on, onPoint);
    setDirty(false);
}

} // namespace VSTGUI
