// The multi-select lookup dialog for report parameters.
#include "TF_PesquisaGlobal7Report.h"

#include "DataSetModel.h"
#include "LookupStatement.h"
#include "forms/SpeedButton.h"
#include "platform/core/Errors.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report = nullptr;
namespace {

constexpr int checkColumn = 0;
// The last grid position stays out of sight: setUpGrid hides it, and the loop in bindColumns that
// shows and hides columns stops before it.
constexpr int statusColumn = TF_PesquisaGlobal7Report::gridColumns - 1;
const QColor selectedRowColour(10, 36, 106);

/// A check box drawn in `state`: the glyph of a selection button.
QIcon checkGlyph(const QWidget* widget, QStyle::State state) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so without this the area around the box could show
    // stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    // initFrom fills in the rectangle and state of the whole widget, so the glyph's own values
    // have to be set after it.
    option.initFrom(widget);
    option.rect = QRect(1, 1, 14, 14);
    option.state = QStyle::State_Enabled | state;
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return QIcon(pixmap);
}

QFrame* panel(const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

} // namespace

// The caller fills parametrosPesquisa and calls Open, which prepares the statement and grid and
// runs the modal loop. FormShow then starts the first search, and collectAccepted reads the rows
// after acceptance. The check boxes and selection buttons take their panels as parents, so those
// panel members must be initialised before them, which depends on the declaration order in the
// class.
TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(Connection& connection, QWidget* parent)
    : LookupDialog(connection, u"cxGrid1"_s, parent)
    , m_panel1(panel(u"Panel1"_s, this))
    , m_pnlAtivo(panel(u"pnlAtivo"_s, this))
    , m_chkAtivos(new QCheckBox(u"Ativos"_s, m_pnlAtivo))
    , m_chkInativos(new QCheckBox(u"Inativos"_s, m_pnlAtivo))
    , m_pnlMultiplasSelecao(panel(u"pnlMultiplasSelecao"_s, this))
    , m_selecionarTodos(createSpeedButton({u"b_SelecionarTodos"_s,
                                           {},
                                           u"Selecionar Todos"_s,
                                           QSize(28, 27),
                                           checkGlyph(this, QStyle::State_On)},
                                          m_pnlMultiplasSelecao))
    , m_desmarcarTodos(createSpeedButton({u"b_DesmarcarTodos"_s,
                                          {},
                                          u"Desmarcar Todos"_s,
                                          QSize(28, 27),
                                          checkGlyph(this, QStyle::State_Off)},
                                         m_pnlMultiplasSelecao))
    , m_inverterSelecao(createSpeedButton({u"b_InverterSelecao"_s,
                                           {},
                                           u"Inverter Seleção"_s,
                                           QSize(28, 27),
                                           checkGlyph(this, QStyle::State_NoChange)},
                                          m_pnlMultiplasSelecao)) {
    setObjectName(u"F_PesquisaGlobal7Report"_s);
    resize(526, 380);
    m_chkAtivos->setObjectName(u"chkAtivos"_s);
    // Comes before toggled is connected below, so this change does not start a search while there
    // is no statement yet.
    m_chkAtivos->setChecked(true);
    m_chkInativos->setObjectName(u"chkInativos"_s);
    layOutSearchRow();
    layOutSelectionRow();
    setUpGrid();

    // A status box runs its search also when the dialog changes it (at every showing).
    connectGuarded(m_chkAtivos, &QCheckBox::toggled, this, [this] { statusBoxClicked(); });
    connectGuarded(m_chkInativos, &QCheckBox::toggled, this, [this] { statusBoxClicked(); });
    connectGuarded(m_selecionarTodos, &QToolButton::clicked, this, [this] { markRows(Mark::All); });
    connectGuarded(m_desmarcarTodos, &QToolButton::clicked, this, [this] { markRows(Mark::None); });
    connectGuarded(m_inverterSelecao, &QToolButton::clicked, this,
                   [this] { markRows(Mark::Invert); });
    connectGuarded(cxGrid1(), &QTableView::doubleClicked, this,
                   [this] { cxGrid1DBTableView1DblClick(); });
}

// The search fields sit above the status boxes, with the case buttons to the right. The status
// boxes have a panel of their own so that bindColumns can hide that row alone.
void TF_PesquisaGlobal7Report::layOutSearchRow() {
    m_panel1->setFixedHeight(57);
    QFrame* panel5 = panel(u"Panel5"_s, m_panel1);
    auto* search = new QHBoxLayout(panel5);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(6);
    search->addWidget(ComboBox1());
    search->addWidget(ComboBox2());
    search->addWidget(Word_Search(), 1);
    auto* status = new QHBoxLayout(m_pnlAtivo);
    status->setContentsMargins(0, 0, 0, 0);
    status->addWidget(m_chkAtivos);
    status->addWidget(m_chkInativos);
    status->addStretch();
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(panel5);
    left->addWidget(m_pnlAtivo);
    left->addStretch();
    QFrame* panel3 = panel(u"Panel3"_s, m_panel1);
    auto* cases = new QVBoxLayout(panel3);
    cases->setContentsMargins(0, 0, 0, 0);
    cases->setSpacing(0);
    for (QRadioButton* button : {RadioMaiuscula(), RadioMinuscula(), RadioIdentico()})
        cases->addWidget(button);
    auto* row = new QHBoxLayout(m_panel1);
    row->setContentsMargins(6, 3, 6, 3);
    row->addLayout(left, 1);
    row->addWidget(panel3);
    formLayout()->insertWidget(1, m_panel1);
}

void TF_PesquisaGlobal7Report::layOutSelectionRow() {
    // The three buttons share one panel so that prepare can show or hide them together, depending
    // on whether several rows may be chosen.
    m_pnlMultiplasSelecao->setFixedHeight(25);
    auto* buttons = new QHBoxLayout(m_pnlMultiplasSelecao);
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(0);
    for (QToolButton* button : {m_selecionarTodos, m_desmarcarTodos, m_inverterSelecao})
        buttons->addWidget(button);
    buttons->addStretch();
    formLayout()->addWidget(m_pnlMultiplasSelecao);
}

void TF_PesquisaGlobal7Report::setUpGrid() {
    // The columns are created first, because the check and status positions used below refer to
    // places among them.
    model().setUnboundColumns(gridColumns);
    model().setCheckColumn(checkColumn);
    cxGrid1()->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1()->verticalHeader()->hide();
    cxGrid1()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1()->horizontalHeader()->setSectionsClickable(false); // no sorting by title here
    cxGrid1()->setColumnHidden(statusColumn, true);
    // The selected row: white on dark blue, whether or not the grid has the focus.
    QPalette colours = cxGrid1()->palette();
    // Qt uses the Inactive group when the window loses activation, so setting Active alone would
    // let the row change colour then.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, selectedRowColour);
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1()->setPalette(colours);
}

// No value means that the dialog was cancelled or failed before acceptance; an empty list means
// that it was accepted with no row marked. Callers must keep the two apart.
std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
    std::optional<QStringList> accepted;
    try {
        prepare();
        if (exec() == QDialog::Accepted) {
            // The list is created inside the optional and filled in place, so the values read
            // before a failure in collectAccepted are still returned.
            collectAccepted(accepted.emplace());
            parametrosPesquisa = {};
        }
    } catch (const std::exception&) {
        // Open fails quietly: whatever was gathered, with the parameters at their defaults.
        parametrosPesquisa = {};
    }
    // Reached after acceptance, cancelling and failure alike. The accepted values are strings by
    // now and no longer need the open result.
    closeResult();
    return accepted;
}

void TF_PesquisaGlobal7Report::prepare() {
    TParametrosPesquisa& p = parametrosPesquisa;
    // Kept in a member because binding, marking, double clicks and collecting all have to agree on
    // one mode for the whole opening.
    m_multi = p.utilizaMultiplasSelecao;
    m_pnlMultiplasSelecao->setVisible(m_multi);
    cxGrid1()->setColumnHidden(checkColumn, !m_multi);
    // Applies only when the caller names no status column. The word may stand anywhere in the SQL,
    // so "INATIVO" or a table name containing it also sets the name.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(u"ATIVO"_s))
        p.nomeCampoAtivo = u"ATIVO"_s;
    // Each later search rebuilds its statement from this text, so it has to be stored before the
    // dialog is shown.
    m_sql = p.Sql;
    setStatement(reportStatement(m_sql));
    // The result must be open before bindColumns, which reads its fields.
    reopenResult();
    B_Localiza()->show();
    m_panel1->show();
    Pesquisar1()->setEnabled(true);
    bindColumns();
    // Comes after bindColumns has taken the status and SEL entries out, so DefaultField counts the
    // remaining entries from 1.
    selectEntry(ComboBox1(), p.DefaultField - 1);
    selectEntry(ComboBox2(), p.DefaultOperator - 1);
    setTag(1);
}

// Maps result fields to grid positions. With multiple selection field i goes to column i, so field
// 0 becomes the check column. Otherwise field i goes to column i + 1, and column 0 stays unbound
// and hidden.
void TF_PesquisaGlobal7Report::bindColumns() {
    // Upper case serves the comparison only. m_statusColumn takes the spelling of the result,
    // because it is quoted later and quoted names can be case-sensitive.
    const QString statusName = parametrosPesquisa.nomeCampoAtivo.toUpper();
    fillColumnList();
    model().setUnboundColumns(gridColumns);
    int statusField = -1;
    QString selName;
    for (int i = 0; i < cdsMain().fieldCount(); ++i) {
        const QString name = cdsMain().field(i).name();
        if (!statusName.isEmpty() && name.toUpper() == statusName)
            statusField = i;
        if (m_multi && name.toUpper() == u"SEL"_s)
            selName = name;
        // The limit follows from the mapping: if gridColumns were 10, multiple selection would
        // take fields 0 to 9, while single selection would take 0 to 8, placed at columns 1 to 9.
        if (m_multi ? i >= gridColumns : i + 1 >= gridColumns)
            throw Error(u"O resultado da pesquisa tem %1 colunas; a grade mostra no máximo %2."_s
                            .arg(cdsMain().fieldCount())
                            .arg(m_multi ? gridColumns : gridColumns - 1));
        model().bindColumn(m_multi ? i : i + 1, i);
    }
    // The status row shows whenever there is a status name, also when no column of the result
    // carries it (the word in a table name): the status boxes then refuse to filter, with a
    // message, when the user changes them. Without a status column no row reads as inactive.
    m_statusColumn = statusField >= 0 ? cdsMain().field(statusField).name() : QString();
    m_pnlAtivo->setVisible(!statusName.isEmpty());
    model().setStatusField(statusField);
    // The status is filtered by its two boxes, so it is not offered as a search column too.
    if (statusField >= 0)
        ComboBox1()->removeItem(ComboBox1()->findText(m_statusColumn, Qt::MatchExactly));

    // Every opening decides each position afresh: filled positions show, the rest hide.
    const int filled = ComboBox1()->count();
    for (int column = 1; column < statusColumn; ++column)
        cxGrid1()->setColumnHidden(column, column >= (m_multi ? filled : filled + 1));
    QHeaderView* titles = cxGrid1()->horizontalHeader();
    // Up to three columns share the full width; more take the width of their contents and can be
    // resized by the user.
    if (filled > 3) {
        titles->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1()->resizeColumnsToContents();
    } else {
        titles->setSectionResizeMode(QHeaderView::Stretch);
    }
    // The calls above set the mode of every section, so the check column gets its fixed mode and
    // width after them.
    titles->setSectionResizeMode(checkColumn, QHeaderView::Fixed);
    titles->resizeSection(checkColumn, 41);
    // Must stay behind the count above, where SEL stands for the check column; removed earlier, it
    // would hide one data column too many.
    if (!selName.isEmpty())
        ComboBox1()->removeItem(ComboBox1()->findText(selName, Qt::MatchExactly));
}

void TF_PesquisaGlobal7Report::collectAccepted(QStringList& values) {
    if (!m_multi) {
        // Single selection reads the current row, with ResultField as an index from 0. With
        // multiple selection one is added to step over the field in the check column: ResultField
        // 0 reads field 0 here and field 1 below.
        values << resultColumn(ResultField).asString();
        return;
    }
    // A lone row is returned whether or not it is marked, so a search that accepts its single
    // match needs no mark.
    if (cdsMain().recordCount() == 1) {
        cdsMain().first();
        values << resultColumn(ResultField + 1).asString();
        return;
    }
    const int sel = model().columnField(checkColumn);
    // Record numbers run from 1. With no rows the loop does not run and the list stays empty.
    for (qsizetype row = 1; row <= cdsMain().recordCount(); ++row) {
        cdsMain().setRecNo(row);
        // Only the value 1 counts as marked. Had the check column no field, sel would be -1 and
        // resultColumn would throw.
        if (resultColumn(sel).asInteger() == 1)
            values << resultColumn(ResultField + 1).asString();
    }
}

Field& TF_PesquisaGlobal7Report::resultColumn(int index) {
    // Also catches the -1 that columnField gives for an unbound column. The number in the message
    // is the index from 0.
    if (index < 0 || index >= cdsMain().fieldCount())
        throw Error(u"O resultado da pesquisa não tem a coluna %1."_s.arg(index));
    return cdsMain().field(index);
}

void TF_PesquisaGlobal7Report::done(int result) {
    // After acceptance the parameters stay until Open has collected the values and resets them
    // itself. Any other outcome resets them here, so the next opening does not inherit them.
    if (result != QDialog::Accepted)
        parametrosPesquisa = {};
    LookupDialog::done(result);
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    // The first search may accept at once, which must wait until the modal loop runs.
    QMetaObject::invokeMethod(
        this, [this] { guarded(this, [this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TF_PesquisaGlobal7Report::FormShow() {
    // Lets statusBoxClicked tell these changes from the user's, so a result without a status
    // column raises no error while the boxes are being reset.
    m_showing = true;
    const auto shown = qScopeGuard([this] { m_showing = false; });
    m_vAtualizandoCheck = false;
    // Ativos is switched on before Inativos goes off. If the last opening ended with Inativos
    // alone, the opposite order would pass through a state with both off, and the search would
    // stop to ask for a status.
    m_chkAtivos->setChecked(true);
    m_chkInativos->setChecked(false);
    Word_Search()->setFocus(Qt::OtherFocusReason);
    Word_Search()->selectAll();
    // Runs even if neither box changed and so no search was started above. m_vAtualizandoCheck is
    // false again by now, so this search may accept a single match.
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::B_LocalizaClick() {
    // Asks whether the row is shown within the dialog, leaving aside whether the dialog itself is
    // on screen.
    const bool status = m_pnlAtivo->isVisibleTo(this);
    const bool active = m_chkAtivos->isChecked();
    const bool inactive = m_chkInativos->isChecked();
    // With both boxes off the search is refused and the rows already shown stay.
    if (status && !active && !inactive) {
        showInformation(this, u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s);
        return;
    }
    QStringList statusLine;
    if (status) {
        // After the ORDER BY marker, a comment, this line continues the WHERE condition. A
        // result without the status column is searched unfiltered.
        const QString column = quoteIdentifier(m_statusColumn);
        // With Ativos alone the line reads AND "ATIVO" = 1; with both boxes on, no status
        // restriction is added.
        if (!m_statusColumn.isEmpty() && active && !inactive)
            statusLine << u" AND "_s + column + u" = 1 "_s;
        else if (!m_statusColumn.isEmpty() && inactive && !active)
            statusLine << u" AND "_s + column + u" = 0 "_s;
        else
            statusLine << QString();
    }
    // Starts again from the caller's SQL instead of the current statement, so the status line of
    // the previous search is not carried along.
    setSearchStatement(reportStatement(m_sql), statusLine);
    reopenResult();
    // Skipped for searches started by a status box, since accepting would close the dialog while
    // the user is still adjusting the filter.
    if (!m_vAtualizandoCheck)
        acceptSingleMatch();
}

void TF_PesquisaGlobal7Report::statusBoxClicked() {
    if (m_statusColumn.isEmpty() && !m_showing) {
        throw Error(u"O resultado da pesquisa não tem a coluna de situação %1: não é "
                    "possível filtrar por \"Ativos\" ou \"Inativos\"."_s.arg(
                        parametrosPesquisa.nomeCampoAtivo.toUpper()));
    }
    // A change of the status filter never closes the dialog by itself.
    m_vAtualizandoCheck = true;
    // Clears the flag even when the search throws; otherwise later searches would no longer accept
    // a single match.
    const auto finished = qScopeGuard([this] { m_vAtualizandoCheck = false; });
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick() {
    // A double click on a grid without rows has nothing to accept, so the dialog stays open.
    if (cdsMain().isEmpty())
        return;
    if (m_multi) {
        // collectAccepted looks for marks when there are several rows, so the clicked row is
        // marked before OK. Rows marked earlier stay marked and are returned with it.
        resultColumn(model().columnField(checkColumn)).setValue(1);
        model().valuesChanged();
    }
    B_OK()->click();
}

// Changes the field bound to the check column in every row of the current result. Unlike a double
// click, it does nothing when that column has no field.
void TF_PesquisaGlobal7Report::markRows(Mark mark) {
    const int sel = model().columnField(checkColumn);
    if (cdsMain().isEmpty() || sel < 0)
        return;
    // The loop moves the dataset's current record, so the user's place is remembered here and
    // restored at the end.
    const qsizetype current = cdsMain().recNo();
    for (qsizetype row = 1; row <= cdsMain().recordCount(); ++row) {
        cdsMain().setRecNo(row);
        Field& field = cdsMain().field(sel);
        switch (mark) {
        case Mark::All:
            field.setValue(1);
            break;
        case Mark::None:
            field.setValue(0);
            break;
        case Mark::Invert:
            // Only a stored 0 turns into 1; a 1, any other number or a null becomes 0.
            field.setValue(!field.isNull() && field.asInteger() == 0 ? 1 : 0);
            break;
        }
    }
    // Record numbers start at 1 and grid rows at 0, so record 5 is selected as row 4.
    selectRow(int(current) - 1);
    // The model is told once, after all rows are written, instead of once for each row.
    model().valuesChanged();
}

} // namespace korva
