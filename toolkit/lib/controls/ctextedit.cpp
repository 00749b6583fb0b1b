#include "ctextedit.h"

#include "../cframe.h"

namespace VSTGUI
{
namespace
{

bool isContinuationByte(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string encodeUtf8(int32_t codePoint)
{
    std::string out;
    const auto cp = static_cast<uint32_t>(codePoint);
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x110000)
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

CTextEdit::CTextEdit(const CRect& viewSize, IControlListener* editListener, int32_t editTag,
                     std::string initialText, CBitmap* bitmap, int32_t editStyle)
    : CTextLabel(viewSize, std::move(initialText), bitmap, editStyle)
{
    setListener(editListener);
    tag = editTag;
    setWantsFocus(true);
}

void CTextEdit::draw(CDrawContext* context)
{
    if (!textEditing)
    {
        if (getText().empty() && !placeholder.empty())
        {
            drawBack(context);
            drawPlatformText(context, placeholder);
            setDirty(false);
            return;
        }
        CTextLabel::draw(context);
        return;
    }
    drawBack(context);
    // While editing, the text sits left-aligned so the caret can be placed after its prefix.
    const CHoriTxtAlign savedAlign = horiAlign;
    horiAlign = kLeftText;
    CRect textRect = size;
    textRect.inset(2, 0);
    drawPlatformText(context, editText, textRect);
    horiAlign = savedAlign;
    context->setFont(font);
    const CCoord caretX = textRect.left + textInset.x + context->getStringWidth(editText.substr(0, caret));
    context->setFrameColor(fontColor);
    context->setLineWidth(1);
    context->drawLine(CPoint(caretX, size.top + 2), CPoint(caretX, size.bottom - 3));
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (!textEditing)
    {
        if (auto* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    if (textEditing)
        return;
    textEditing = true;
    editText = getText();
    caret = editText.size();
    invalid();
}

void CTextEdit::looseFocus()
{
    endTextEditing(true);
}

bool CTextEdit::removed(CView* parent)
{
    // A view leaving the tree drops its edit without reporting.
    textEditing = false;
    return CTextLabel::removed(parent);
}

void CTextEdit::endTextEditing(bool commit)
{
    if (!textEditing)
        return;
    SharedPointer<CTextEdit> keepAlive(this);
    textEditing = false;
    if (commit)
    {
        setText(editText);
        float newValue = value;
        if (stringToValue && stringToValue(editText, newValue, this))
            setValue(newValue);
        beginEdit();
        valueChanged();
        endEdit();
    }
    invalid();
    if (auto* frame = getFrame(); frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
}

void CTextEdit::textChangedWhileEditing()
{
    invalid();
    if (!immediateTextChange)
        return;
    setText(editText);
    beginEdit();
    valueChanged();
    endEdit();
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!textEditing)
        return -1;
    switch (keyCode.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        endTextEditing(true);
        return 1;
    case VKEY_ESCAPE:
        endTextEditing(false);
        return 1;
    case VKEY_LEFT:
        while (caret > 0 && isContinuationByte(editText[--caret]))
        {
        }
        invalid();
        return 1;
    case VKEY_RIGHT:
        while (caret < editText.size() && isContinuationByte(editText[++caret]))
        {
        }
        invalid();
        return 1;
    case VKEY_HOME:
        caret = 0;
        invalid();
        return 1;
    case VKEY_END:
        caret = editText.size();
        invalid();
        return 1;
    case VKEY_BACK:
        if (caret > 0)
        {
            std::size_t start = caret;
            while (start > 0 && isContinuationByte(editText[--start]))
            {
            }
            editText.erase(start, caret - start);
            caret = start;
            textChangedWhileEditing();
        }
        return 1;
    case VKEY_DELETE:
        if (caret < editText.size())
        {
            std::size_t end = caret + 1;
            while (end < editText.size() && isContinuationByte(editText[end]))
                ++end;
            editText.erase(caret, end - caret);
            textChangedWhileEditing();
        }
        return 1;
    case VKEY_SPACE:
        keyCode.character = ' ';
        break;
    default:
        break;
    }
    if (keyCode.character >= 0x20 && keyCode.character != 0x7F &&
        !(keyCode.modifier & (MODIFIER_COMMAND | MODIFIER_CONTROL)))
    {
        const std::string inserted = encodeUtf8(keyCode.character);
        editText.insert(caret, inserted);
        caret += inserted.size();
        textChangedWhileEditing();
        return 1;
    }
    // Keys that are not for the text (Tab, function keys) are left to others.
    return keyCode.virt == VKEY_TAB || keyCode.virt == 0 ? -1 : 1;
}

} // namespace VSTGUI
