/*
 * advance() runs each timer tick: bounceValue, then either the two-LED snap or the
 * decay-and-detector step, giving steppedLevel; pictureAt turns that level into a needle offset or
 * an unlit pixel count, and draw stores the same figure in drawnPicture so the next advance can
 * compare.
 */
#include "cvumeterex.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{
namespace
{

// Far beyond any image's height, and well inside what an int64_t holds.
constexpr double kLargestOffset = 1e12;

} // namespace

CVuMeterEx::CVuMeterEx(const CRect& viewSize, CBitmap* onBitmap, CBitmap* off, int32_t ledCount,
                       bool invertedMeter, bool analogMeter, int32_t meterStyle)
    : CVuMeter(viewSize, onBitmap, off, ledCount, meterStyle), inverted(invertedMeter), analog(analogMeter)
{
}

void CVuMeterEx::setupBallistics(float rate, float attackMs, float releaseMs, bool analogTimeConstant,
                                 int32_t mode, bool logOutput) noexcept
{
    detector.setup(rate, attackMs, releaseMs, analogTimeConstant, mode, logOutput);
}

float CVuMeterEx::nextLevel() noexcept
{
    // A reduction meter's ballistics say how fast it falls and comes back; a level meter falls by at most
    // its decrease step a tick.
    const bool reduction = detector.getMode() == MeterDetector::kReduction;
    // For value 0.2, last shown 0.8 and decrease step 0.1, a level meter shows 0.7; a reduction
    // meter passes 0.2 straight to the detector.
    const float shown = reduction ? value : std::max(value, oldValue - decreaseValue);
    oldValue = shown;
    return detector.processLevel(shown);
}

CCoord CVuMeterEx::needleOffset(float level) const noexcept
{
    // Frames are whole pixels; the offset is computed in integers so that it lands on a frame's top.
    const double step = std::trunc(frameHeight);
    // The negated test also catches a NaN frame height; a negative value shows the resting frame.
    if (value < 0.f || !(step >= 1.) || step > kLargestOffset)
        return 0.;
    const double restFraction = zeroFrame / frameCount;
    // With zeroFrame 52 of 80 frames the rest fraction is 0.65: an inverted needle sits at 0.65 of
    // the strip at level 0 and at 0 at level 1.
    const double h = inverted ? restFraction - level * restFraction : static_cast<double>(level);
    const double top = std::floor((frameCount - 1.) * frameHeight * h);
    // A strip description far outside any image (or not a number) shows the resting frame.
    if (!(std::fabs(top) <= kLargestOffset))
        return 0.;
    const auto t = static_cast<int64_t>(top);
    // For 80 frames of 65 pixels at level 0.5, top is floor(79 · 65 · 0.5) = 2567, and removing
    // 2567 mod 65 = 32 gives 2535, the top of frame 39.
    return static_cast<CCoord>(t - t % static_cast<int64_t>(step));
}

bool CVuMeterEx::advance() noexcept
{
    bounceValue();
    if (!analog && nbLed == 2)
    {
        // Two plain LEDs switch at half scale without the detector.
        steppedLevel = value >= 0.5f ? 1.f : 0.f;
        oldValue = value;
    }
    else
        steppedLevel = nextLevel();
    const double picture = pictureAt(steppedLevel);
    // Before the first draw drawnPicture is NaN, which equals nothing, so the first advance always
    // asks for a draw.
    return !(picture == drawnPicture);
}

double CVuMeterEx::pictureAt(float shown) const noexcept
{
    if (analog)
        return needleOffset(shown);
    const CBitmap* onBitmap = getOnBitmap();
    return onBitmap ? unlitPixels(shown, *onBitmap) : 0.;
}

void CVuMeterEx::draw(CDrawContext* context)
{
    if (CBitmap* onBitmap = getOnBitmap())
    {
        if (analog)
            drawNeedle(context);
        else
            drawLeds(context, onBitmap);
        // Recorded only when there is an on bitmap; without one nothing is drawn and the next
        // advance still reports a change.
        drawnPicture = pictureAt(steppedLevel);
    }
    setDirty(false);
}

void CVuMeterEx::drawNeedle(CDrawContext* context)
{
    if (CBitmap* strip = getDrawBackground())
        strip->draw(context, size, CPoint(0, needleOffset(steppedLevel)), 1.f);
}

double CVuMeterEx::unlitPixels(float shown, const CBitmap& onBitmap) const noexcept
{
    const bool horizontal = (style & kHorizontal) != 0;
    const double leds = nbLed > 0 ? static_cast<double>(nbLed) : 1.;
    const double extent = horizontal ? onBitmap.getWidth() : onBitmap.getHeight();
    double a = shown;
    if (horizontal)
        a = inverted ? vmax - shown : vmin + shown;
    else if (!inverted)
        a = vmax - shown;
    // For 10 LEDs and level 0.37 in a non-inverted vertical meter with vmax 1, a is 0.63, rounded
    // to 6 LEDs, so 0.6 of a 200-pixel bitmap gives 120 unlit pixels.
    const double pixels = std::trunc((std::trunc(leds * a + 0.5) / leds) * extent + 0.5);
    return pixels < 1. ? 0. : pixels;
}

void CVuMeterEx::drawLeds(CDrawContext* context, CBitmap* onBitmap)
{
    const bool horizontal = (style & kHorizontal) != 0;
    const double pixels = unlitPixels(steppedLevel, *onBitmap);
    CRect on = size;
    CRect off = size;
    CPoint onOffset;
    CPoint offOffset;
    if (horizontal && !inverted)
    {
        off.left += pixels;
        offOffset = CPoint(pixels, 0);
        on.right = on.left + pixels;
    }
    else if (horizontal)
    {
        on.left += pixels;
        onOffset = CPoint(pixels, 0);
        off.right = off.left + pixels;
    }
    else if (!inverted)
    {
        // Unlit pixels run from the top, so a non-inverted vertical meter lights from the bottom
        // up.
        on.top += pixels;
        onOffset = CPoint(0, pixels);
        off.bottom = off.top + pixels;
    }
    else
    {
        off.top += pixels;
        offOffset = CPoint(0, pixels);
        on.bottom = on.top + pixels;
    }
    if (offBitmap)
        offBitmap->draw(context, off, offOffset, 1.f);
    onBitmap->draw(context, on, onOffset, 1.f);
}

} // namespace VSTGUI
