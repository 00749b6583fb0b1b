#include "cfont.h"

namespace VSTGUI
{
namespace
{

// One font per stock getter, made on its first call; stock fonts live as long as the process and
// their count never reaches zero. Keyed by the getter, so two stock fonts of one size stay apart.
template <CFontRef (*Getter)()>
CFontRef stockFont(CCoord size)
{
    static CFontRef font = new CFontDesc("DejaVu Sans Condensed", size, kNormalFace);
    return font;
}

} // namespace

CFontRef kSystemFont()
{
    return stockFont<kSystemFont>(12);
}
CFontRef kNormalFontVeryBig()
{
    return stockFont<kNormalFontVeryBig>(18);
}
CFontRef kNormalFontBig()
{
    return stockFont<kNormalFontBig>(14);
}
CFontRef kNormalFont()
{
    return stockFont<kNormalFont>(12);
}
CFontRef kNormalFontSmall()
{
    return stockFont<kNormalFontSmall>(11);
}
CFontRef kNormalFontSmaller()
{
    return stockFont<kNormalFontSmaller>(10);
}
CFontRef kNormalFontVerySmall()
{
    return stockFont<kNormalFontVerySmall>(9);
}
CFontRef kSymbolFont()
{
    return stockFont<kSymbolFont>(12);
}

} // namespace VSTGUI
