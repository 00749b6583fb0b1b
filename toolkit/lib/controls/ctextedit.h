// A label whose text the user can edit in the window: a click starts editing with a caret, Enter
// commits the text and reports it (valueChanged), Escape restores the old text, and losing the
// focus commits.
#pragma once

#include "cparamdisplay.h"

#include <functional>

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
    // Caret position as a byte offset into the edit text.
    std::size_t getCaretPosition() const noexcept { return caret; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool removed(CView* parent) override;

private:
    void endTextEditing(bool commit);
    void textChangedWhileEditing();

    std::string editText;
    std::string placeholder;
    StringToValueFunction stringToValue;
    std::size_t caret{0};
    bool immediateTextChange{false};
    bool textEditing{false};
};

} // namespace VSTGUI
