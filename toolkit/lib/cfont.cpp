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
CFontRef stockFont(const char* family, CCoord size)
{
    static const SharedPointer<CFontDesc> font = makeOwned<CFontDesc>(family, size, kNormalFace);
    return font.get();
}

} // namespace

// The sizes, in pixels, of the toolkit the descriptions were laid out with, but for the normal font: at 12
// pixels the shipped editor's labels fill or overrun their frames ("Sig Filter Freq", 75.4 pixels of Arial,
// in a frame of 75), at 11 each keeps room inside its frame on both sides at every GUI size.
CFontRef kSystemFont()
{
    return stockFont<kSystemFont>(kStockFontFamily, 12);
}
CFontRef kNormalFontVeryBig()
{
    return stockFont<kNormalFontVeryBig>(kStockFontFamily, 18);
}
CFontRef kNormalFontBig()
{
    return stockFont<kNormalFontBig>(kStockFontFamily, 14);
}
CFontRef kNormalFont()
{
    return stockFont<kNormalFont>(kStockFontFamily, 11);
}
CFontRef kNormalFontSmall()
{
    return stockFont<kNormalFontSmall>(kStockFontFamily, 11);
}
CFontRef kNormalFontSmaller()
{
    return stockFont<kNormalFontSmaller>(kStockFontFamily, 10);
}
CFontRef kNormalFontVerySmall()
{
    return stockFont<kNormalFontVerySmall>(kStockFontFamily, 9);
}
CFontRef kSymbolFont()
{
    return stockFont<kSymbolFont>("Symbol", 12);
}

} // namespace VSTGUI
