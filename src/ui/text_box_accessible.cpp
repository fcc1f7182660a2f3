/*
 * Answers assistive technologies for a TextBox by reading or changing the box itself on each call,
 * so it keeps no state of its own. Each TextBox's constructor installs Factory, and Factory hands
 * this interface only to objects whose class name is exactly TextBox's. interface_cast then gives
 * out the same object as its text and editable-text interfaces. Offsets count UTF-16 units of the
 * box's text. Reads clamp them into range, and every change goes through the box's setText.
 */
#include "text_box_accessible.h"

#include "text_box.h"

#include <QFontMetrics>

#include <algorithm>

namespace telvo::platform {

TextBoxAccessible::TextBoxAccessible(TextBox *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

QAccessibleInterface *TextBoxAccessible::Factory(const QString &className, QObject *object) {
    // A subclass of TextBox reports its own class name, so it gets null here and is left to any
    // other installed factory.
    if (className != QLatin1String(TextBox::staticMetaObject.className())) {
        return nullptr;
    }
    return new TextBoxAccessible(static_cast<TextBox *>(object));
}

TextBox *TextBoxAccessible::Box() const {
    return static_cast<TextBox *>(widget());
}

void *TextBoxAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface *>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State TextBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Box()->isReadOnly();
    // A box is editable exactly when it is not read-only. Its text counts as selectable either
    // way.
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

QString TextBoxAccessible::text(QAccessible::Text t) const {
    // The value is the box's text at this moment. The description is the box's saying, worked out
    // now; an empty saying falls back to the widget's own description.
    if (t == QAccessible::Value) {
        return Box()->text();
    }
    if (t == QAccessible::Description) {
        if (const QString said = Box()->Saying(); !said.isEmpty()) {
            return said;
        }
    }
    return QAccessibleWidget::text(t);
}

void TextBoxAccessible::setText(QAccessible::Text t, const QString &text) {
    if (t == QAccessible::Value) {
        Box()->setText(text);
        return;
    }
    QAccessibleWidget::setText(t, text);
}

void TextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so any other index, or no selection, gives 0 to 0.
    // With "ell" selected in "hello", this gives 1 and 4.
    if (selectionIndex == 0 && Box()->hasSelectedText()) {
        *startOffset = Box()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Box()->selectedText().size());
    }
}

int TextBoxAccessible::selectionCount() const {
    return Box()->hasSelectedText() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        Box()->deselect();
    }
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // Qt takes a start and a length, so offsets 2 and 5 become setSelection(2, 3).
        Box()->setSelection(startOffset, endOffset - startOffset);
    }
}

int TextBoxAccessible::cursorPosition() const {
    return Box()->cursorPosition();
}

void TextBoxAccessible::setCursorPosition(int position) {
    Box()->setCursorPosition(position);
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const {
    const QString all = Box()->text();
    const auto size = static_cast<int>(all.size());
    startOffset = std::clamp(startOffset, 0, size);
    // A negative end means the end of the text. In "hello", (1, -1) gives "ello"; (3, 1) gives ""
    // because the end is raised to the start; (7, 9) clamps to 5 and 5 and gives "".
    endOffset = std::clamp(endOffset < 0 ? size : endOffset, startOffset, size);
    return all.mid(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::characterCount() const {
    return static_cast<int>(Box()->text().size());
}

QRect TextBoxAccessible::characterRect(int offset) const {
    const QString all = Box()->text();
    // An offset at or past the end has no character, so it gets an empty rectangle.
    if (offset < 0 || offset >= all.size()) {
        return {};
    }
    const QFontMetrics metrics(Box()->font());
    const QRect room = Box()->contentsRect().marginsRemoved(Box()->textMargins());
    // The left edge is the width of the text before the offset, and the rectangle is centred
    // vertically in the content area inside the text margins. It is then moved into screen
    // coordinates.
    const QRect character(room.left() + metrics.horizontalAdvance(all.left(offset)),
                          room.top() + (room.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(all.at(offset)), metrics.height());
    return character.translated(Box()->mapToGlobal(QPoint(0, 0)));
}

int TextBoxAccessible::offsetAtPoint(const QPoint &point) const {
    return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
}

// Only the start is used: moving the cursor there makes the line edit scroll it into view.
void TextBoxAccessible::scrollToSubstring(int startIndex, int) {
    Box()->setCursorPosition(startIndex);
}

QString TextBoxAccessible::attributes(int, int *startOffset, int *endOffset) const {
    // Plain text in one font: one run, without attributes.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void TextBoxAccessible::insertText(int offset, const QString &text) {
    replaceText(offset, offset, text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text) {
    // As typed text would: the box's filter keeps what it allows.
    const QString all = Box()->text();
    const auto size = static_cast<int>(all.size());
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, startOffset, size);
    // Offsets are clamped first. In "abc", (1, 2, "XY") gives "aXYc", and an end of 9 counts as 3.
    Box()->setText(all.left(startOffset) + text + all.mid(endOffset));
}

} // namespace telvo::platform
