#include "cfont.h"

namespace VSTGUI
{
namespace
{

CFontRef stockFont(CCoord size, int32_t style = kNormalFace)
{
    // Stock fonts live as long as the process; their count never reaches zero.
    return new CFontDesc("DejaVu Sans", size, style);
}

} // namespace

CFontRef kSystemFont()
{
    static CFontRef font = stockFont(12);
    return font;
}
CFontRef kNormalFontVeryBig()
{
    static CFontRef font = stockFont(18);
    return font;
}
CFontRef kNormalFontBig()
{
    static CFontRef font = stockFont(14);
    return font;
}
CFontRef kNormalFont()
{
    static CFontRef font = stockFont(12);
    return font;
}
CFontRef kNormalFontSmall()
{
    static CFontRef font = stockFont(11);
    return font;
}
CFontRef kNormalFontSmaller()
{
    static CFontRef font = stockFont(10);
    return font;
}
CFontRef kNormalFontVerySmall()
{
    static CFontRef font = stockFont(9);
    return font;
}
CFontRef kSymbolFont()
{
    static CFontRef font = new CFontDesc("DejaVu Sans", 12);
    return font;
}

} // namespace VSTGUI
