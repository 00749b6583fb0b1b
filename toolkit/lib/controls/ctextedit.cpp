/*
 * Implements single-line, in-place text editing on top of a text label. Taking focus copies the
 * label's text into editText and selects it all; keys and mouse then move a caret and an anchor,
 * byte offsets into the UTF-8 editText kept on character boundaries by the helpers, and replace
 * the selection between them. drawEditing measures one caret stop per character boundary and
 * caches them with the text they belong to, and positionAt maps clicks back through that cache.
 * Return, Enter, Tab and focus loss commit through commitEditText, Escape abandons, and with
 * immediateTextChange set every change is reported at once.
 */
#include "ctextedit.h"

#include "../cframe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VSTGUI
{
namespace
{

// The selection behind the text: light enough for the field's text colour to stay readable.
constexpr CColor kSelectionColor{153, 193, 241, 255};

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool isContinuationByte(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isSpace(char c) noexcept
{
    return c == ' ' || c == '\t';
}

std::size_t previousPosition(const std::string& text, std::size_t position) noexcept
{
    // Position 0 stays 0, so Backspace or Left at the start does nothing.
    if (position == 0)
        return 0;
    // Steps back over continuation bytes to the lead byte: in "aé" (bytes 61 C3 A9), position 3
    // goes to 1.
    do
        --position;
    while (position > 0 && isContinuationByte(text[position]));
    return position;
}

std::size_t nextPosition(const std::string& text, std::size_t position) noexcept
{
    // At or past the end the size is returned, so Right or Delete at the end does nothing.
    if (position >= text.size())
        return text.size();
    do
        ++position;
    while (position < text.size() && isContinuationByte(text[position]));
    return position;
}

// A word is a run of anything but spaces; UTF-8 sequences hold no space byte, so runs end on characters.
std::size_t wordStart(const std::string& text, std::size_t position) noexcept
{
    // First the spaces before the position, then the word before them: in "ab  cd", position 4
    // goes to 0.
    while (position > 0 && isSpace(text[position - 1]))
        --position;
    while (position > 0 && !isSpace(text[position - 1]))
        --position;
    return position;
}

std::size_t wordEnd(const std::string& text, std::size_t position) noexcept
{
    // Mirror of wordStart: spaces after the position, then the following word; in "ab  cd",
    // position 2 goes to 6.
    while (position < text.size() && isSpace(text[position]))
        ++position;
    while (position < text.size() && !isSpace(text[position]))
        ++position;
    return position;
}

std::string encodeUtf8(int32_t codePoint)
{
    std::string out;
    const auto cp = static_cast<uint32_t>(codePoint);
    // One to four bytes by range; a negative code point casts to a value of 0x110000 or more and
    // yields an empty string, which replaceSelection then treats as a pure deletion.
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        // Example: 0xE9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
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

// `from` moved the fraction `amount` of the way to `to`, opaque.
CColor mix(const CColor& from, const CColor& to, double amount) noexcept
{
    // The bytes promote to int, so b - a may be negative; from 0 to 255 at 0.75 gives 191.25,
    // rounded to 191.
    const auto channel = [amount](std::uint8_t a, std::uint8_t b)
    { return static_cast<std::uint8_t>(std::lround(a + (b - a) * amount)); };
    return CColor(channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue));
}

// The text edits that Tab visits, in view order: visible, taking the mouse and the focus.
void collectTextEdits(CView* view, std::vector<CTextEdit*>& edits)
{
    // An invisible view is skipped together with everything inside it.
    if (!view->isVisible())
        return;
    if (auto* edit = dynamic_cast<CTextEdit*>(view))
    {
        if (edit->getMouseEnabled() && edit->getWantsFocus())
            edits.push_back(edit);
        // A text edit ends the search down its branch whether or not it qualifies.
        return;
    }
    if (auto* container = dynamic_cast<CViewContainer*>(view))
    {
        // Children are visited in container order, which gives the Tab order.
        for (int32_t i = 0; i < container->getNbViews(); ++i)
            collectTextEdits(container->getView(i), edits);
    }
}

} // namespace

CTextEdit::CTextEdit(const CRect& viewSize, IControlListener* editListener, int32_t editTag,
                     std::string initialText, CBitmap* bitmap, int32_t editStyle)
    : CTextLabel(viewSize, std::move(initialText), bitmap, editStyle)
{
    // The tag is set directly on the member; wanting focus lets the frame's focus handling reach
    // this view.
    setListener(editListener);
    tag = editTag;
    setWantsFocus(true);
}

void CTextEdit::draw(CDrawContext* context)
{
    // Three modes: the live editor, the placeholder for an empty idle field, or the plain label.
    if (textEditing)
        drawEditing(context);
    else if (getText().empty() && !placeholder.empty())
    {
        // The placeholder uses the label's background and text drawing but is never stored as the
        // text.
        drawBack(context);
        drawPlatformText(context, placeholder);
    }
    else
        CTextLabel::draw(context);
    setDirty(false);
}

void CTextEdit::drawEditing(CDrawContext* context)
{
    // The field shows itself whatever its style: a light shade of its background colour in a frame
    // halfway between that colour and the text's.
    context->setFillColor(mix(backColor, kWhiteCColor, 0.75));
    // The field rect is filled and then stroked with a 1 px frame before any text is laid out.
    context->drawRect(size, kDrawFilled);
    context->setFrameColor(mix(backColor, fontColor, 0.5));
    context->setLineWidth(1);
    context->drawRect(size, kDrawStroked);

    CRect textRect = size;
    // Two extra pixels of inset on each side of the text beyond textInset.x.
    textRect.inset(2 + textInset.x, textInset.y);
    context->setFont(font);
    caretStops.clear();
    // One stop per character boundary including 0 and the end, each holding the width of the
    // prefix: "aé" gives stops at bytes 0, 1 and 3. Each stop measures a whole prefix, so the cost
    // grows with the square of the length.
    for (std::size_t position = 0;; position = nextPosition(editText, position))
    {
        caretStops.emplace_back(position,
                                position == 0 ? 0. : context->getStringWidth(editText.substr(0, position)));
        if (position == editText.size())
            break;
    }
    // Records which text the stops describe so positionAt can tell when they are stale.
    laidOutText = editText;
    const auto stopOf = [this](std::size_t position)
    {
        const auto stop = std::ranges::find(caretStops, position, &std::pair<std::size_t, CCoord>::first);
        // A position with no stop falls back to the last stop, the end of the text.
        return stop == caretStops.end() ? caretStops.back().second : stop->second;
    };
    const CCoord textWidth = caretStops.back().second;
    const CCoord available = textRect.getWidth();
    CCoord originX = textRect.left;
    if (textWidth <= available)
    {
        // Text that fits keeps the place the label gives it.
        scrollOffset = 0;
        // Example: available 100, text width 60, centred text starts 20 px in.
        if (horiAlign == kCenterText)
            originX += (available - textWidth) / 2;
        else if (horiAlign == kRightText)
            originX += available - textWidth;
    }
    else
    {
        // Longer text scrolls only as far as it takes to keep the caret inside.
        const CCoord caretX = stopOf(caret);
        // The inner clamp keeps the caret inside the window, the outer keeps the window inside the
        // text. Example: available 100, width 300, offset 0, caret at 250 gives 150, putting the
        // caret at the right edge.
        scrollOffset =
            std::clamp(std::clamp(scrollOffset, caretX - available, caretX), 0., textWidth - available);
        originX -= scrollOffset;
    }
    // Stops become view x coordinates here, which stopOf and positionAt both rely on.
    for (auto& stop : caretStops)
        stop.second += originX;

    // Drawing is clipped to the field inset by 1 and intersected with the current clip; the old
    // clip is restored at the end.
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip = size;
    clip.inset(1, 1);
    clip.bound(oldClip);
    context->setClipRect(clip);
    // A non-empty selection is shaded between its two stops before the text is drawn over it.
    if (caret != anchor)
    {
        context->setFillColor(kSelectionColor);
        context->drawRect(
            CRect(stopOf(getSelectionStart()), size.top + 2, stopOf(getSelectionEnd()), size.bottom - 2),
            kDrawFilled);
    }
    if (!editText.empty())
    {
        context->setFontColor(fontColor);
        // Drawn left-aligned at originX, since alignment and scrolling are already folded into
        // originX.
        context->drawString(editText, CRect(originX, textRect.top, originX + textWidth + 1, textRect.bottom),
                            kLeftText, antialias);
    }
    // The caret line is drawn only when there is no selection.
    if (caret == anchor)
    {
        const CCoord caretX = stopOf(caret);
        context->setFrameColor(fontColor);
        context->drawLine(CPoint(caretX, size.top + 2), CPoint(caretX, size.bottom - 3));
    }
    context->setClipRect(oldClip);
}

std::size_t CTextEdit::positionAt(const CPoint& where) const
{
    // Before the first draw, or after an edit not yet redrawn, the stops are stale, so the caret
    // stays where it is.
    if (laidOutText != editText || caretStops.empty())
        return caret;
    // The nearest stop by x wins and ties go to the earlier one; y is ignored.
    const auto nearest = std::ranges::min_element(
        caretStops, {}, [&where](const auto& stop) { return std::abs(stop.second - where.x); });
    return nearest->first;
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The first click only starts editing: the frame is asked to move focus here when another view
    // holds it, otherwise takeFocus runs directly.
    if (!textEditing)
    {
        if (auto* frame = getFrame(); frame && frame->getFocusView() != this)
            frame->setFocusView(this);
        else
            takeFocus();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (buttons.isDoubleClick())
    {
        selectAll();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Shift-click moves only the caret, extending the selection from the current anchor.
    moveCaret(positionAt(where), (buttons & kShift) != 0);
    // Lets onMouseMoved drag the caret, extending the selection, until onMouseUp.
    mouseSelecting = true;
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!mouseSelecting || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    moveCaret(positionAt(where), true);
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseUp(CPoint&, const CButtonState&)
{
    if (!mouseSelecting)
        return kMouseEventNotHandled;
    mouseSelecting = false;
    return kMouseEventHandled;
}

void CTextEdit::takeFocus()
{
    // Repeated focus while already editing keeps the current caret and text.
    if (textEditing)
        return;
    textEditing = true;
    // textAtFocus is the reference that commitEditText compares against.
    editText = textAtFocus = getText();
    scrollOffset = 0;
    selectAll();
}

void CTextEdit::looseFocus()
{
    endTextEditing(true);
}

bool CTextEdit::removed(CView* parent)
{
    // A view leaving the tree drops its edit without reporting.
    textEditing = false;
    // Clearing mouseSelecting stops a drag that was in progress when the view left the tree.
    mouseSelecting = false;
    return CTextLabel::removed(parent);
}

void CTextEdit::selectAll()
{
    // Anchor at 0 and caret at the end, so the caret is drawn after the last character.
    anchor = 0;
    caret = editText.size();
    invalid();
}

void CTextEdit::moveCaret(std::size_t position, bool extend)
{
    caret = position;
    if (!extend)
        anchor = position;
    invalid();
}

void CTextEdit::replaceSelection(const std::string& replacement)
{
    const std::size_t start = getSelectionStart();
    const std::size_t end = getSelectionEnd();
    // Nothing to delete and nothing to insert leaves the text unchanged and reports nothing.
    if (start == end && replacement.empty())
        return;
    editText.replace(start, end - start, replacement);
    // The caret lands after the inserted text and the selection collapses there.
    caret = anchor = start + replacement.size();
    textChangedWhileEditing();
}

void CTextEdit::deleteTo(std::size_t position)
{
    // With a selection, the selection is deleted and position is ignored; otherwise the anchor
    // moves to position so the span between it and the caret is removed. At an edge both are equal
    // and nothing happens.
    if (caret == anchor)
        anchor = position;
    replaceSelection({});
}

void CTextEdit::commitEditText()
{
    // A field left as it was reports nothing: no edit, and what it shows meanwhile stays.
    if (editText == textAtFocus)
        return;
    // The text is stored first; without stringToValue, or when it returns false, the value stays
    // but the change is still reported.
    setText(editText);
    float newValue = value;
    if (stringToValue && stringToValue(editText, newValue, this))
        setValue(newValue);
    beginEdit();
    valueChanged();
    endEdit();
}

void CTextEdit::endTextEditing(bool commit)
{
    if (!textEditing)
        return;
    // Holds a reference while committing and moving focus, since both reach listeners and the
    // frame.
    SharedPointer<CTextEdit> keepAlive(this);
    // Flags are cleared before the commit, so a re-entrant looseFocus from setFocusView finds
    // textEditing false and returns at once.
    textEditing = false;
    mouseSelecting = false;
    if (commit)
        commitEditText();
    invalid();
    // Focus is cleared only if the frame still gives it to this view.
    if (auto* frame = getFrame(); frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
}

void CTextEdit::commitAndMoveFocus(bool backwards)
{
    SharedPointer<CTextEdit> keepAlive(this);
    CFrame* frame = getFrame();
    std::vector<CTextEdit*> edits;
    // Without a frame the list stays empty, so the field simply commits below.
    if (frame)
        collectTextEdits(frame, edits);
    const auto self = std::ranges::find(edits, this);
    // A field not in the list, for example one that no longer takes the mouse, commits and ends
    // editing in place.
    if (self == edits.end())
    {
        endTextEditing(true);
        return;
    }
    const auto index = static_cast<std::size_t>(self - edits.begin());
    const std::size_t count = edits.size();
    // Wraps around the list: with 3 edits, index 0 going backwards gives (0 + 2) % 3 = 2, the last
    // one.
    SharedPointer<CTextEdit> next(edits[(index + (backwards ? count - 1 : 1)) % count]);
    if (next == this)
    {
        // The only field: the committed text, as the listener may have rewritten it, is selected again.
        commitEditText();
        // The text is reread after the commit and the reference reset, so the next Tab only
        // reports a newer change.
        editText = textAtFocus = getText();
        selectAll();
        return;
    }
    // This edit loses the focus to the next one, which commits it.
    frame->setFocusView(next);
}

void CTextEdit::textChangedWhileEditing()
{
    invalid();
    // With immediateTextChange, every change stores the text and reports a complete edit at once.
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
    const bool shift = (keyCode.modifier & MODIFIER_SHIFT) != 0;
    // Command and Control both count as the shortcut modifier.
    const bool command = (keyCode.modifier & (MODIFIER_COMMAND | MODIFIER_CONTROL)) != 0;
    switch (keyCode.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        endTextEditing(true);
        return 1;
    case VKEY_TAB:
        // Ctrl+Tab and Alt+Tab belong to the host.
        if ((keyCode.modifier & ~MODIFIER_SHIFT) != 0)
            return -1;
        // Commits and moves to the next field, or to the previous one with Shift.
        commitAndMoveFocus(shift);
        return 1;
    case VKEY_ESCAPE:
        endTextEditing(false);
        return 1;
    case VKEY_LEFT:
        // Left with a selection and no modifier collapses it to its start instead of moving a
        // character.
        if (caret != anchor && !shift && !command)
            moveCaret(getSelectionStart(), false);
        else
            moveCaret(command ? wordStart(editText, caret) : previousPosition(editText, caret), shift);
        return 1;
    case VKEY_RIGHT:
        if (caret != anchor && !shift && !command)
            moveCaret(getSelectionEnd(), false);
        else
            moveCaret(command ? wordEnd(editText, caret) : nextPosition(editText, caret), shift);
        return 1;
    case VKEY_HOME:
        moveCaret(0, shift);
        return 1;
    case VKEY_END:
        moveCaret(editText.size(), shift);
        return 1;
    case VKEY_BACK:
        // Backspace deletes one character, or with the shortcut modifier back to the word start.
        deleteTo(command ? wordStart(editText, caret) : previousPosition(editText, caret));
        return 1;
    case VKEY_DELETE:
        deleteTo(command ? wordEnd(editText, caret) : nextPosition(editText, caret));
        return 1;
    case VKEY_SPACE:
        // Space is given its character so it falls through to the insertion below.
        keyCode.character = ' ';
        break;
    default:
        break;
    }
    // With the shortcut modifier only A (select all) is taken; every other character goes to the
    // host.
    if (command)
    {
        if (keyCode.character == 'a' || keyCode.character == 'A')
        {
            selectAll();
            return 1;
        }
        // Other shortcuts are the host's.
        return -1;
    }
    // Control characters and DEL are not inserted; anything else is encoded as UTF-8 and replaces
    // the selection.
    if (keyCode.character >= 0x20 && keyCode.character != 0x7F)
    {
        replaceSelection(encodeUtf8(keyCode.character));
        return 1;
    }
    // Keys without a character (arrows up and down, page keys) do nothing here but go no further.
    return keyCode.virt == 0 ? -1 : 1;
}

} // namespace VSTGUI
