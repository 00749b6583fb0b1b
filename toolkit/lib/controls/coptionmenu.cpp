/*
 * Implements the option menu: a vector of shared menu items, the current index mirrored into the
 * control value, and a pop-up list view the frame shows modally. popup sizes an OptionMenuPopup
 * from the font and the entries and hands it to the frame. The list reads entries from its owner
 * and, on a pick, calls closePopup and then selectEntry. It reports its own removal through
 * popupRemoved, so the owner's popupView pointer does not outlive the view. selectEntry is the
 * path for user picks: command items go to their target, and other entries change the current
 * index inside an edit and notify the listeners.
 */
#include "coptionmenu.h"

#include "../cframe.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{
namespace
{

// The pop-up list of a COptionMenu, shown as the frame's modal view. Rows are entries; the
// highlighted row follows the mouse and the arrow keys.
class OptionMenuPopup final : public CView
{
public:
    // The highlight starts on the current entry, or at -1 when nothing is current.
    OptionMenuPopup(const CRect& viewSize, COptionMenu* owner, CCoord rowHeightPx)
        : CView(viewSize), menu(owner), rowHeight(rowHeightPx), highlighted(owner->getCurrentIndex())
    {
    }

    void draw(CDrawContext* context) override
    {
        context->setFillColor(CColor(245, 245, 245));
        context->drawRect(size, kDrawFilled);
        context->setFont(menu->getFont());
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        {
            const CMenuItem* item = menu->getEntry(i);
            const CRect row = rowRect(i);
            // A separator is drawn as a centred line only; continue skips the highlight and the
            // check mark for it.
            if (item->isSeparator())
            {
                context->setFrameColor(CColor(180, 180, 180));
                context->setLineWidth(1);
                const CCoord y = std::floor(row.getCenter().y);
                context->drawLine(CPoint(row.left + 4, y), CPoint(row.right - 4, y));
                continue;
            }
            // Disabled and title rows never show the highlight, even with the mouse over them.
            const bool isHighlighted = i == highlighted && item->isSelectable();
            if (isHighlighted)
            {
                context->setFillColor(CColor(60, 110, 200));
                context->drawRect(row, kDrawFilled);
            }
            context->setFontColor(isHighlighted          ? kWhiteCColor
                                  : item->isSelectable() ? kBlackCColor
                                                         : CColor(140, 140, 140));
            CRect textRect = row;
            textRect.left += kCheckWidth;
            context->drawString(item->getTitle(), textRect, kLeftText);
            // The mark shows both the current entry and any checked entry, so several rows can
            // carry it.
            if (i == menu->getCurrentIndex() || item->isChecked())
            {
                CRect mark(row.left + 5, row.getCenter().y - 2, row.left + 9, row.getCenter().y + 2);
                context->setFillColor(isHighlighted ? kWhiteCColor : kBlackCColor);
                context->drawRect(mark, kDrawFilled);
            }
        }
        context->setFrameColor(CColor(100, 100, 100));
        context->setLineWidth(1);
        context->drawRect(size, kDrawStroked);
        setDirty(false);
    }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        // After closePopup only this local owner is used, not the members of this view. Holding it
        // also keeps the menu alive through the listener calls that selectEntry makes.
        SharedPointer<COptionMenu> owner(menu);
        if (!size.pointInside(where))
        {
            owner->closePopup();
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
        if (!buttons.isLeftButton())
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        // rowAt clamps, so a click on the bottom border still maps to the last row.
        const int32_t index = rowAt(where);
        const CMenuItem* item = owner->getEntry(index);
        if (item && item->isSelectable())
        {
            // Closing before the pick means the listener sees the menu with no list open.
            owner->closePopup();
            owner->selectEntry(index);
        }
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        // Moving outside the list sets the highlight to -1. Enter then picks nothing, because
        // getEntry(-1) answers null.
        const int32_t index = size.pointInside(where) ? rowAt(where) : -1;
        if (index != highlighted)
        {
            highlighted = index;
            invalid();
        }
        return kMouseEventHandled;
    }

    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override { return kMouseEventHandled; }

    bool removed(CView* parent) override
    {
        // The owner forgets its pointer here even when something other than closePopup removes the
        // list.
        menu->popupRemoved(this);
        return CView::removed(parent);
    }

    int32_t onKeyDown(VstKeyCode& keyCode) override
    {
        SharedPointer<COptionMenu> owner(menu);
        switch (keyCode.virt)
        {
        case VKEY_UP:
            moveHighlight(-1);
            return 1;
        case VKEY_DOWN:
            moveHighlight(1);
            return 1;
        case VKEY_RETURN:
        case VKEY_ENTER:
        {
            // The index is read before closePopup, because closePopup removes this view from the
            // frame.
            const int32_t index = highlighted;
            owner->closePopup();
            if (const CMenuItem* item = owner->getEntry(index); item && item->isSelectable())
                owner->selectEntry(index);
            return 1;
        }
        case VKEY_ESCAPE:
            owner->closePopup();
            return 1;
        // Every other key is answered as handled while the list is open.
        default:
            return 1;
        }
    }

private:
    static constexpr CCoord kCheckWidth = 14;

    CRect rowRect(int32_t index) const
    {
        // Rows start one pixel below the top, leaving room for the border. With rowHeight 20, row
        // 2 spans top+41 to top+61.
        return CRect(size.left, size.top + 1 + index * rowHeight, size.right,
                     size.top + 1 + (index + 1) * rowHeight);
    }
    int32_t rowAt(const CPoint& where) const
    {
        // Example with rowHeight 20 and a point 45 below the top: floor(44 / 20) = 2. popup
        // refuses empty menus, so the clamp range is never empty.
        const auto row = static_cast<int32_t>(std::floor((where.y - size.top - 1) / rowHeight));
        return std::clamp(row, 0, menu->getNbEntries() - 1);
    }
    void moveHighlight(int32_t direction)
    {
        const int32_t count = menu->getNbEntries();
        int32_t index = highlighted;
        for (int32_t step = 0; step < count; ++step)
        {
            // With no highlight, the first try lands on the first entry (down) or the last (up).
            // Otherwise the index wraps: going up from 0 with 5 entries gives (0 - 1 + 5) % 5 = 4.
            // After count tries without a selectable entry, the highlight stays unchanged.
            index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
            if (menu->getEntry(index)->isSelectable())
            {
                highlighted = index;
                invalid();
                return;
            }
        }
    }

    COptionMenu* menu;
    CCoord rowHeight;
    int32_t highlighted;
};

} // namespace

COptionMenu::COptionMenu(const CRect& viewSize, IControlListener* menuListener, int32_t menuTag,
                         CBitmap* bitmap, CBitmap* bitmapWhenClicked, int32_t menuStyle)
    : CParamDisplay(viewSize, bitmap, menuStyle), backgroundWhenClicked(bitmapWhenClicked)
{
    setListener(menuListener);
    // The tag is assigned directly rather than through setTag, so no tag-change notifications are
    // sent during construction.
    tag = menuTag;
    setWantsFocus(true);
    // An empty menu has range 0..0; updateRange keeps max at count - 1 as entries change.
    vmin = 0.f;
    vmax = 0.f;
}

COptionMenu::~COptionMenu() noexcept = default;

CMenuItem* COptionMenu::addEntry(const std::string& title, int32_t index, int32_t itemFlags)
{
    auto item = makeOwned<CMenuItem>(title, itemFlags);
    // Any out-of-range index appends, not only -1.
    if (index < 0 || index >= getNbEntries())
        entries.push_back(item);
    else
        entries.insert(entries.begin() + index, item);
    updateRange();
    return item;
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item)
{
    if (!item)
        return nullptr;
    // Unlike the titled overload, this one always appends.
    entries.emplace_back(item);
    updateRange();
    return item;
}

CMenuItem* COptionMenu::addSeparator()
{
    return addEntry("", -1, CMenuItem::kSeparator);
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries.erase(entries.begin() + index);
    // Removing the entry past the new end moves current to the new last entry; removing the only
    // entry leaves -1.
    if (currentIndex >= getNbEntries())
        currentIndex = getNbEntries() - 1;
    updateRange();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    entries.clear();
    currentIndex = -1;
    updateRange();
    return true;
}

void COptionMenu::updateRange()
{
    vmin = 0.f;
    // With 3 entries the range is 0..2; std::max keeps an empty list at 0..0.
    vmax = static_cast<float>(std::max(0, getNbEntries() - 1));
    setDirty();
}

CMenuItem* COptionMenu::getEntry(int32_t index) const noexcept
{
    if (index < 0 || index >= getNbEntries())
        return nullptr;
    return entries[static_cast<std::size_t>(index)];
}

bool COptionMenu::setCurrent(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    currentIndex = index;
    // The value is the index itself, not a normalised value, which matches min 0 and max count -
    // 1.
    value = static_cast<float>(index);
    setDirty();
    return true;
}

void COptionMenu::setValueNormalized(float normalized)
{
    // With 3 entries, 0.5 gives floor(1.5) = 1. An empty menu gives entry 0, which setCurrent
    // rejects.
    setCurrent(entryOfNormalized(normalized, getNbEntries()));
}

void COptionMenu::setValue(float newValue)
{
    // NaN and infinities are dropped before rounding, since lround cannot give them an index.
    if (!std::isfinite(newValue))
        return;
    // Rounds to nearest with halves away from zero: 1.4 gives 1 and 1.5 gives 2.
    const auto index = static_cast<int32_t>(std::lround(newValue));
    if (index < 0 || index >= getNbEntries())
        return;
    setCurrent(index);
}

bool COptionMenu::selectEntry(int32_t index)
{
    const CMenuItem* item = getEntry(index);
    if (!item || !item->isSelectable())
        return false;
    SharedPointer<COptionMenu> keepAlive(this);
    // A command item with a target neither changes the current index nor notifies the control
    // listener; only its target is asked, and only after it validates. A command item without a
    // target is treated as an ordinary entry.
    if (auto* command = dynamic_cast<CCommandMenuItem*>(getEntry(index)); command && command->getTarget())
    {
        if (command->getTarget()->validateCommandMenuItem(command))
            command->getTarget()->onCommandMenuItemSelected(command);
        return true;
    }
    beginEdit();
    setCurrent(index);
    valueChanged();
    endEdit();
    invalid();
    return true;
}

bool COptionMenu::popup()
{
    CFrame* frame = getFrame();
    if (!frame || popupView || getNbEntries() == 0)
        return false;
    // Row height is the font size plus 8, rounded up. The width starts at the menu's own width and
    // grows with the longest title.
    const CCoord rowHeight = std::ceil(font->getSize() + 8);
    CCoord width = getWidth();
    for (const auto& entry : entries)
        width = std::max(width, entry->getTitle().size() * font->getSize() * 0.62 + 28);
    // The extra 2 covers the one pixel above and below the rows that rowRect leaves.
    const CCoord height = getNbEntries() * rowHeight + 2;
    CPoint topLeft = size.getBottomLeft();
    localToFrame(topLeft);
    // Keep the list inside the frame: below the menu when it fits, above it otherwise.
    const CRect frameArea = frame->getTransform().inverse().transform(frame->getViewSize());
    // Example: a menu spanning 300 to 320 with a list of height 100 and a frame bottom at 380.
    // Since 320 + 100 > 380, y becomes 320 - 20 - 100 = 200. The max keeps the list at the frame
    // top when neither position fits.
    if (topLeft.y + height > frameArea.bottom)
        topLeft.y = std::max(frameArea.top, topLeft.y - getHeight() - height);
    // The inner max keeps clamp's low <= high when the list is wider than the frame; the list then
    // sits at the left edge.
    topLeft.x = std::clamp(topLeft.x, frameArea.left, std::max(frameArea.left, frameArea.right - width));
    auto* list = new OptionMenuPopup(CRect(topLeft, CPoint(width, height)), this, rowHeight);
    // If the frame refuses the modal view, the new list is released with forget and popupView
    // stays null.
    if (!frame->setModalView(list))
    {
        list->forget();
        return false;
    }
    popupView = list;
    invalid();
    return true;
}

void COptionMenu::closePopup()
{
    if (!popupView)
        return;
    // popupView is cleared before the frame removes the list, so popupRemoved and any nested
    // closePopup find nothing left to close.
    popupView = nullptr;
    if (auto* frame = getFrame())
        frame->setModalView(nullptr);
    invalid();
}

void COptionMenu::popupRemoved(const CView* popup) noexcept
{
    // Only the list currently recorded clears the pointer, so an older list removed later leaves a
    // newer one in place.
    if (popup == popupView)
        popupView = nullptr;
}

bool COptionMenu::removed(CView* parent)
{
    // Closes any open list, so the frame keeps no modal list whose owner has left the tree.
    closePopup();
    return CParamDisplay::removed(parent);
}

std::string COptionMenu::getDisplayString() const
{
    std::string text;
    if (valueToString && valueToString(value, text, const_cast<COptionMenu*>(this)))
        return text;
    const CMenuItem* item = getCurrent();
    return item ? item->getTitle() : std::string{};
}

void COptionMenu::draw(CDrawContext* context)
{
    if (!(style & kNoDrawStyle))
    {
        // The clicked background is passed only while the list is open; otherwise drawBack gets
        // null and uses the normal background.
        drawBack(context, popupView && backgroundWhenClicked ? backgroundWhenClicked.get() : nullptr);
        drawPlatformText(context, getDisplayString());
    }
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COptionMenu::onKeyDown(VstKeyCode& keyCode)
{
    // Answers -1, meaning not handled, for other keys and when popup refuses to open.
    if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER || keyCode.virt == VKEY_SPACE)
        return popup() ? 1 : -1;
    return -1;
}

bool COptionMenu::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState&)
{
    if (!getMouseEnabled())
        return false;
    const int32_t notches = takeWheelNotches(distance);
    // Positive notches (wheel up) move toward earlier entries, so the direction is -1.
    const int32_t direction = notches > 0 ? -1 : 1;
    int32_t target = currentIndex;
    // Each notch scans onward for the next entry that is selectable and carries no command.
    // Example: entries A, a separator and B, with A current; one notch down skips the separator
    // and lands on B. If no such entry lies before the end, the remaining notches are dropped.
    for (int32_t left = std::abs(notches); left > 0; --left)
    {
        int32_t index = target + direction;
        for (; index >= 0 && index < getNbEntries(); index += direction)
        {
            const CMenuItem* item = getEntry(index);
            // Command entries are skipped because selectEntry would send their command instead of
            // changing the current entry.
            if (item->isSelectable() && !dynamic_cast<const CCommandMenuItem*>(item))
                break;
        }
        if (index < 0 || index >= getNbEntries())
            break;
        target = index;
    }
    if (target != currentIndex)
    {
        // holdWheelEdit runs first, so the listener sees the burst's begin before selectEntry's
        // own begin and end.
        holdWheelEdit();
        selectEntry(target);
    }
    return true;
}

} // namespace VSTGUI
