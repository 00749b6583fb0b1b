#include "cfont.h"

namespace VSTGUI
{
namespace
{

// One font per stock getter, made on its first call and held until the toolkit's module is unloaded or the
// process ends (a plug-in module is unloaded while its host runs on: nothing of it may stay behind). Views
// that still hold a stock font then keep it alive by their own references. Keyed by the getter, so two stock
// fonts of one size stay apart.
template <CFontRef (*Getter)()>
CFontRef stockFont(CCoord size)
{
    static const SharedPointer<CFontDesc> font =
        makeOwned<CFontDesc>("DejaVu Sans Condensed", size, kNormalFace);
    return font.get();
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
