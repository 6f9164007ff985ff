// The lookup dialog: one row of any SELECT statement.
#include "TF_PesquisaGlobal7.h"

#include "DataSetModel.h"
#include "LookupStatement.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;
namespace {

// The spelling of the name depends on the database and the query, so the case is ignored.
bool isRowId(const QString& name) {
    return name.toUpper() == u"ROWID"_s;
}

} // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(Connection& connection, QWidget* parent)
    : LookupDialog(connection, u"DBGrid1"_s, parent)
    , m_panel1(new QFrame(this)) {
    setObjectName(u"F_PesquisaGlobal7"_s);
    resize(506, 360);
    layOutSearchRow();
    DBGrid1()->horizontalHeader()->setSectionsClickable(true);
    connectGuarded(DBGrid1()->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
    // Goes through the button instead of accepting directly, so a double click has the same effect
    // as pressing OK, and none while the button is disabled.
    connectGuarded(DBGrid1(), &QTableView::doubleClicked, this, [this] { B_OK()->click(); });
}

void TF_PesquisaGlobal7::layOutSearchRow() {
    m_panel1->setObjectName(u"Panel1"_s);
    m_panel1->setFixedHeight(54);
    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    for (QRadioButton* button : {RadioMaiuscula(), RadioMinuscula(), RadioIdentico()})
        cases->addWidget(button);
    auto* row = new QHBoxLayout(m_panel1);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(6);
    row->addWidget(ComboBox1());
    row->addWidget(ComboBox2());
    row->addWidget(Word_Search(), 1);
    row->addLayout(cases);
    row->addStretch();
    formLayout()->insertWidget(1, m_panel1);
}

QVariant TF_PesquisaGlobal7::Open(const QString& sql, int resultField, int defaultField,
                                  int defaultOperator, pgStyle style, const QString& orderField) {
    setStatement(pesquisaStatement(sql, orderField, connection().dialect()));
    // Covers cancelling, accepting and every throw from here on. The return value is built before
    // the guard runs, so the field is read while the result is still open.
    const auto closeAtEnd = qScopeGuard([this] { closeResult(); });
    reopen();
    const bool search = style == pgWordSearch;
    B_Localiza()->setVisible(search);
    m_panel1->setVisible(search);
    Pesquisar1()->setEnabled(search);
    if (search) {
        fillColumnList();
        // The initial column counts ROWID; the entry leaves the list after the choice.
        selectEntry(ComboBox1(), defaultField - 1);
        // With ROWID, CODIGO and NOME, a defaultField of 2 selects CODIGO at index 1; removing
        // ROWID then moves CODIGO to index 0.
        for (int i = 0; i < ComboBox1()->count(); ++i) {
            if (isRowId(ComboBox1()->itemText(i))) {
                ComboBox1()->removeItem(i);
                break;
            }
        }
        // The removal may have shifted or replaced the current entry, so the selection is made
        // again from its present index.
        selectEntry(ComboBox1(), ComboBox1()->currentIndex());
        selectEntry(ComboBox2(), defaultOperator - 1);
    }
    // showEvent reads the tag to place the focus, so it has to be set before exec() shows the
    // dialog.
    setTag(search ? 1 : 0);

    if (exec() != QDialog::Accepted)
        return {};
    // resultField counts from 1 and the fields from 0. The check comes only after the user
    // accepts, so a wrong number goes unnoticed while the dialog is open or when it is cancelled.
    if (resultField < 1 || resultField > cdsMain().fieldCount())
        throw Error(u"O resultado da pesquisa não tem a coluna %1."_s.arg(resultField));
    return cdsMain().field(resultField - 1).value();
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    // FormShow
    if (Tag() == 1) {
        Word_Search()->setFocus(Qt::OtherFocusReason);
        // The text of the previous opening is still there; selecting it lets the user type over
        // it.
        Word_Search()->selectAll();
    } else {
        DBGrid1()->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesquisaGlobal7::B_LocalizaClick() {
    // Passes on the current statement, not a fresh one, so the ORDER BY line from a title click
    // goes into the new search. The single-match test has to follow reopen(), since it judges the
    // new result.
    setSearchStatement(statement());
    reopen();
    acceptSingleMatch();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column) {
    // A negative field means that the grid column shows no field, so there is nothing to sort by.
    const int field = model().columnField(column);
    if (field < 0)
        return;
    QStringList lines = statement();
    // Replaces the earlier sort instead of adding to it. The line names no direction, so a second
    // click on the same title sorts ascending again.
    replaceOrderBy(lines, cdsMain().field(field).name());
    setStatement(lines);
    reopen();
}

// Opening, searching and sorting all come through here, so the ROWID column is hidden again for
// each new result.
void TF_PesquisaGlobal7::reopen() {
    reopenResult();
    cdsMainAfterOpen();
}

void TF_PesquisaGlobal7::cdsMainAfterOpen() {
    for (int column = 0; column < model().columnCount(); ++column) {
        const int field = model().columnField(column);
        // Sets the flag for every column, not just for ROWID: the dialog outlives one opening, and
        // a position hidden for one query may hold an ordinary column in the next.
        DBGrid1()->setColumnHidden(column, field >= 0 && isRowId(cdsMain().field(field).name()));
    }
    DBGrid1()->resizeColumnsToContents();
    selectRow(0);
}

} // namespace korva
