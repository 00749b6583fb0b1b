// WaveView: a scrolling level display the kernel side feeds. Numbers pushed from one producer thread wait
// in a lock-free queue; each refresh on the GUI thread turns everything pushed since the last one into
// one new column (the magnitude of the largest value) and repaints. The newest column is drawn at the
// left, older ones follow to the right; values 0 to 1 fill the height.
#pragma once

#include "guiconnectors.h"
#include "spscqueue.h"
#include "vstgui.h"

#include <vector>

namespace VSTGUI
{

class WaveView : public CControl, public ICustomView
{
public:
    static constexpr std::size_t kMaxBlockSlots = 4096;

    // One history entry per whole pixel of the view's width.
    WaveView(const CRect& size, IControlListener* listener, int32_t tag);

    // Producer thread.
    void pushValue(double value) override;
    // GUI thread.
    void refreshView() override;
    void draw(CDrawContext* context) override;

    const std::vector<double>& getHistory() const noexcept { return history; }
    int32_t getWriteIndex() const noexcept { return writeIndex; }

private:
    std::vector<double> history;
    int32_t writeIndex{0};
    SpscQueue<double, kMaxBlockSlots> values;
};

} // namespace VSTGUI
