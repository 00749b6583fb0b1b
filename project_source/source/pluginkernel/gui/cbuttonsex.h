// The kick button and the text button as the description's custom views make them: they tell the
// press and the release as they happen (kNotifyPressAndRelease unless set otherwise) instead of a
// click, so a release outside the button is heard too. The custom view names give the mode: a "DU"
// suffix both (0), "U" or none only the release (1), "D" only the press (2).
#pragma once

#include "vstgui.h"

namespace VSTGUI
{

class CKickButtonEx : public CKickButton
{
public:
    CKickButtonEx(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                  const CPoint& offset);
};

// In kick style it stays pressed until the release wherever the pointer goes. It is drawn highlighted
// whenever its value is above 0.5.
class TextButtonEx : public CTextButton
{
public:
    TextButtonEx(const CRect& size, IControlListener* listener, int32_t tag, std::string title,
                 Style style = kKickStyle);

    void draw(CDrawContext* context) override;
};

} // namespace VSTGUI
