// A control that shows one of a list of entries and lets the user pick another from a pop-up list
// drawn inside the frame (mouse or keyboard: Up/Down, Enter picks, Escape closes), or step to the
// previous or next entry with the wheel.
// The value is the index of the current entry; min is 0 and max follows the entry count.
#pragma once

#include "cparamdisplay.h"

#include <vector>

namespace VSTGUI
{

class CMenuItem : public CBaseObject
{
public:
    enum Flags : int32_t
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kChecked = 1 << 3,
        kSeparator = 1 << 4,
        kTitle = 1 << 5,
    };
    explicit CMenuItem(std::string itemTitle, int32_t itemFlags = kNoFlags)
        : title(std::move(itemTitle)), flags(itemFlags)
    {
    }
    const std::string& getTitle() const noexcept { return title; }
    void setTitle(std::string newTitle) { title = std::move(newTitle); }
    int32_t getFlags() const noexcept { return flags; }
    bool isEnabled() const noexcept { return !(flags & kDisabled); }
    bool isChecked() const noexcept { return (flags & kChecked) != 0; }
    bool isSeparator() const noexcept { return (flags & kSeparator) != 0; }
    bool isTitle() const noexcept { return (flags & kTitle) != 0; }
    bool isSelectable() const noexcept { return isEnabled() && !isSeparator() && !isTitle(); }

private:
    std::string title;
    int32_t flags;
};

class CCommandMenuItem;

// Receives the commands of menu items that carry a category and a name.
class ICommandMenuItemTarget
{
public:
    virtual ~ICommandMenuItemTarget() noexcept = default;
    virtual bool validateCommandMenuItem(CCommandMenuItem* item) = 0;
    virtual bool onCommandMenuItemSelected(CCommandMenuItem* item) = 0;
};

// A menu item that sends its command to a target when picked.
class CCommandMenuItem : public CMenuItem
{
public:
    CCommandMenuItem(std::string itemTitle, ICommandMenuItemTarget* commandTarget,
                     std::string commandCategory, std::string commandName)
        : CMenuItem(std::move(itemTitle)), target(commandTarget), category(std::move(commandCategory)),
          name(std::move(commandName))
    {
    }
    ICommandMenuItemTarget* getTarget() const noexcept { return target; }
    const std::string& getCommandCategory() const noexcept { return category; }
    const std::string& getCommandName() const noexcept { return name; }

private:
    ICommandMenuItemTarget* target;
    std::string category;
    std::string name;
};

class COptionMenu : public CParamDisplay
{
public:
    enum MenuStyle : int32_t
    {
        kPopupStyle = 1 << 11,
        kCheckStyle = 1 << 12,
    };

    COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* backgroundWhenClicked = nullptr, int32_t style = 0);
    COptionMenu(const COptionMenu&) = delete;
    COptionMenu& operator=(const COptionMenu&) = delete;
    ~COptionMenu() noexcept override;

    // Adds an entry at `index` (at the end for -1).
    CMenuItem* addEntry(const std::string& title, int32_t index = -1,
                        int32_t itemFlags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator();
    // Adds an item the menu shares (a command item, say) at the end.
    CMenuItem* addEntry(CMenuItem* item);
    bool removeEntry(int32_t index);
    bool removeAllEntry();
    int32_t getNbEntries() const noexcept { return static_cast<int32_t>(entries.size()); }
    CMenuItem* getEntry(int32_t index) const noexcept;
    CMenuItem* getCurrent() const noexcept { return getEntry(currentIndex); }
    int32_t getCurrentIndex() const noexcept { return currentIndex; }
    bool setCurrent(int32_t index);

    // The value is rounded to the nearest index; an index outside the list changes nothing.
    void setValue(float newValue) override;
    // A normalised value picks its entry by entryOfNormalized.
    void setValueNormalized(float normalized) override;
    // Picks an entry as the user does: value, valueChanged inside an edit.
    bool selectEntry(int32_t index);

    // Opens the pop-up list in the frame; it closes on a pick, a click outside or Escape.
    bool popup();
    bool isPopupOpen() const noexcept { return popupView != nullptr; }
    void closePopup();
    // Told by the pop-up list when it leaves the frame, however that happens.
    void popupRemoved(const CView* popup) noexcept;
    // The pop-up list view while it is open (for tests and tools), or null.
    CView* getPopupView() const noexcept { return popupView; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    // Each notch picks the neighbouring entry as a pick from the list does: wheel down the next one, down
    // the list as it opens (as a scrolled list moves), wheel up the previous one (takeWheelNotches). Entries
    // that cannot be picked or that carry a command are passed over; the ends hold. A burst of notches is one
    // edit, as over a knob.
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    bool removed(CView* parent) override;
    // The value-to-string function's text when it gives one, else the current entry's title.
    std::string getDisplayString() const override;

private:
    void updateRange();

    std::vector<SharedPointer<CMenuItem>> entries;
    SharedPointer<CBitmap> backgroundWhenClicked;
    CView* popupView{nullptr};
    int32_t currentIndex{-1};
};

} // namespace VSTGUI
