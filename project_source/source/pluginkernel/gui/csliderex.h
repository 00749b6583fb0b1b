// The sliders the custom view factory creates: the toolkit's sliders, copied as themselves.
#pragma once

#include "vstgui.h"

namespace VSTGUI
{

class CHorizontalSliderEx : public CHorizontalSlider
{
public:
    using CHorizontalSlider::CHorizontalSlider;
    CView* newCopy() const override { return new CHorizontalSliderEx(*this); }
};

class CVerticalSliderEx : public CVerticalSlider
{
public:
    using CVerticalSlider::CVerticalSlider;
    CView* newCopy() const override { return new CVerticalSliderEx(*this); }
};

} // namespace VSTGUI
