/*
 * WaveView's methods sit between two threads: pushValue only queues a number, refreshView drains
 * the queue into at most one new history entry per call and asks for a repaint, and draw walks the
 * ring of entries backward from the newest. writeIndex names the slot the next entry fills, so the
 * entry just before it is the newest.
 */
#include "waveview.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{
namespace
{

// Widths under one pixel, and NaN, give 0. Larger widths are capped at 1e9 so the cast to int32_t
// cannot overflow. A width of 120.7 gives 120 entries.
int32_t wholePixels(CCoord width) noexcept
{
    return width >= 1. ? static_cast<int32_t>(std::min(width, 1e9)) : 0;
}

} // namespace

WaveView::WaveView(const CRect& viewSize, IControlListener* viewListener, int32_t viewTag)
    : CControl(viewSize, viewListener, viewTag),
      history(static_cast<std::size_t>(wholePixels(viewSize.right - viewSize.left)), 0.)
{
}

void WaveView::pushValue(double pushed)
{
    values.push(pushed);
}

void WaveView::refreshView()
{
    double next = 0.;
    if (values.pop(next))
    {
        // The first pop seeds largest with a signed value, and the magnitude is taken only after
        // the whole batch. Values -0.9 and 0.2 in one batch therefore leave a column of 0.2.
        double largest = next;
        while (values.pop(next))
            largest = std::max(largest, next);
        if (!history.empty())
        {
            history[static_cast<std::size_t>(writeIndex)] = std::fabs(static_cast<float>(largest));
            if (++writeIndex >= static_cast<int32_t>(history.size()))
                writeIndex = 0;
        }
    }
    invalid();
}

void WaveView::draw(CDrawContext* context)
{
    context->setLineWidth(1.);
    context->setFillColor(CColor(200, 200, 200, 255));
    context->setFrameColor(CColor(0, 0, 0, 255));
    context->drawRect(size, kDrawFilledAndStroked);
    context->setFrameColor(CColor(32, 0, 255, 200));
    context->setLineWidth(1.);

    const auto length = static_cast<int32_t>(history.size());
    if (length >= 2)
    {
        const CCoord height = size.bottom - size.top;
        const CCoord mid = size.bottom - height / 2.;
        // The columns run from the newest entry at x = left + 1. Only length - 1 columns are
        // drawn, so once the ring has wrapped, the oldest entry, at writeIndex, is not drawn.
        int32_t entry = writeIndex == 0 ? length - 1 : writeIndex - 1;
        for (int32_t column = 1; column < length; ++column)
        {
            const CCoord x = size.left + column;
            CCoord g = height * history[static_cast<std::size_t>(entry)];
            // With a height of 100, an entry of 0.99 gives 99, which is above 98, so the column
            // fills the whole height.
            if (g > height - 2.)
                g = height;
            if (g == 0.)
                g = 0.1;
            context->drawLine(CPoint(x, mid), CPoint(x, mid - 1.));
            context->drawLine(CPoint(x, mid), CPoint(x, mid + 1.));
            context->drawLine(CPoint(x, mid), CPoint(x, mid - g / 2.));
            context->drawLine(CPoint(x, mid), CPoint(x, mid + g / 2.));
            entry = entry == 0 ? length - 1 : entry - 1;
        }
    }
    setDirty(false);
}

} // namespace VSTGUI
