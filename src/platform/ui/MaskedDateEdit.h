// A date (or date and time) edit with masked input, typed digit by digit over a fixed pattern.
#pragma once

#include <QDateTime>
#include <QLineEdit>

class QCalendarWidget;

namespace korva {

/// The text always holds the whole pattern, "dd/mm/aaaa" or "dd/mm/aaaa hh:mm:ss": a typed digit
/// overwrites the digit at the caret and the caret skips the separators; the arrow keys move the
/// caret and Tab leaves the field in one press. Entering the field by the keyboard or by the
/// program selects the whole text, so that typing replaces it (blanks show what is still to be
/// typed); a click places the caret. The value follows the text whenever the text is a valid
/// date; leaving the field with one that is not beeps and brings back the last valid value.
/// The button at the right, Alt+Down and F4 open a calendar.
class MaskedDateEdit : public QLineEdit {
    Q_OBJECT

public:
    enum class Kind { DateOnly, DateAndTime };

    explicit MaskedDateEdit(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QDate date() const { return m_value.date(); }
    /// For a date edit, the date at midnight.
    QDateTime dateTime() const { return m_value; }
    void setDate(QDate date);
    /// A date edit keeps only the date.
    void setDateTime(const QDateTime& value);

    /// The calendar the button opens; null until it is first opened.
    QCalendarWidget* calendar() const { return m_calendar; }
    void showCalendar();

Q_SIGNALS:
    void dateTimeChanged(const QDateTime& value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The value the text stands for; invalid while it is incomplete or no real date.
    QDateTime parsed() const;
    void followText();
    void showValue();
    void choose(QDate date);

    Kind m_kind;
    QString m_format;
    QDateTime m_value;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace korva
