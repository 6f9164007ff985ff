/*
 * Types, clicks and tabs in a real TNumEdit and checks its text, caret, beeps and signals, from
 * the filter on a typed key to the range check on leaving. The fixtures build on NumEditWindow,
 * which swaps the shared module settings for the Brazilian ones and puts them back, and which
 * offers a plain edit as the place to move the focus to. The key and range tests are tables: a row
 * sets up the edit, one key is sent, and the rest of the row is the expected outcome.
 */
#include "forms/TNumEdit.h"

#include "MessageCapture.h"
#include "QtPrinters.h"
#include "platform/core/FormatSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// A window with the numeric edit and a plain edit after it in tab order, active and with
/// the numeric edit focused, under the Brazilian settings.
class NumEditWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything can fail: GoogleTest calls TearDown even after a fatal failure in
        // SetUp, and it must have the earlier settings to put back.
        m_savedSettings = moduleFormatSettings();
        moduleFormatSettings() = FormatSettings::brazilian();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setFixedWidth(120);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }
    void TearDown() override { moduleFormatSettings() = m_savedSettings; }

    QWidget window;
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    test::MessageCapture capture;

private:
    FormatSettings m_savedSettings;
};

// One keystroke and its outcome. caret doubles as the start of the selection when selectionLength
// is above 0; beep stands for exactly one beep, and false for none.
struct KeyCase {
    const char* name;
    QString text;
    int caret;
    int selectionLength; ///< selected from caret on
    int decimals;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char typed; ///< the character typed, or 0 for a key that types none
    QString textAfter;
    int caretAfter;
    bool beep;
};

void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class NumEditKeys : public NumEditWindow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NumEditKeys, FilterTypedCharacter) {
    const KeyCase& row = GetParam();
    // The paste row depends on this: "9" goes in at caret 3 of "1,50" and gives "1,590".
    QApplication::clipboard()->setText(u"9"_s);
    // Decimals come first because setDecimals rewrites the text to the new fraction length, which
    // would spoil the row's text.
    edit->setDecimals(row.decimals);
    edit->setText(row.text);
    if (row.selectionLength > 0)
        edit->setSelection(row.caret, row.selectionLength);
    else
        edit->setCursorPosition(row.caret);

    if (row.typed)
        QTest::keyClick(edit, row.typed, row.modifiers);
    else
        QTest::keyClick(edit, row.key, row.modifiers);

    EXPECT_EQ(edit->text(), row.textAfter);
    EXPECT_EQ(edit->cursorPosition(), row.caretAfter);
    EXPECT_EQ(capture.beeps(), row.beep ? 1 : 0);
}

constexpr auto none = Qt::NoModifier;
// A placeholder for rows that type a character: the test then sends typed and does not look at
// key.
constexpr auto noKey = Qt::Key_unknown;

// With two decimals, '7' at caret 3 of "1,50" drops the last digit and goes in after the 5:
// "1,57". At caret 4 it is refused. A comma at caret 1 of "12345" would give "1,2345" and is cut
// to "1,23", while in "1,50" it just steps over the separator. Minus toggles the sign and the
// caret moves with the text: "15" at 1 becomes "-15" at 2. Selected text does not count towards
// the fraction length, so '7' over the "50" gives "1,7".
INSTANTIATE_TEST_SUITE_P(
    Keys, NumEditKeys,
    ::testing::Values(
        KeyCase{"digit", u"1"_s, 1, 0, 0, noKey, none, '2', u"12"_s, 2, false},
        KeyCase{"comma_without_decimals", u"12"_s, 2, 0, 0, noKey, none, ',', u"12"_s, 2, true},
        KeyCase{"stop_without_decimals", u"12"_s, 2, 0, 0, noKey, none, '.', u"12"_s, 2, true},
        KeyCase{"full_fraction_at_end", u"1,50"_s, 4, 0, 2, noKey, none, '7', u"1,50"_s, 4, true},
        KeyCase{"full_fraction_overwrites_its_end", u"1,50"_s, 3, 0, 2, noKey, none, '7', u"1,57"_s,
                4, false},
        KeyCase{"comma_jumps_past_separator", u"1,50"_s, 1, 0, 2, noKey, none, ',', u"1,50"_s, 2,
                false},
        KeyCase{"comma_cuts_to_fraction_length", u"12345"_s, 1, 0, 2, noKey, none, ',', u"1,23"_s,
                2, false},
        KeyCase{"comma_fits_without_cut", u"123"_s, 1, 0, 2, noKey, none, ',', u"1,23"_s, 2, false},
        KeyCase{"stop_types_comma", u"12"_s, 2, 0, 2, noKey, none, '.', u"12,"_s, 3, false},
        KeyCase{"minus_makes_negative", u"15"_s, 1, 0, 2, noKey, none, '-', u"-15"_s, 2, false},
        KeyCase{"minus_makes_positive", u"-15"_s, 2, 0, 2, noKey, none, '-', u"15"_s, 1, false},
        KeyCase{"minus_leaves_zero", u"0"_s, 1, 0, 2, noKey, none, '-', u"0"_s, 1, false},
        KeyCase{"minus_over_whole_text", u"15"_s, 0, 2, 2, noKey, none, '-', u"-"_s, 1, false},
        KeyCase{"nothing_before_minus", u"-5"_s, 0, 0, 2, noKey, none, '3', u"-5"_s, 0, true},
        KeyCase{"letter", u"15"_s, 2, 0, 2, noKey, none, 'a', u"15"_s, 2, true},
        KeyCase{"enter", u"15"_s, 2, 0, 2, Qt::Key_Return, none, 0, u"15"_s, 2, true},
        KeyCase{"select_all_shortcut", u"15"_s, 2, 0, 2, Qt::Key_A, Qt::ControlModifier, 0, u"15"_s,
                2, true},
        KeyCase{"digit_over_fraction_selection", u"1,50"_s, 2, 2, 2, noKey, none, '7', u"1,7"_s, 3,
                false},
        KeyCase{"delete_types_nothing", u"1,50"_s, 2, 0, 2, Qt::Key_Delete, none, 0, u"1,0"_s, 2,
                false},
        // Editing characters are exempt from the fraction-length rule: they never drop the
        // fraction's last digit first.
        KeyCase{"backspace_in_full_fraction", u"1,50"_s, 3, 0, 2, Qt::Key_Backspace, none, 0,
                u"1,0"_s, 2, false},
        KeyCase{"backspace_at_end_of_full_fraction", u"1,50"_s, 4, 0, 2, Qt::Key_Backspace, none, 0,
                u"1,5"_s, 3, false},
        KeyCase{"paste_in_full_fraction", u"1,50"_s, 3, 0, 2, Qt::Key_V, Qt::ControlModifier, 0,
                u"1,590"_s, 4, false}),
    [](const ::testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

TEST_F(NumEditWindow, TakesOnlyWhatFitsItsWidth) {
    edit->setFixedWidth(34);
    edit->setText(QString());
    // Twelve digits are more than 34 pixels can hold, so the edit must stop accepting them
    // part-way. The checks give no exact count because it depends on the font.
    QTest::keyClicks(edit, u"123456789012"_s);

    EXPECT_FALSE(edit->text().isEmpty());
    EXPECT_LT(edit->text().size(), 12);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
}

/// The columns of `image` inside `area` that hold dark ink, as [first, last]; {-1, -1} for none.
std::pair<int, int> inkColumns(const QImage& image, const QRect& area) {
    std::pair<int, int> columns{-1, -1};
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                // The first dark column is kept and the last one moves on; one dark pixel settles
                // a column, hence the break.
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}

TEST_F(NumEditWindow, ALongerFittingLengthScrollsWhileTypedAndShowsTheWholeNumberUnfocused) {
    edit->setFixedWidth(34);
    QFont bold = edit->font();
    bold.setBold(true);
    bold.setPointSize(10);
    edit->setFont(bold);
    edit->setAlignment(Qt::AlignCenter);
    edit->setDecimals(0);
    // A fitting length of 5 takes the place of the width limit: of the seven digits typed, five
    // stay, although they are wider than the edit.
    edit->setFittingLength(5);
    edit->setText(QString());
    QTest::keyClicks(edit, u"1234567"_s);
    EXPECT_EQ(edit->text(), u"12345"_s) << "five characters, beyond what the width shows";
    EXPECT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());

    // Unfocused, "12.345" is drawn whole inside the edit's frame: ink neither at nor beyond
    // the edges of the text area, which would mean digits cut off.
    other->setFocus();
    ASSERT_EQ(edit->displayForm(), u"12.345"_s);
    const QImage picture = edit->grab().toImage();
    const QRect inside = edit->rect().adjusted(3, 3, -3, -3);
    const auto [first, last] = inkColumns(picture, inside);
    EXPECT_GT(first, inside.left());
    EXPECT_LT(last, inside.right());
    EXPECT_GT(last - first, inside.width() / 2) << "the number is drawn, not a sliver of it";
}

TEST_F(NumEditWindow, KeyDownComesBeforeTheFilter) {
    QSignalSpy keyDown(edit, &TNumEdit::keyDown);
    // Enter types a character that the filter refuses, yet keyDown is emitted, so a listener also
    // sees keys that do not change the text.
    QTest::keyClick(edit, Qt::Key_Return);

    ASSERT_EQ(keyDown.count(), 1);
    EXPECT_EQ(keyDown.at(0).at(0).toInt(), int(Qt::Key_Return));
    EXPECT_EQ(capture.beeps(), 1) << "the Enter character is still refused";
}

TEST_F(NumEditWindow, ShowsEditingFormFocusedAndDisplayFormUnfocused) {
    edit->setValue(1234.5);
    EXPECT_EQ(edit->text(), u"1234,50"_s);
    EXPECT_EQ(edit->selectedText(), u"1234,50"_s) << "a value set while focused is selected";

    other->setFocus();
    EXPECT_EQ(edit->displayForm(), u"1.234,50"_s);
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayForm(), u"1234,50"_s);

    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), u"1234,500"_s);
    // 1234,5 lies halfway and goes up to 1235; rounding to the even neighbour would give 1234.
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), u"1235"_s);
}

TEST_F(NumEditWindow, EnteringNormalisesAndSelectsAll) {
    other->setFocus();
    // Text set without focus stays raw until the edit is entered: then the stop and the x are
    // skipped, 1234.5 is read and written back as "1234,50".
    edit->setText(u"1.234,5x"_s);
    QSignalSpy entered(edit, &TNumEdit::entered);

    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);

    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(edit->text(), u"1234,50"_s);
    EXPECT_EQ(edit->selectedText(), edit->text());
}

// Both bounds at 0 mean no range, so -123456 passes. The maximum itself is allowed: 10 passes with
// bounds 1 and 10, while 11 and 0,5 fail.
struct RangeCase {
    const char* name;
    double minValue;
    double maxValue;
    QString text;
    bool passes;
};

void PrintTo(const RangeCase& row, std::ostream* out) {
    *out << row.name;
}

class NumEditRange : public NumEditWindow, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(NumEditRange, CheckedOnExit) {
    const RangeCase& row = GetParam();
    edit->setMinValue(row.minValue);
    edit->setMaxValue(row.maxValue);
    edit->setText(row.text);
    QSignalSpy exited(edit, &TNumEdit::exited);

    QTest::keyClick(edit, Qt::Key_Tab);

    EXPECT_EQ(exited.count(), row.passes ? 1 : 0);
    EXPECT_EQ(edit->hasFocus(), !row.passes);
    EXPECT_EQ(capture.beeps(), row.passes ? 0 : 1);
    EXPECT_EQ(edit->text(), row.text) << "the check changes nothing in the text";
    if (!row.passes) {
        EXPECT_EQ(edit->selectedText(), row.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, NumEditRange,
                         ::testing::Values(RangeCase{"above_max", 1, 10, u"11"_s, false},
                                           RangeCase{"below_min", 1, 10, u"0,5"_s, false},
                                           RangeCase{"inside", 1, 10, u"10"_s, true},
                                           RangeCase{"both_bounds_zero", 0, 0, u"-123456"_s, true}),
                         [](const ::testing::TestParamInfo<RangeCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(NumEditWindow, OutOfRangeHandlerReplacesTheBeep) {
    TNumEdit* reported = nullptr;
    // The handler takes over the beep only; the focus still ends up in the edit, here after a
    // mouse click on the other field.
    edit->setOnOutOfRange([&](TNumEdit* sender) { reported = sender; });
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->setText(u"11"_s);

    QTest::mouseClick(other, Qt::LeftButton);

    EXPECT_EQ(reported, edit);
    EXPECT_EQ(capture.beeps(), 0);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(NumEditWindow, SwitchingWindowsNeitherExitsNorEnters) {
    edit->setMinValue(1);
    edit->setMaxValue(10);
    // Out of range on purpose: an exit check during the window switch would beep. Qt sends focus
    // events on such a switch as well, so the edit has to tell them apart from moves between
    // fields.
    edit->setText(u"11"_s);
    QSignalSpy entered(edit, &TNumEdit::entered);
    QSignalSpy exited(edit, &TNumEdit::exited);

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(capture.beeps(), 0) << "no range check on a window switch";
    EXPECT_EQ(edit->text(), u"11"_s);
}

TEST_F(NumEditWindow, ClickIntoUnfocusedSelectsAllAndSecondClickPlacesCaret) {
    edit->setValue(42);
    other->setFocus();

    // A click would normally put the caret under the pointer; the one that brings the focus
    // selects everything instead, so that typing replaces the value.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), u"42,00"_s);

    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

} // namespace
} // namespace korva
