/*
 * Exercises the general lookup dialog from opening to result, on each database target, by sending
 * keys and clicks from a ModalScript while Open blocks in its modal loop. The fixture stores five
 * people whose insertion order matches neither code nor name, so a list in the right order proves
 * that the sort worked. Open takes the statement, then the result column, search column and
 * comparison as numbers counted from one, then the style and the sort column. It returns the
 * accepted value, or a null QVariant after a cancel; a search that leaves one row accepts at once.
 */
#include "lookup/TF_PesquisaGlobal7.h"

#include "LookupTestSupport.h"
#include "MessageCapture.h"
#include "ModalScript.h"
#include "RowName.h"
#include "platform/core/Errors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

const QString people = u"SELECT \"CODIGO\", \"NOME\" FROM PESSOA"_s;

/// Five people, stored out of code and name order.
class PesquisaDialog : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The table and the dialog need the connection, which is not usable when the base class
        // has skipped the test.
        if (IsSkipped())
            return;
        exec(u"CREATE TABLE PESSOA (\"CODIGO\" %1, \"NOME\" %2)"_s.arg(database->decimalType(5, 0),
                                                                       database->textType(40)));
        exec(u"INSERT INTO PESSOA VALUES (4, 'ANA SOUZA'), (2, 'BRUNO ANASTACIO'), "
             "(5, 'CARLOS D''AVILA'), (1, 'DIANA PRADO'), (3, 'Eduardo Lima')"_s);
        dialog = std::make_unique<TF_PesquisaGlobal7>(connection);
    }

    /// Opens people in word-search style on NOME with "Contendo", sorted by `order`.
    QVariant openPeople(const QString& order, std::function<void()> script,
                        const QString& sql = people) {
        test::ModalScript driver(*dialog, std::move(script));
        // Result column 1 is CODIGO, search column 2 is NOME and comparison 3 is Contendo.
        const QVariant result = dialog->Open(sql, 1, 2, 3, pgWordSearch, order);
        EXPECT_TRUE(driver.ran());
        EXPECT_FALSE(driver.leftOpen());
        return result;
    }

    void search(const QString& text) {
        dialog->Word_Search()->setFocus();
        // Makes the typed text replace the old one, since several scripts search more than once.
        dialog->Word_Search()->selectAll();
        QTest::keyClicks(dialog->Word_Search(), text);
        QTest::keyClick(dialog->Word_Search(), Qt::Key_Return);
    }

    QStringList names() const { return test::columnTexts(dialog->DBGrid1(), 1); }

    std::unique_ptr<TF_PesquisaGlobal7> dialog;
    test::MessageCapture capture;
};

TEST_P(PesquisaDialog, RowIdIsHiddenAndUnlistedButCountsForTheResultColumn) {
    test::ModalScript driver(*dialog, [this] {
        // ROWID is left out of the list, so CODIGO takes index 0. The search column passed to Open
        // is still counted with ROWID, which makes number 3 mean NOME.
        EXPECT_EQ(dialog->ComboBox1()->count(), 2);
        EXPECT_EQ(dialog->ComboBox1()->itemText(0), u"CODIGO"_s);
        EXPECT_EQ(dialog->ComboBox1()->currentText(), u"NOME"_s)
            << "the third column, ROWID counted";
        EXPECT_EQ(dialog->ComboBox2()->currentText(), u"Contendo"_s);
        EXPECT_TRUE(dialog->DBGrid1()->isColumnHidden(0));
        EXPECT_FALSE(dialog->DBGrid1()->isColumnHidden(2));
        EXPECT_TRUE(dialog->Word_Search()->hasFocus());
        // The search button follows the text: disabled while the field is empty, enabled once
        // something is typed.
        EXPECT_FALSE(dialog->B_Localiza()->isEnabled());
        QTest::keyClicks(dialog->Word_Search(), u"avila"_s);
        EXPECT_TRUE(dialog->B_Localiza()->isEnabled());
        QTest::keyClick(dialog->Word_Search(), Qt::Key_Return);
    });
    const QVariant result =
        dialog->Open(u"SELECT 'R' || \"CODIGO\" AS \"ROWID\", \"CODIGO\", \"NOME\" FROM PESSOA"_s,
                     1, 3, 3, pgWordSearch, u"CODIGO"_s);

    EXPECT_TRUE(driver.ran());
    // Only CARLOS D'AVILA, code 5, contains the text. Result column 1 is the hidden ROWID, so the
    // value is R5 and not 5.
    EXPECT_EQ(result.toString(), u"R5"_s) << "one match accepts at once";
}

TEST_P(PesquisaDialog, SeveralMatchesStayOnTheFirstAndEnterInTheGridAccepts) {
    const QVariant result = openPeople(u"NOME"_s, [this] {
        search(u"ana"_s);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(names(), QStringList({u"ANA SOUZA"_s, u"BRUNO ANASTACIO"_s, u"DIANA PRADO"_s}));
        EXPECT_EQ(dialog->DBGrid1()->currentIndex().row(), 0);
        EXPECT_TRUE(dialog->DBGrid1()->hasFocus());
        // One step down from ANA SOUZA is BRUNO ANASTACIO, whose code is 2.
        QTest::keyClick(dialog->DBGrid1(), Qt::Key_Down);
        QTest::keyClick(dialog->DBGrid1(), Qt::Key_Return);
    });
    EXPECT_EQ(result.toLongLong(), 2);
}

TEST_P(PesquisaDialog, TitleClickSortsKeepingTheFilterAndF3Searches) {
    const QVariant result = openPeople(u"NOME"_s, [this] {
        search(u"ana"_s);
        QTest::mouseClick(dialog->DBGrid1()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          test::titlePoint(dialog->DBGrid1(), 0));
        // Three codes in rising order show both things at once: the sort changed from name to
        // code, and the filter on ana is still there.
        EXPECT_EQ(test::columnTexts(dialog->DBGrid1(), 0), QStringList({u"1"_s, u"2"_s, u"4"_s}));
        EXPECT_EQ(dialog->statement().last(), u"ORDER BY \"CODIGO\""_s);

        // Clearing the field alone changes nothing in the grid; F3 runs the search, and an empty
        // text removes the condition, so all five people return.
        dialog->Word_Search()->clear();
        QTest::keyClick(dialog->DBGrid1(), Qt::Key_F3);
        EXPECT_EQ(test::columnTexts(dialog->DBGrid1(), 0).size(), 5)
            << "an empty text lifts the filter from the keyboard";
        dialog->Word_Search()->setText(u"Souza"_s);
        QTest::keyClick(dialog->DBGrid1(), Qt::Key_F3);
    });
    EXPECT_EQ(result.toLongLong(), 4);
    EXPECT_EQ(dialog->statement().last(), u"ORDER BY \"CODIGO\""_s) << "the search kept the sort";
}

// One search and its outcome. The first field points to the accessor of the radio button to click;
// field and comparison are passed to Open, counted from one; rows is checked only when the dialog
// stays open.
struct SearchCase {
    QRadioButton* (TF_PesquisaGlobal7::*letterCase)() const;
    int field;
    int comparison;
    QString text;
    qint64 accepted; ///< 0: the dialog stays open
    int rows;
};

TEST_P(PesquisaDialog, CaseChoicesAndComparisons) {
    using D = TF_PesquisaGlobal7;
    // Wildcards in the text keep their meaning: _na as a beginning matches ANA SOUZA only, and %
    // matches all five. Comparison 2 looks at the end of the name, so " prado " is trimmed and
    // finds DIANA PRADO. The last two rows compare CODIGO: above 4 leaves only code 5, and
    // different from 9 keeps everyone.
    const SearchCase cases[] = {
        {&D::RadioMaiuscula, 2, 3, u"avila"_s, 5, 1},
        {&D::RadioMaiuscula, 2, 3, u"d'avila"_s, 5, 1},
        {&D::RadioMinuscula, 2, 3, u"EDUARDO"_s, 3, 1},
        {&D::RadioIdentico, 2, 3, u"eduardo"_s, 0, 0},
        {&D::RadioIdentico, 2, 3, u"Eduardo"_s, 3, 1},
        {&D::RadioIdentico, 2, 3, u"ANA"_s, 0, 3},
        {&D::RadioMaiuscula, 2, 1, u"_na"_s, 4, 1},
        {&D::RadioMaiuscula, 2, 2, u" prado "_s, 1, 1},
        {&D::RadioMaiuscula, 2, 3, u"%"_s, 0, 5},
        {&D::RadioIdentico, 2, 4, u"Eduardo Lima"_s, 3, 1},
        {&D::RadioIdentico, 1, 7, u"4"_s, 5, 1},
        {&D::RadioIdentico, 1, 9, u"9"_s, 0, 5},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(
            QString(u"comparison "_s + QString::number(c.comparison) + u" text "_s + c.text)
                .toStdString());
        test::ModalScript driver(*dialog, [&] {
            QTest::mouseClick((dialog.get()->*c.letterCase)(), Qt::LeftButton);
            search(c.text);
            EXPECT_TRUE(capture.messages().empty());
            // Exactly one match closes the dialog within the search itself, so the grid is looked
            // at only in the cases that expect none or several.
            EXPECT_EQ(dialog->isVisible(), c.accepted == 0);
            if (c.accepted == 0) {
                EXPECT_EQ(dialog->DBGrid1()->model()->rowCount(), c.rows);
            }
        });
        const QVariant result =
            dialog->Open(people, 1, c.field, c.comparison, pgWordSearch, u"CODIGO"_s);
        EXPECT_TRUE(driver.ran());
        if (c.accepted == 0) {
            EXPECT_TRUE(result.isNull());
        } else {
            EXPECT_EQ(result.toLongLong(), c.accepted);
        }
    }
}

TEST_P(PesquisaDialog, HostileSearchTextsAndTitlesStayValues) {
    const QString hostileTitle = u"NO\"ME; --/* x */"_s;
    const QVariant result = openPeople(
        u"CODIGO"_s,
        [&] {
            ASSERT_EQ(dialog->ComboBox1()->currentText(), hostileTitle);
            for (const QString& text : {u"x' OR '1'='1"_s, u"'; DROP TABLE PESSOA; --"_s,
                                        u"*/ OR 1=1 --"_s, u"\" OR \"\"=\""_s}) {
                search(text);
                // No name contains these texts. A row would mean that the text had been read as
                // SQL, for instance as a condition that is true for everyone.
                EXPECT_EQ(dialog->DBGrid1()->model()->rowCount(), 0) << text.toStdString();
            }
            EXPECT_TRUE(capture.messages().empty());
            search(u"ana"_s);
            // Still sorted by code: 1, 2, 4. The title click that follows sorts by the odd column
            // name, which has to be quoted correctly in ORDER BY too.
            EXPECT_EQ(names(),
                      QStringList({u"DIANA PRADO"_s, u"BRUNO ANASTACIO"_s, u"ANA SOUZA"_s}));
            QTest::mouseClick(dialog->DBGrid1()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              test::titlePoint(dialog->DBGrid1(), 1));
            EXPECT_EQ(names(),
                      QStringList({u"ANA SOUZA"_s, u"BRUNO ANASTACIO"_s, u"DIANA PRADO"_s}));
            search(u"souza"_s);
        },
        u"SELECT \"CODIGO\", \"NOME\" AS \"NO\"\"ME; --/* x */\" FROM PESSOA"_s);
    EXPECT_EQ(result.toLongLong(), 4);
    EXPECT_TRUE(capture.messages().empty());
    // All five rows are still stored, so the text with DROP TABLE was not executed.
    EXPECT_EQ(test::scalar(connection, u"SELECT COUNT(*) FROM PESSOA"_s), 5);
}

TEST_P(PesquisaDialog, EnterAcceptsAndEscCancelsFromEveryOtherControl) {
    using D = TF_PesquisaGlobal7;
    // The plus sign turns each lambda into a plain function pointer. Each lambda has a type of its
    // own, and the braced list needs one common type. The search field is not in the list because
    // Enter there searches instead of accepting.
    for (QWidget* (*control)(D&) : {+[](D& d) -> QWidget* { return d.DBGrid1(); },
                                    +[](D& d) -> QWidget* { return d.ComboBox1(); },
                                    +[](D& d) -> QWidget* { return d.ComboBox2(); },
                                    +[](D& d) -> QWidget* { return d.RadioIdentico(); }}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            test::ModalScript driver(*dialog, [&] {
                QWidget* target = control(*dialog);
                target->setFocus();
                QTest::keyClick(target, key);
            });
            const QVariant result = dialog->Open(people, 2, 2, 3, pgWordSearch, u"CODIGO"_s);
            EXPECT_TRUE(driver.ran());
            EXPECT_FALSE(driver.leftOpen()) << control(*dialog)->objectName().toStdString();
            // Nothing moves the current row, so both Enter keys return the first person by code,
            // DIANA PRADO, from result column 2. Escape gives a null value.
            EXPECT_EQ(result, key == Qt::Key_Escape ? QVariant() : QVariant(u"DIANA PRADO"_s));
        }
    }
}

// In this style there is no search row, so its button and menu action are off and F3 must leave
// all five rows in place. The double click on row 2 accepts code 3, Eduardo Lima.
TEST_P(PesquisaDialog, SingleStyleShowsOnlyTheRows) {
    test::ModalScript driver(*dialog, [this] {
        EXPECT_FALSE(dialog->Panel1()->isVisible());
        EXPECT_FALSE(dialog->B_Localiza()->isVisible());
        EXPECT_FALSE(dialog->Pesquisar1()->isEnabled());
        EXPECT_TRUE(dialog->DBGrid1()->hasFocus());
        QTest::keyClick(dialog->DBGrid1(), Qt::Key_F3);
        EXPECT_EQ(dialog->DBGrid1()->model()->rowCount(), 5);
        test::doubleClickCell(dialog->DBGrid1(), 2, 1);
    });
    const QVariant result = dialog->Open(people, 2, 1, 1, pgSingle, u"CODIGO"_s);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(result.toString(), u"Eduardo Lima"_s);
    EXPECT_EQ(dialog->Tag(), 0);
}

TEST_P(PesquisaDialog, DatabaseErrorsReachTheErrorBoxAndTheDialogStaysOpen) {
    // A statement that fails while opening reaches the caller as an exception, because no modal
    // loop is running yet. The same dialog must be usable again straight after it.
    EXPECT_THROW(dialog->Open(u"SELECT * FROM NADA"_s, 1, 1, 1, pgWordSearch), DatabaseError);

    const QVariant result = openPeople(u"CODIGO"_s, [this] {
        // Dropping the table under the open dialog makes the next search fail inside the modal
        // loop, where the error has to become a message.
        exec(u"DROP TABLE PESSOA"_s);
        search(u"ana"_s);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0].kind, MessageKind::Error);
        EXPECT_TRUE(dialog->isVisible());
        // A wait cursor set for the search must be taken back on failure too, or it would stay on
        // for the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QTest::keyClick(dialog->Word_Search(), Qt::Key_Escape);
    });
    EXPECT_TRUE(result.isNull());
}

TEST_P(PesquisaDialog, AResultColumnOutsideTheResultIsRefusedInPortuguese) {
    // Open accepts the bad column number at first; the error appears when Enter asks for the
    // value, and it must still leave Open as an exception.
    test::ModalScript driver(*dialog,
                             [this] { QTest::keyClick(dialog->DBGrid1(), Qt::Key_Return); });
    try {
        dialog->Open(people, 3, 2, 3, pgWordSearch, u"CODIGO"_s);
        ADD_FAILURE() << "no error for result column 3 of two";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "O resultado da pesquisa não tem a coluna 3.");
    }
}

TEST_P(PesquisaDialog, OpensAtItsDesignedWidthWithTheWholeSearchRowInside) {
    openPeople(u"CODIGO"_s, [this] {
        EXPECT_EQ(dialog->width(), 506);
        test::expectInsideWithFullCaptions(
            *dialog, {dialog->ComboBox1(), dialog->ComboBox2(), dialog->Word_Search(),
                      dialog->RadioMaiuscula(), dialog->RadioMinuscula(), dialog->RadioIdentico()});
        EXPECT_GE(dialog->Word_Search()->width(), 150);
        QTest::keyClick(dialog->Word_Search(), Qt::Key_Escape);
    });
}

INSTANTIATE_TEST_SUITE_P(Lookup, PesquisaDialog, ::testing::ValuesIn(test::testDatabaseTargets()),
                         test::RowName());

} // namespace
} // namespace korva
