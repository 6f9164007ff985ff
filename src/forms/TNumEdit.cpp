// A single-line edit for a number with a fixed count of decimals.
#include "TNumEdit.h"

#include "NumEditFilter.h"
#include "platform/core/FormatFloat.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/TypedCharacter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace korva {
namespace {

/// The gap QLineEdit keeps between its contents rectangle and the text, on each side.
constexpr int textGap = 2;

// Backspace, copy, cut and paste arrive as characters but are commands: keyPressEvent hands them
// to QLineEdit instead of inserting them as text.
bool insertsText(QChar c) {
    return c != backspaceCharacter && c != copyCharacter && c != pasteCharacter &&
           c != cutCharacter;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Dropped text would skip the character filter.
    setAcceptDrops(false);
}

double TNumEdit::value() const {
    return numEditValue(text(), moduleFormatSettings());
}

void TNumEdit::setValue(double value) {
    setText(floatToFixed(value, m_decimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::setDecimals(int decimals) {
    // The number is read back from the text, so digits lost by a smaller count stay lost: 3.10 set
    // to 0 decimals and back to 2 becomes 3.00.
    const double current = value();
    m_decimals = std::clamp(decimals, 0, 255);
    setValue(current);
}

void TNumEdit::setShowSeparator(bool show) {
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

QString TNumEdit::displayForm() const {
    return m_showSeparator ? floatToNumber(value(), m_decimals) : floatToFixed(value(), m_decimals);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    // Emitted before the text and caret are read, so the filter sees what a directly connected
    // slot has changed.
    Q_EMIT keyDown(event->key(), event->modifiers());
    const std::optional<QChar> typed = typedCharacter(*event);
    if (!typed) {
        // Keys that type nothing (arrows, Home, Delete) edit as usual; text that arrives
        // with Alt or Meta is not a typed character and never enters unfiltered.
        if (event->text().isEmpty() || !event->text().at(0).isPrint())
            QLineEdit::keyPressEvent(event);
        else
            event->ignore();
        return;
    }

    // With a selection the caret counts as its start, whichever end the cursor is on: selecting
    // "234" in "12345" gives caret 1 and length 3.
    const NumEditState before{text(), hasSelectedText() ? int(selectionStart()) : cursorPosition(),
                              int(selectedText().size())};
    const NumEditFiltered filtered =
        filterNumEditCharacter(before, *typed, m_decimals, moduleFormatSettings());
    // setText moves the cursor to the end, so the filter's caret is restored after it.
    if (filtered.state.text != before.text) {
        setText(filtered.state.text);
        setCursorPosition(filtered.state.caret);
    } else if (filtered.state != before) {
        setCursorPosition(filtered.state.caret);
    }
    if (filtered.beep)
        beep();
    event->accept();
    // Without a character there is nothing left to insert; what the filter changed is already in
    // the edit.
    if (!filtered.character)
        return;
    if (!insertsText(*filtered.character)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typedText(*filtered.character);
    // Builds the text that insert would leave, to test it before the edit changes: "12345" with
    // "234" selected and 9 typed gives "195". A fitting length of 0 always leads to the width
    // test, since this text is never empty. A character that fails both tests is dropped without a
    // beep.
    QString after = text();
    after.replace(filtered.state.caret, filtered.state.selectionLength, typedText);
    if (after.size() <= m_fittingLength || fitsWidth(after))
        insert(typedText);
}

bool TNumEdit::fitsWidth(const QString& candidate) const {
    // The edit does not scroll sideways: it takes only as much text as it can show.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
    // Room for the cursor is kept as well: with a 60 pixel area and a 1 pixel cursor, text may be
    // at most 59 wide.
    return fontMetrics().horizontalAdvance(candidate) + cursorWidth <= textArea().width();
}

// Shared by fitsWidth and paintEvent, so typing is measured against the same area the unfocused
// number is drawn in.
QRect TNumEdit::textArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(textGap, 0, -textGap, 0);
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::MouseFocusReason)
        m_selectAllAfterPress = true;
    if (m_entered) {
        // Back from another window, or back after a failed range check: no new entry.
        QLineEdit::focusInEvent(event);
        return;
    }
    m_entered = true;
    setText(floatToFixed(value(), m_decimals));
    QLineEdit::focusInEvent(event);
    Q_EMIT entered();
    // Selecting after entered() also covers text that a slot has just set.
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    m_selectAllAfterPress = false;
    const bool windowSwitch =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!m_entered || windowSwitch) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    // m_entered stays true on a failed check, so the focus coming back neither reformats the text
    // nor emits entered() again.
    if (!inRange()) {
        if (m_onOutOfRange)
            guarded(window(), [this] { m_onOutOfRange(this); });
        else
            beep();
        selectAll();
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
        return;
    }
    m_entered = false;
    QLineEdit::focusOutEvent(event);
    update();
    Q_EMIT exited();
}

// Both limits are inclusive, and both apply as soon as one is nonzero: a minimum of 5 with the
// maximum left at 0 accepts nothing.
bool TNumEdit::inRange() const {
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double v = value();
    return m_minValue <= v && v <= m_maxValue;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    // QLineEdit goes first because its press places the caret and would undo an earlier selection.
    QLineEdit::mousePressEvent(event);
    if (m_selectAllAfterPress && event->button() == Qt::LeftButton)
        selectAll();
    m_selectAllAfterPress = false;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect area = textArea();
    painter.setClipRect(area);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // Left and right swap in a right-to-left layout.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    const QString shown = displayForm();
    const int width = fontMetrics().horizontalAdvance(shown);
    if (width > area.width()) {
        // A number is never shown in part: one wider than the edit is drawn narrower, whole.
        painter.translate(area.left(), 0);
        // Scaling starts at the area's left edge because of the translate before it. Text 120 wide
        // in a 90 pixel area is scaled by 0.75, so the 120 wide rectangle covers exactly those 90
        // pixels.
        painter.scale(double(area.width()) / width, 1);
        area = QRect(0, area.top(), width, area.height());
    }
    painter.drawText(area, int(horizontal | Qt::AlignVCenter), shown);
}

void TNumEdit::selectAllIfFocused() {
    if (hasFocus())
        selectAll();
}

} // namespace korva
