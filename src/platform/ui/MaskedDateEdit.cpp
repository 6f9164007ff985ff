// A date (or date and time) edit with masked input, typed digit by digit over a fixed pattern.
#include "MaskedDateEdit.h"

#include "Beep.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// The blank that stands for a digit still to be typed.
constexpr char16_t blank = u'_';

/// The drop-down arrow of the style's combo boxes, for the button that opens the calendar.
QIcon dropDownArrow(const QWidget& edit) {
    const QSize size(12, 12);
    const qreal ratio = edit.devicePixelRatioF();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(&edit);
    option.rect = QRect(QPoint(0, 0), size);
    option.state |= QStyle::State_Enabled;
    edit.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &edit);
    return QIcon(pixmap);
}

bool isWindowSwitch(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

MaskedDateEdit::MaskedDateEdit(Kind kind, QWidget* parent)
    : QLineEdit(parent)
    , m_kind(kind)
    , m_format(kind == Kind::DateOnly ? u"dd/MM/yyyy"_s : u"dd/MM/yyyy HH:mm:ss"_s)
    , m_value(QDate(2000, 1, 1), QTime(0, 0)) {
    // A mask makes typing overwrite the digit at the caret and step over the separators.
    setInputMask((kind == Kind::DateOnly ? u"99/99/9999;"_s : u"99/99/9999 99:99:99;"_s) +
                 QChar(blank));
    setInputMethodHints(Qt::ImhDigitsOnly);
    QAction* opener = addAction(dropDownArrow(*this), TrailingPosition);
    opener->setToolTip(u"Calendário"_s);
    connect(opener, &QAction::triggered, this, &MaskedDateEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &MaskedDateEdit::followText);
    showValue();
}

void MaskedDateEdit::setDate(QDate date) {
    setDateTime(QDateTime(date, m_kind == Kind::DateOnly ? QTime(0, 0) : m_value.time()));
}

void MaskedDateEdit::setDateTime(const QDateTime& value) {
    if (!value.isValid())
        return;
    QDateTime kept = value;
    // The text shows whole seconds: the value keeps no more than the text can show.
    kept.setTime(m_kind == Kind::DateOnly
                     ? QTime(0, 0)
                     : QTime(value.time().hour(), value.time().minute(), value.time().second()));
    const bool changed = kept != m_value;
    m_value = kept;
    showValue();
    if (changed)
        Q_EMIT dateTimeChanged(m_value);
}

QDateTime MaskedDateEdit::parsed() const {
    const QString text = displayText();
    if (m_kind == Kind::DateOnly) {
        const QDate date = QDate::fromString(text, m_format);
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    }
    return QDateTime::fromString(text, m_format);
}

void MaskedDateEdit::followText() {
    const QDateTime value = parsed();
    if (!value.isValid() || value == m_value)
        return;
    m_value = value;
    Q_EMIT dateTimeChanged(m_value);
}

void MaskedDateEdit::showValue() {
    const QString text = m_value.toString(m_format);
    if (displayText() != text)
        setText(text);
}

void MaskedDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click places the caret; Tab, Enter, a shortcut or the program select the whole date.
    if (event->reason() != Qt::MouseFocusReason && !isWindowSwitch(event->reason()))
        selectAll();
}

void MaskedDateEdit::focusOutEvent(QFocusEvent* event) {
    if (!isWindowSwitch(event->reason()) && !parsed().isValid()) {
        beep();
        showValue();
    }
    QLineEdit::focusOutEvent(event);
}

void MaskedDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool altDown =
        event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier);
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedDateEdit::showCalendar() {
    if (!isEnabled() || isReadOnly())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(u"Calendar"_s);
        m_calendar->setWindowFlags(Qt::Popup);
        connect(m_calendar, &QCalendarWidget::clicked, this, &MaskedDateEdit::choose);
        connect(m_calendar, &QCalendarWidget::activated, this, &MaskedDateEdit::choose);
    }
    m_calendar->setLocale(locale());
    m_calendar->setSelectedDate(date());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void MaskedDateEdit::choose(QDate date) {
    m_calendar->hide();
    setDate(date);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

} // namespace korva
