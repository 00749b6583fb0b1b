/*
 * Builds the film-strip knob and, only while it acts as a switch, keeps the knob's step count
 * equal to stepMaximum.
 */
#include "canimknobex.h"

namespace VSTGUI
{

CAnimKnobEx::CAnimKnobEx(const CRect& viewSize, IControlListener* knobListener, int32_t knobTag,
                         int32_t pixmaps, CCoord imageHeight, CBitmap* bitmap, const CPoint& bitmapOffset,
                         bool isSwitch)
    : CAnimKnob(viewSize, knobListener, knobTag, pixmaps, imageHeight, bitmap, bitmapOffset),
      switchKnob(isSwitch)
{
    // The member default of 1 applies here, so a switch starts with two positions.
    if (switchKnob)
        setSteps(stepMaximum);
}

void CAnimKnobEx::setStepMaximum(float count)
{
    stepMaximum = count;
    if (switchKnob)
        setSteps(count);
}

} // namespace VSTGUI
