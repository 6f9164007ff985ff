/*
 * Drives the report lookup dialog with key presses and mouse clicks on each database target, and
 * checks both what the user sees and what Open returns. The fixture creates a small product table
 * and one dialog per test. Its open helper fills the dialog's parameters, starts a ModalScript
 * that acts inside the modal loop, and hands back the chosen values, or nullopt after a cancel.
 * Messages are read from the capture, which a test expects to stay empty unless it provokes one.
 * In multiple mode a statement begins with the SEL column, so ticks are read from column 0 and
 * codes from column 1.
 */
#include "lookup/TF_PesquisaGlobal7Report.h"

#include "LookupTestSupport.h"
#include "MessageCapture.h"
#include "ModalScript.h"
#include "RowName.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// SEL is the tick column and starts at 0, so rows arrive unticked. The second statement adds ATIVO
// as column 3, which switches on the status filter.
const QString ticked = u"SELECT 0 AS \"SEL\", \"CODIGO\", \"DESCRICAO\" FROM PRODUTO"_s;
const QString withStatus =
    u"SELECT 0 AS \"SEL\", \"CODIGO\", \"DESCRICAO\", \"ATIVO\" FROM PRODUTO"_s;

/// Six cuts, two of them inactive.
class ReportDialog : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the code
        // below would go on to use a database that is not there.
        if (IsSkipped())
            return;
        // The column types come from the database target, so the same table can be created on each
        // of them.
        exec(u"CREATE TABLE PRODUTO (\"CODIGO\" %1, \"DESCRICAO\" %2, \"ATIVO\" %3)"_s.arg(
            database->decimalType(5, 0), database->textType(30), database->decimalType(1, 0)));
        exec(u"INSERT INTO PRODUTO VALUES (1, 'ALCATRA', 1), (2, 'PICANHA', 0), "
             "(3, 'FRALDA', 1), (4, 'MAMINHA', 0), (5, 'COSTELA', 1), (6, 'CUPIM', 1)"_s);
        dialog = std::make_unique<TF_PesquisaGlobal7Report>(connection);
    }

    /// Opens `sql` (ordered by code) with the given mode, running `script` once shown.
    std::optional<QStringList> open(const QString& sql, bool multi, std::function<void()> script,
                                    bool expectShown = true) {
        // The fixed order lets the tests name rows by position: without further filtering, row 0
        // is code 1 and row 5 is code 6.
        dialog->parametrosPesquisa.Sql = sql + u" ORDER BY \"CODIGO\""_s;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = multi;
        // Must exist before Open is called, because Open does not return until the dialog closes
        // and the script has to run in the meantime.
        test::ModalScript driver(*dialog, std::move(script));
        std::optional<QStringList> result = dialog->Open();
        // With expectShown false, Open has to finish without the dialog appearing, so the script
        // must not have run.
        EXPECT_EQ(driver.ran(), expectShown);
        EXPECT_FALSE(driver.leftOpen());
        return result;
    }

    QStringList codes() const { return test::columnTexts(dialog->cxGrid1(), 1); }
    // Ticks are held as a check state, not as display text, so they are read by role and turned
    // into 1 and 0 for easy comparison.
    QStringList ticks() const {
        QStringList states;
        const QAbstractItemModel* model = dialog->cxGrid1()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            states << (model->index(row, 0).data(Qt::CheckStateRole) == Qt::Checked ? u"1"_s
                                                                                    : u"0"_s);
        return states;
    }
    void key(Qt::Key k) { QTest::keyClick(dialog->cxGrid1(), k); }
    void search(const QString& text) {
        // Selecting the old text makes the typed text replace it, so a script can search several
        // times in a row.
        dialog->Word_Search()->selectAll();
        QTest::keyClicks(dialog->Word_Search(), text);
        QTest::keyClick(dialog->Word_Search(), Qt::Key_Return);
    }

    std::unique_ptr<TF_PesquisaGlobal7Report> dialog;
    test::MessageCapture capture;
};

struct StatusCase {
    const char* name;
    QString sql;
    QString nomeCampoAtivo;
    bool shown;
    int rows;
};

// What decides is the word ATIVO in the statement, not a column of that name. In the last case it
// occurs only in a literal: the status row shows, yet all six rows come back because there is no
// column to filter on. With the column present, only the four active rows are listed at first.
TEST_P(ReportDialog, StatusRowFollowsTheWordAtivoInTheStatement) {
    const StatusCase cases[] = {
        {"column_found_by_the_word", withStatus, {}, true, 4},
        {"caller_name_in_any_case", withStatus, u"ativo"_s, true, 4},
        {"no_word", ticked, {}, false, 6},
        {"word_only_in_the_text", ticked + u" WHERE 'ATIVO' <> ''"_s, {}, true, 6},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again on each pass, because Open clears the parameters when it ends, as the cancel
        // test further down checks.
        dialog->parametrosPesquisa.nomeCampoAtivo = c.nomeCampoAtivo;
        open(c.sql, true, [&] {
            EXPECT_EQ(dialog->pnlAtivo()->isVisible(), c.shown);
            EXPECT_EQ(codes().size(), c.rows);
            QTest::keyClick(dialog->cxGrid1(), Qt::Key_Escape);
        });
        EXPECT_TRUE(capture.messages().empty());
    }
}

TEST_P(ReportDialog, StatusBoxesWithoutTheStatusColumnSayWhyTheyCannotFilter) {
    // The word is in a table name only: the row shows, the rows come unfiltered and black,
    // and only a click on a status box tells the user that there is nothing to filter on.
    exec(u"CREATE TABLE PRODUTO_ATIVO (\"CODIGO\" %1, \"DESCRICAO\" %2)"_s.arg(
        database->decimalType(5, 0), database->textType(30)));
    exec(u"INSERT INTO PRODUTO_ATIVO SELECT \"CODIGO\", \"DESCRICAO\" FROM PRODUTO"_s);
    open(u"SELECT 0 AS \"SEL\", \"CODIGO\", \"DESCRICAO\" FROM PRODUTO_ATIVO"_s, true, [this] {
        EXPECT_TRUE(dialog->pnlAtivo()->isVisible());
        EXPECT_EQ(codes().size(), 6);
        EXPECT_TRUE(capture.messages().empty()) << "nothing is said before the boxes are used";
        const QAbstractItemModel* model = dialog->cxGrid1()->model();
        // Row 1 is PICANHA, inactive in PRODUTO. It would be red if its status were known, but the
        // copied table has no status column.
        EXPECT_NE(model->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

        QTest::mouseClick(dialog->chkInativos(), Qt::LeftButton);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(capture.messages()[0].text,
                  u"O resultado da pesquisa não tem a coluna de situação ATIVO: não é possível "
                  "filtrar por \"Ativos\" ou \"Inativos\"."_s);
        EXPECT_EQ(codes().size(), 6);
        EXPECT_TRUE(dialog->isVisible());

        // The search must still work after the error. Only PICANHA contains the text, so the
        // single match accepts and closes the dialog, which the open helper requires.
        search(u"pic"_s);
    });
}

TEST_P(ReportDialog, OpensAtItsDesignedWidthWithTheWholeSearchRowInside) {
    open(withStatus, true, [this] {
        EXPECT_EQ(dialog->width(), 526);
        test::expectInsideWithFullCaptions(
            *dialog, {dialog->ComboBox1(), dialog->ComboBox2(), dialog->Word_Search(),
                      dialog->chkAtivos(), dialog->chkInativos(), dialog->RadioMaiuscula(),
                      dialog->RadioMinuscula(), dialog->RadioIdentico()});
        EXPECT_GE(dialog->Word_Search()->width(), 150);
        key(Qt::Key_Escape);
    });
}

TEST_P(ReportDialog, StatusBoxesFilterAndInactiveRowsAreRed) {
    open(withStatus, true, [this] {
        // Four columns less SEL and ATIVO leave CODIGO and DESCRICAO.
        EXPECT_EQ(dialog->ComboBox1()->count(), 2) << "SEL and ATIVO are not searchable";
        EXPECT_EQ(dialog->ComboBox1()->currentText(), u"DESCRICAO"_s);
        EXPECT_EQ(dialog->ComboBox2()->currentText(), u"Contendo"_s);
        EXPECT_TRUE(dialog->Word_Search()->hasFocus());
        EXPECT_TRUE(dialog->cxGrid1()->isColumnHidden(3)) << "the status column";
        EXPECT_FALSE(dialog->cxGrid1()->isColumnHidden(2));
        EXPECT_EQ(codes(), QStringList({u"1"_s, u"3"_s, u"5"_s, u"6"_s}));

        // Only the active box was ticked, so this click leaves neither. The dialog answers with a
        // hint and keeps the rows it had instead of showing an empty grid.
        QTest::mouseClick(dialog->chkAtivos(), Qt::LeftButton);
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0].kind, MessageKind::Information);
        EXPECT_EQ(capture.messages()[0].text,
                  u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s);
        EXPECT_EQ(codes(), QStringList({u"1"_s, u"3"_s, u"5"_s, u"6"_s}));

        // The active box stayed clear after the hint, so this click selects the inactive rows
        // alone, codes 2 and 4, and not all six.
        QTest::mouseClick(dialog->chkInativos(), Qt::LeftButton);
        EXPECT_EQ(codes(), QStringList({u"2"_s, u"4"_s}));
        const QAbstractItemModel* model = dialog->cxGrid1()->model();
        EXPECT_EQ(model->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // Samples the painted background close to the right edge of two cells. Row 0 is the
        // current row and shows the selection colour; row 1 is red in its text only, so its
        // background must stay white.
        const QImage shot = dialog->cxGrid1()->viewport()->grab().toImage();
        const QRect selected = dialog->cxGrid1()->visualRect(model->index(0, 2));
        const QRect other = dialog->cxGrid1()->visualRect(model->index(1, 2));
        EXPECT_EQ(shot.pixelColor(selected.right() - 2, selected.center().y()),
                  QColor(10, 36, 106));
        EXPECT_EQ(shot.pixelColor(other.right() - 2, other.center().y()), QColor(Qt::white));

        QTest::mouseClick(dialog->chkAtivos(), Qt::LeftButton);
        EXPECT_EQ(codes().size(), 6);
        // Uses the model pointer taken before the click, so a status change has to refill the same
        // model and not replace it. Row 0 is now code 1, an active row.
        EXPECT_EQ(model->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QTest::keyClick(dialog->cxGrid1(), Qt::Key_Escape);
    });
}

// The script ticks row 2 first and row 0 second. The codes must come back as 1, 3, in the order of
// the rows and not of the ticking.
TEST_P(ReportDialog, TickedRowsComeBackInResultOrder) {
    const auto result = open(ticked, true, [this] {
        dialog->cxGrid1()->setFocus();
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Space);
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        key(Qt::Key_Space);
        EXPECT_EQ(ticks(), QStringList({u"1"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s}));
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QStringList({u"1"_s, u"3"_s}));
}

TEST_P(ReportDialog, DoubleClickTicksTheRowAndAccepts) {
    const auto result = open(ticked, true, [this] {
        dialog->cxGrid1()->setFocus();
        // Four steps down from row 0 reach row 4, code 5. The double click then adds row 1, code
        // 2, to the tick already set, so both are returned.
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Space);
        test::doubleClickCell(dialog->cxGrid1(), 1, 2);
    });
    EXPECT_EQ(result, QStringList({u"2"_s, u"5"_s}));
}

TEST_P(ReportDialog, SelectionButtonsKeepTheCurrentRow) {
    const auto result = open(ticked + u" WHERE \"CODIGO\" <= 3"_s, true, [this] {
        EXPECT_TRUE(dialog->pnlMultiplasSelecao()->isVisible());
        dialog->cxGrid1()->setFocus();
        key(Qt::Key_Space);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Space);
        // Rows 0 and 2 are ticked and the current row is 1. Inverting must give 0, 1, 0 and leave
        // the current row where it is, as must the two buttons after it.
        key(Qt::Key_Up);
        QTest::mouseClick(dialog->b_InverterSelecao(), Qt::LeftButton);
        EXPECT_EQ(ticks(), QStringList({u"0"_s, u"1"_s, u"0"_s}));
        EXPECT_EQ(dialog->cxGrid1()->currentIndex().row(), 1);
        QTest::mouseClick(dialog->b_SelecionarTodos(), Qt::LeftButton);
        EXPECT_EQ(ticks(), QStringList({u"1"_s, u"1"_s, u"1"_s}));
        QTest::mouseClick(dialog->b_DesmarcarTodos(), Qt::LeftButton);
        EXPECT_EQ(ticks(), QStringList({u"0"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(dialog->cxGrid1()->currentIndex().row(), 1);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, std::nullopt);
}

// Of codes 1 to 3 only 2 is inactive. The first click shows both states and the second removes the
// active ones, leaving one row. Unlike a search, a status change must not accept that row by
// itself; Enter then returns the current row although nothing is ticked.
TEST_P(ReportDialog, ASingleRowLeftByTheStatusBoxesComesBackUnticked) {
    const auto result = open(withStatus + u" WHERE \"CODIGO\" <= 3"_s, true, [this] {
        QTest::mouseClick(dialog->chkInativos(), Qt::LeftButton);
        QTest::mouseClick(dialog->chkAtivos(), Qt::LeftButton);
        // A failed ASSERT leaves only the script. ModalScript then rejects the dialog, so Open
        // still returns and the test can finish.
        ASSERT_EQ(codes(), QStringList({u"2"_s})) << "a status change never accepts";
        EXPECT_EQ(ticks(), QStringList({u"0"_s}));
        QTest::keyClick(dialog->cxGrid1(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QStringList({u"2"_s}));
}

TEST_P(ReportDialog, SearchAcceptsASingleMatch) {
    const auto result = open(ticked, true, [this] {
        // Every name but CUPIM contains an A, hence five rows with the first one current. The next
        // search leaves CUPIM alone and so accepts code 6.
        search(u"a"_s);
        EXPECT_EQ(codes().size(), 5);
        EXPECT_EQ(dialog->cxGrid1()->currentIndex().row(), 0);
        search(u"cup"_s);
    });
    EXPECT_EQ(result, QStringList({u"6"_s}));
}

TEST_P(ReportDialog, FirstSearchAcceptsASingleRowAtOnce) {
    const QString one = u"SELECT \"CODIGO\", \"DESCRICAO\" FROM PRODUTO WHERE \"CODIGO\" = 3"_s;
    // The script is empty and must not be run: calling an empty std::function throws. With a
    // single row in the result, Open returns before the dialog shows.
    EXPECT_EQ(open(u"SELECT 0 AS \"SEL\", X.* FROM ("_s + one + u") X"_s, true, {}, false),
              QStringList({u"3"_s}));
    // The column position counts from zero and this statement has no SEL, so position 1 is
    // DESCRICAO and the result is a name, not a code.
    dialog->ResultField = 1;
    EXPECT_EQ(open(one, false, {}, false), QStringList({u"FRALDA"_s}));
}

// Starts from values that differ from the defaults, so a parameter that was left over would be
// noticed. Open must restore them all on cancel, since the caller keeps one dialog and sets only
// what it needs the next time.
TEST_P(ReportDialog, CancelResetsTheParametersForTheNextOpen) {
    dialog->parametrosPesquisa.DefaultField = 1;
    dialog->parametrosPesquisa.DefaultOperator = 4;
    dialog->parametrosPesquisa.nomeCampoAtivo = u"ATIVO"_s;
    EXPECT_EQ(open(withStatus, true, [this] { key(Qt::Key_Escape); }), std::nullopt);
    const TParametrosPesquisa& p = dialog->parametrosPesquisa;
    EXPECT_EQ(p.Sql, QString());
    EXPECT_EQ(p.ResultField, 1);
    EXPECT_EQ(p.DefaultField, 2);
    EXPECT_EQ(p.DefaultOperator, 3);
    EXPECT_EQ(p.nomeCampoAtivo, QString());
    EXPECT_EQ(p.Style, pgWordSearch);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);

    // Only the statement is set here, so everything the script checks, single mode, the search
    // column and the comparison, comes from the restored defaults.
    dialog->parametrosPesquisa.Sql = u"SELECT \"CODIGO\", \"DESCRICAO\" FROM PRODUTO"_s;
    test::ModalScript driver(*dialog, [this] {
        EXPECT_FALSE(dialog->pnlMultiplasSelecao()->isVisible());
        EXPECT_TRUE(dialog->cxGrid1()->isColumnHidden(0));
        EXPECT_EQ(dialog->ComboBox1()->currentText(), u"DESCRICAO"_s);
        EXPECT_EQ(dialog->ComboBox2()->currentText(), u"Contendo"_s);
        EXPECT_EQ(test::columnTexts(dialog->cxGrid1(), 1).size(), 6);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    const auto result = dialog->Open();
    EXPECT_TRUE(driver.ran());
    // The statement has no ORDER BY, so which row comes second is not fixed and only the number of
    // results is checked.
    EXPECT_EQ(result->size(), 1) << "single mode returns the current row";
}

// The limit is ten columns besides the tick column: 11 open in multiple mode and 10 in single
// mode, and one more makes Open return nullopt with no message.
TEST_P(ReportDialog, TooManyColumnsMakeOpenFailQuietly) {
    struct Case {
        bool multi;
        int columns;
        bool opens;
    };
    for (const Case c : {Case{true, 12, false}, Case{false, 11, false}, Case{true, 11, true},
                         Case{false, 10, true}}) {
        SCOPED_TRACE(std::to_string(c.columns));
        QString sql = u"SELECT 0 AS \"SEL\", \"CODIGO\""_s;
        // Starts at 2 because SEL and CODIGO are already in the text. For 12 columns it adds D2 to
        // D11, ten more.
        for (int i = 2; i < c.columns; ++i)
            sql += u", \"DESCRICAO\" AS \"D%1\""_s.arg(i);
        // Differs from the default of 3, to prove that the parameters are reset even when the
        // dialog never shows.
        dialog->parametrosPesquisa.DefaultOperator = 5;
        const auto result = open(
            sql + u" FROM PRODUTO"_s, c.multi, [this] { key(Qt::Key_Escape); }, c.opens);
        EXPECT_EQ(result, std::nullopt);
        EXPECT_EQ(dialog->parametrosPesquisa.DefaultOperator, 3);
        EXPECT_TRUE(capture.messages().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Lookup, ReportDialog, ::testing::ValuesIn(test::testDatabaseTargets()),
                         test::RowName());

} // namespace
} // namespace korva
