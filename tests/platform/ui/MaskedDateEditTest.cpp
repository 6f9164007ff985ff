// The masked date edit driven by real keys and clicks: overwriting digit by digit, selecting all
// on entry, a text that is no date, one Tab out, and the calendar.
#include "platform/ui/MaskedDateEdit.h"

#include "MessageCapture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// The time matters only to the date-and-time cases: a date-only edit given this value holds
// 2024-03-08 at 00:00, as the expected values below show.
const QDateTime initial(QDate(2024, 3, 8), QTime(16, 45, 0));

/// A window with a field before and after the date edit, the date edit focused by Tab.
class EditWindow {
public:
    // Leaves the focus on the field before the date edit, so each test chooses how the edit is
    // entered: by click, by Tab or by the program.
    explicit EditWindow(MaskedDateEdit::Kind kind)
        : before(new QLineEdit(&window))
        , edit(new MaskedDateEdit(kind, &window))
        , after(new QLineEdit(&window)) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(edit);
        column->addWidget(after);
        edit->setDateTime(initial);
        window.show();
        window.activateWindow();
        // Key focus needs an active window, so nothing is typed before this wait ends. It is an
        // EXPECT because the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);
    }
    /// Clicks at the left end of the text: the caret goes before the first digit.
    void clickAtStart() const {
        // Four pixels in from the left edge, at half the height. The click also gives the edit the
        // focus, which the keys that follow rely on.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    }

    // Declared first, so it exists when the three fields are made with it as their parent. It
    // deletes them too, so the pointers below own nothing. The fields are created in the order
    // before, edit, after, which is Qt's default Tab order.
    QWidget window;
    QLineEdit* before;
    MaskedDateEdit* edit;
    QLineEdit* after;
};

struct TypingCase {
    const char* name;
    MaskedDateEdit::Kind kind;
    std::function<void(EditWindow&)> keys;
    QString text;     ///< the text after the keys
    QDateTime value;  ///< the value after the keys
    // Differs from the text above only when that text is no date: leaving the field then puts the
    // last valid value back.
    QString leftText; ///< the text once the field is left (Tab)
};

void PrintTo(const TypingCase& row, std::ostream* out) {
    *out << row.name;
}

class MaskedDateTyping : public ::testing::TestWithParam<TypingCase> {};

// Reads the text and value before the Tab and the text again after it, since leaving the field may
// rewrite what it shows.
TEST_P(MaskedDateTyping, OverwritesFromTheCaretAndKeepsTheLastValidDate) {
    const TypingCase& row = GetParam();
    test::MessageCapture beeps;
    EditWindow w(row.kind);
    row.keys(w);
    EXPECT_EQ(w.edit->displayText(), row.text);
    EXPECT_EQ(w.edit->dateTime(), row.value);
    // Sent to whichever widget has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.after) << "one Tab leaves the field";
    EXPECT_EQ(w.edit->displayText(), row.leftText);
    // The expected count comes from the row itself: 30/02/2024 turning into 30/03/2024 means one
    // beep, an unchanged text means none.
    EXPECT_EQ(beeps.beeps(), row.leftText == row.text ? 0 : 1) << "a text that is no date beeps";
}

// The starting value as a date-only edit holds it, expected where the typed text never becomes a
// date.
const QDateTime midnight(QDate(2024, 3, 8), QTime(0, 0));

INSTANTIATE_TEST_SUITE_P(Cases, MaskedDateTyping,
                         ::
                             testing::
                                 Values(
                                     TypingCase{"digits typed after a click overwrite the day",
                                                MaskedDateEdit::Kind::DateOnly,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    QTest::keyClicks(w.edit, u"14"_s);
                                                },
                                                u"14/03/2024"_s,
                                                QDateTime(QDate(2024, 3, 14), QTime(0, 0)),
                                                u"14/03/2024"_s},
                                     TypingCase{"the caret skips the separators",
                                                MaskedDateEdit::Kind::DateOnly,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    // 25 replaces the day, 01 the month, and 20 falls on
                                                    // the first two digits of 2024, so the year stays as
                                                    // it was.
                                                    QTest::keyClicks(w.edit, u"250120"_s);
                                                },
                                                u"25/01/2024"_s,
                                                QDateTime(QDate(2024, 1, 25), QTime(0, 0)),
                                                u"25/01/2024"_s},
                                     TypingCase{"Home then a whole date",
                                                MaskedDateEdit::Kind::DateOnly,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    // The click already leaves the caret at the start,
                                                    // so End moves it away first; otherwise the case
                                                    // would pass even if Home did nothing.
                                                    QTest::keyClick(w.edit, Qt::Key_End);
                                                    QTest::keyClick(w.edit, Qt::Key_Home);
                                                    // The text passes through states that are no date,
                                                    // such as 31/13/2024 after the third digit, before
                                                    // it ends as a valid one.
                                                    QTest::keyClicks(w.edit, u"31122023"_s);
                                                },
                                                u"31/12/2023"_s,
                                                QDateTime(QDate(2023, 12, 31), QTime(0, 0)),
                                                u"31/12/2023"_s},
                                     TypingCase{"Ctrl+A then a whole date with its separators",
                                                MaskedDateEdit::Kind::DateOnly,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    QTest::keyClick(w.edit, Qt::Key_A,
                                                                    Qt::ControlModifier);
                                                    // The typed slashes must not take the place of
                                                    // digits: the result is the same date as the eight
                                                    // digits alone would give.
                                                    QTest::keyClicks(w.edit, u"01/02/2024"_s);
                                                },
                                                u"01/02/2024"_s,
                                                QDateTime(QDate(2024, 2, 1), QTime(0, 0)),
                                                u"01/02/2024"_s},
                                     TypingCase{
                                         "Tab into the field selects all, so typing replaces it",
                                         MaskedDateEdit::Kind::DateOnly,
                                         [](EditWindow& w) {
                                             QTest::keyClick(w.before, Qt::Key_Tab);
                                             // With everything selected, one digit clears the rest
                                             // to blanks. 0_/__/____ is no date, so the value
                                             // stays at 8 March and the Tab out brings 08/03/2024
                                             // back.
                                             QTest::keyClicks(w.edit, u"0"_s);
                                         },
                                         u"0_/__/____"_s, midnight, u"08/03/2024"_s},
                                     TypingCase{"the arrows move the caret to the year",
                                                MaskedDateEdit::Kind::DateOnly,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    // Each press moves over one digit, stepping
                                                    // over the separators.
                                                    for (int i = 0; i < 4; ++i)
                                                        QTest::keyClick(w.edit, Qt::Key_Right);
                                                    // Two presses cross the day and two the month, so
                                                    // the caret stands before the year and the four
                                                    // digits replace it whole.
                                                    QTest::keyClicks(w.edit, u"2025"_s);
                                                },
                                                u"08/03/2025"_s,
                                                QDateTime(QDate(2025, 3, 8), QTime(0, 0)),
                                                u"08/03/2025"_s},
                                     TypingCase{"an impossible date keeps the last valid one",
                                                MaskedDateEdit::Kind::DateOnly,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    // After 30 the text is 30/03/2024, a valid date, and
                                                    // the value becomes 30 March. The month's 0 changes
                                                    // nothing, and its 2 makes 30/02/2024, which is
                                                    // shown but not taken. Leaving the field therefore
                                                    // shows 30 March, not the 8 March it started with.
                                                    QTest::keyClicks(w.edit, u"3002"_s);
                                                },
                                                u"30/02/2024"_s,
                                                QDateTime(QDate(2024, 3, 30), QTime(0, 0)),
                                                u"30/03/2024"_s},
                                     TypingCase{"date and time: Ctrl+A then the whole date and "
                                                "time",
                                                MaskedDateEdit::Kind::DateAndTime,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    QTest::keyClick(w.edit, Qt::Key_A,
                                                                    Qt::ControlModifier);
                                                    // Fourteen digits without separators fill the whole
                                                    // mask: 06 03 2024, then 07 15 00.
                                                    QTest::keyClicks(w.edit, u"06032024071500"_s);
                                                },
                                                u"06/03/2024 07:15:00"_s,
                                                QDateTime(QDate(2024, 3, 6), QTime(7, 15)),
                                                u"06/03/2024 07:15:00"_s},
                                     TypingCase{"date and time: the hour typed after End and the "
                                                "arrows",
                                                MaskedDateEdit::Kind::DateAndTime,
                                                [](EditWindow& w) {
                                                    w.clickAtStart();
                                                    QTest::keyClick(w.edit, Qt::Key_End);
                                                    // From the end, six presses go back over the two
                                                    // digits each of seconds, minutes and hours, so the
                                                    // caret lands before the hour.
                                                    for (int i = 0; i < 6; ++i)
                                                        QTest::keyClick(w.edit, Qt::Key_Left);
                                                    // Replaces 16:45 with 09:30; the seconds are not
                                                    // typed over and stay 00.
                                                    QTest::keyClicks(w.edit, u"0930"_s);
                                                },
                                                u"08/03/2024 09:30:00"_s,
                                                QDateTime(QDate(2024, 3, 8), QTime(9, 30)),
                                                u"08/03/2024 09:30:00"_s}));

TEST(MaskedDateEdit, EnteringByTheProgramSelectsAllAndShiftTabLeavesInOnePress) {
    EditWindow w(MaskedDateEdit::Kind::DateAndTime);
    // Focus given by code, with neither Tab nor click, must also select the whole text, separators
    // and time included.
    w.edit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(w.edit->selectedText(), u"08/03/2024 16:45:00"_s);
    // Qt reports Shift+Tab as the Backtab key. One press has to leave the field, although its text
    // has both a date and a time part.
    QTest::keyClick(w.edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.before);
}

TEST(MaskedDateEdit, AltDownOpensTheCalendarAndEnterTakesItsDate) {
    EditWindow w(MaskedDateEdit::Kind::DateAndTime);
    // The click is what gives the edit the focus, and the last check expects the focus to come
    // back to it.
    w.clickAtStart();
    QTest::keyClick(w.edit, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = w.edit->calendar();
    // Both checks stop the test at once, since the lines below use the pointer and send keys to an
    // open calendar.
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), initial.date());
    // The open calendar has taken the focus, so the keys go to the widget that now holds it, not
    // to the date edit.
    QWidget* grid = QApplication::focusWidget();
    ASSERT_NE(grid, nullptr);
    // Moves the selection one day on, from 8 to 9 March; Return then takes it and closes the
    // calendar.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    // Expects 9 March at 16:45: addDays changes the date and leaves the time of day alone.
    EXPECT_EQ(w.edit->dateTime(), initial.addDays(1)) << "the time is kept";
    EXPECT_EQ(QApplication::focusWidget(), w.edit);
}

} // namespace
} // namespace korva
