// A label whose text the user can edit in the window, as in any single-line text field. Taking the
// focus (a click, Tab) selects the whole text, so that typing replaces it; a click while editing puts
// the caret at the pointer, a drag or Shift+click selects, a double click and Ctrl+A select all.
// Return and Tab commit the text and report it (valueChanged) as one edit, when it is not the text the
// field had as it took the focus (a field left as it was reports nothing); Tab then moves the focus to the
// next text edit of the frame, Shift+Tab to the previous one; Escape restores the old text, and losing the
// focus commits. While editing, the field shows itself with a background and a frame,
// and scrolls so that the caret stays inside it.
#pragma once

#include "cparamdisplay.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace VSTGUI
{

class CTextEdit : public CTextLabel
{
public:
    using StringToValueFunction =
        std::function<bool(const std::string& input, float& result, CTextEdit* edit)>;

    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, std::string text = {},
              CBitmap* background = nullptr, int32_t style = 0);

    // With immediate text change every keystroke is reported, not only the commit.
    void setImmediateTextChange(bool state) noexcept { immediateTextChange = state; }
    bool getImmediateTextChange() const noexcept { return immediateTextChange; }
    void setStringToValueFunction(StringToValueFunction function) { stringToValue = std::move(function); }
    void setPlaceholderString(std::string placeholderText) { placeholder = std::move(placeholderText); }
    const std::string& getPlaceholderString() const noexcept { return placeholder; }

    bool isEditingText() const noexcept { return textEditing; }
    const std::string& getEditText() const noexcept { return editText; }
    // Caret and selection as byte offsets into the edit text. The selection runs from the anchor to the
    // caret, in either direction; it is empty when they meet.
    std::size_t getCaretPosition() const noexcept { return caret; }
    std::size_t getSelectionStart() const noexcept { return std::min(caret, anchor); }
    std::size_t getSelectionEnd() const noexcept { return std::max(caret, anchor); }
    void selectAll();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CView* parent) override;

private:
    void endTextEditing(bool commit);
    // Takes the edited text as the text, sets the value from it and reports it as one edit, unless the
    // edited text is still the text at focus.
    void commitEditText();
    // Commits and gives the focus to the next text edit in view order (the previous one backwards),
    // wrapping around; with no other, this one starts editing again.
    void commitAndMoveFocus(bool backwards);
    void textChangedWhileEditing();
    // Moves the caret to `position`; with `extend` the anchor stays, so the selection grows or shrinks.
    void moveCaret(std::size_t position, bool extend);
    // Replaces the selection (or inserts at the caret) and reports the change.
    void replaceSelection(const std::string& replacement);
    // Deletes the selection, or from the caret to `position` when nothing is selected.
    void deleteTo(std::size_t position);
    // The caret position nearest to `where` (parent coordinates), from the last drawing.
    std::size_t positionAt(const CPoint& where) const;
    void drawEditing(CDrawContext* context);

    std::string editText;
    // The text as the field took the focus (or last committed while keeping it).
    std::string textAtFocus;
    std::string placeholder;
    StringToValueFunction stringToValue;
    std::size_t caret{0};
    std::size_t anchor{0};
    // How far the text is scrolled left when it is wider than the field.
    CCoord scrollOffset{0};
    // The text last drawn while editing and the x (parent coordinates) of each caret position in it.
    std::string laidOutText;
    std::vector<std::pair<std::size_t, CCoord>> caretStops;
    bool immediateTextChange{false};
    bool textEditing{false};
    bool mouseSelecting{false};
};

} // namespace VSTGUI
