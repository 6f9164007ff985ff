// What the two lookup dialogs share.
#include "LookupDialog.h"

#include "ControlMenu.h"
#include "DataSetModel.h"
#include "LookupStatement.h"
#include "forms/SpeedButton.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ModuleWindow.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// Builds the common window of the lookup dialogs and holds the steps of their searches. m_query
// feeds m_cdsMain, which m_model exposes to the grid. For a search, setSearchStatement closes the
// result and rewrites the SQL from the controls, reopenResult runs it, and acceptSingleMatch
// accepts the dialog, stops with SilentAbort or does nothing, depending on the row count.
// openResult and closeResult reset the model around the change, and selectRow keeps the grid's
// current row, the data set's cursor and the row indicator on the same row.
constexpr QSize buttonSize(65, 26);

QFrame* whitePanel(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, Qt::white);
    panel->setPalette(colours);
    panel->setAutoFillBackground(true);
    return panel;
}

QRadioButton* caseButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    QFont font(u"Tahoma"_s);
    font.setPointSize(7);
    font.setBold(true);
    button->setFont(font);
    QPalette colours = button->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    button->setPalette(colours);
    return button;
}

// Qt has separate keys for the main Enter (Key_Return) and the keypad's (Key_Enter), so both are
// listed.
const QList<QKeySequence> enterKeys{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};

} // namespace

LookupDialog::LookupDialog(Connection& connection, const QString& gridName, QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_query(connection)
    , m_model(new DataSetModel(m_cdsMain, this))
    , m_formLayout(new QVBoxLayout(this)) {
    setWindowTitle(u"Pesquisa "_s);
    // The forms' small type: the search row's fixed widths are measured for it.
    QFont small = font();
    small.setPointSize(8);
    // Has to precede buildGrid, which fixes the row height from the grid's font metrics.
    setFont(small);
    setUpModuleWindow(this);
    m_cdsMain.setQuery(&m_query);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    m_formLayout->setSpacing(0);
    // The build order matters: the tool bar is added to m_formLayout before the grid so that it
    // sits above it, and buildMenus runs last because it attaches the menus to the grid and the
    // search text.
    buildToolBar();
    buildSearchControls();
    buildGrid(gridName);
    buildMenus();
}

// The data set is a member and is destroyed before QWidget's destructor deletes the child widgets,
// so without this step the grid would outlive the rows it shows.
LookupDialog::~LookupDialog() {
    // The grid reads the result until it goes: detach it before the data set closes.
    m_grid->setModel(nullptr);
}

void LookupDialog::buildToolBar() {
    m_panelToolBar = whitePanel(u"Panel_ToolBar"_s, this);
    // The heights add up: 5 for the top strip, 30 for the button row and 2 for the bevel make 37.
    // The button row's 30 is a 26-pixel button with margins of 2 above and below.
    m_panelToolBar->setFixedHeight(37);
    QFrame* top = whitePanel(u"Panel_TopToolBar"_s, m_panelToolBar);
    top->setFixedHeight(5);
    m_toolBar = whitePanel(u"ToolBar2"_s, m_panelToolBar);
    m_toolBar->setFixedHeight(30);
    auto* bevel = new QFrame(m_panelToolBar);
    bevel->setObjectName(u"Bevel_Panel"_s);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(2);
    auto* strip = new QVBoxLayout(m_panelToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(top);
    strip->addWidget(m_toolBar);
    strip->addWidget(bevel);

    m_ok = createSpeedButton({u"B_OK"_s, u"&OK"_s, {}, buttonSize, {}}, m_toolBar);
    m_cancela = createSpeedButton({u"B_Cancela"_s, u"&Cancela"_s, {}, buttonSize, {}}, m_toolBar);
    auto* divider = new QFrame(m_toolBar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(8, 26);
    QFrame* onePixel = whitePanel(u"Panel_Separator_1"_s, m_toolBar);
    onePixel->setFixedSize(1, 26);
    m_localiza = createSpeedButton(
        {u"B_Localiza"_s, u"&Localizar"_s, u"Localiza um registro"_s, buttonSize, {}}, m_toolBar);
    // The search text starts empty; buildSearchControls connects the handler that enables the
    // button once there is text.
    m_localiza->setEnabled(false);
    m_tabela = createSpeedButton({u"B_Tabela"_s, u"&Tabela"_s, {}, buttonSize, {}}, m_toolBar);
    m_tabela->hide();
    auto* buttons = new QHBoxLayout(m_toolBar);
    buttons->setContentsMargins(4, 2, 0, 2);
    buttons->setSpacing(0);
    buttons->setAlignment(Qt::AlignLeft);
    for (QWidget* item : {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancela),
                          static_cast<QWidget*>(divider), static_cast<QWidget*>(onePixel),
                          static_cast<QWidget*>(m_localiza), static_cast<QWidget*>(m_tabela)})
        buttons->addWidget(item);
    m_formLayout->addWidget(m_panelToolBar);

    connectGuarded(m_ok, &QToolButton::clicked, this, [this] { accept(); });
    connectGuarded(m_cancela, &QToolButton::clicked, this, [this] { reject(); });
    connectGuarded(m_localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
}

void LookupDialog::buildSearchControls() {
    m_comboBox1 = new QComboBox(this);
    m_comboBox1->setObjectName(u"ComboBox1"_s);
    m_comboBox1->setFixedWidth(145);
    m_comboBox2 = new QComboBox(this);
    m_comboBox2->setObjectName(u"ComboBox2"_s);
    m_comboBox2->setFixedWidth(81);
    m_comboBox2->addItems(searchComparisons());
    m_wordSearch = new QLineEdit(this);
    m_wordSearch->setObjectName(u"Word_Search"_s);
    // The designed 196 pixels where the dialog has room for them; the search row gives way
    // to the dialog's designed width where the case buttons' captions need more room than
    // the form library's type did.
    m_wordSearch->setMinimumWidth(96);
    m_wordSearch->setMaximumWidth(196);
    m_wordSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_radioMaiuscula = caseButton(u"RadioMaiuscula"_s, u"&Maiúsculas"_s, this);
    m_radioMinuscula = caseButton(u"RadioMinuscula"_s, u"Mi&núsculas"_s, this);
    m_radioIdentico = caseButton(u"RadioIdentico"_s, u"&Idêntico"_s, this);
    m_radioMaiuscula->setChecked(true);
    // Word_SearchChange: searching by mouse needs a text.
    connect(m_wordSearch, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_localiza->setEnabled(!text.isEmpty()); });
}

void LookupDialog::buildGrid(const QString& name) {
    m_grid = new QTableView(this);
    m_grid->setObjectName(name);
    // setModel gives the view its selection model, so it must come before the currentRowChanged
    // connection below; setting another model later would replace the selection model and lose
    // that connection.
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(false);
    QFont titles = m_grid->horizontalHeader()->font();
    titles.setBold(true);
    m_grid->horizontalHeader()->setFont(titles);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_formLayout->addWidget(m_grid, 1);
    // The grid's current row is the result's current row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Grid rows count from 0 and record numbers from 1: row 4 is record 5.
                m_cdsMain.setRecNo(current.row() + 1);
                m_model->setIndicatorRow(current.row());
            });
}

void LookupDialog::buildMenus() {
    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(u"PopupMenu1"_s);
    m_pesquisar1 =
        addMenuItem(m_popupMenu1, u"Pesquisar1"_s, u"&Localizar"_s, {QKeySequence(Qt::Key_F3)});
    m_popupMenu1->addSeparator()->setObjectName(u"N1"_s);
    m_ok1 = addMenuItem(m_popupMenu1, u"OK1"_s, u"OK"_s, enterKeys);
    m_cancela1 =
        addMenuItem(m_popupMenu1, u"Cancela1"_s, u"Cancela"_s, {QKeySequence(Qt::Key_Escape)});
    m_popupMenu2 = new QMenu(this);
    m_popupMenu2->setObjectName(u"PopupMenu2"_s);
    m_localizar1 = addMenuItem(m_popupMenu2, u"Localizar1"_s, u"Localizar"_s, enterKeys);

    // A menu item runs its button's handler; as with the form library's buttons, a disabled
    // B_Localiza still searches from the keyboard (an empty text then lifts the filter).
    connectGuarded(m_pesquisar1, &QAction::triggered, this, [this] { B_LocalizaClick(); });
    // click() does nothing on a disabled button, so disabling B_OK or B_Cancela also stops its
    // menu item.
    connectGuarded(m_ok1, &QAction::triggered, this, [this] { m_ok->click(); });
    connectGuarded(m_cancela1, &QAction::triggered, this, [this] { m_cancela->click(); });
    connectGuarded(m_localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });

    attachContextMenu(this, m_popupMenu1);
    attachContextMenu(m_grid, m_popupMenu1);
    attachControlMenu(m_wordSearch, m_popupMenu2);
}

void LookupDialog::Localizar1Click() {
    // The focus goes to the grid whenever the dialog stays open, also after a search that
    // found several rows, so that the arrows and Enter work on the rows found.
    const auto focusGrid = qScopeGuard([this] {
        // This runs also when SilentAbort leaves the handler. After a single match accept() has
        // hidden the dialog, and the focus is left alone.
        if (isVisible())
            m_grid->setFocus(Qt::OtherFocusReason);
    });
    B_LocalizaClick();
}

LetterCase LookupDialog::letterCase() const {
    if (m_radioMinuscula->isChecked())
        return LetterCase::Lower;
    if (m_radioIdentico->isChecked())
        return LetterCase::Exact;
    return LetterCase::Upper;
}

void LookupDialog::setStatement(const QStringList& lines) {
    closeResult();
    m_query.setSql(lines);
}

void LookupDialog::setSearchStatement(QStringList lines, const QStringList& trailing) {
    // The kind was stored as an int by fillColumnList; with no entry selected currentData() is
    // invalid and toInt() gives 0.
    const auto kind = ColumnKind(m_comboBox1->currentData().toInt());
    const SearchCondition condition =
        searchCondition(m_connection.dialect(), m_comboBox1->currentText(), kind, letterCase(),
                        m_comboBox2->currentText(), m_wordSearch->text());
    replaceSearchCondition(lines, condition.line);
    lines << trailing;
    setStatement(lines);
    // Only condition.line goes into the SQL text; the value is bound separately, after the
    // statement it belongs to is set.
    m_query.paramByName(searchValueParam()).setAsString(condition.value);
}

void LookupDialog::openResult() {
    m_model->beginDataSetChange();
    // Completes the reset also when open() throws, since a beginResetModel without its
    // endResetModel would leave the grid out of step with the model.
    const auto changed = qScopeGuard([this] { m_model->endDataSetChange(); });
    m_cdsMain.open();
}

void LookupDialog::closeResult() {
    m_model->beginDataSetChange();
    m_cdsMain.close();
    m_model->endDataSetChange();
    // No row is current any more, and the arrow must not reappear at the old row number on the
    // next opening.
    m_model->setIndicatorRow(-1);
}

void LookupDialog::reopenResult() {
    const WaitCursor wait;
    closeResult();
    openResult();
    // The model reset dropped the grid's current row, so the first row is chosen anew; an empty
    // result leaves none selected.
    selectRow(0);
}

void LookupDialog::acceptSingleMatch() {
    if (m_cdsMain.isEmpty())
        return;
    if (m_cdsMain.recordCount() > 1) {
        selectRow(0);
        // Ends the calling handler here, so nothing after this call runs when several rows match:
        // with 3 rows the first is selected and the dialog stays open for the user to choose.
        throw SilentAbort();
    }
    m_ok->click();
}

void LookupDialog::fillColumnList() {
    m_comboBox1->clear();
    for (int i = 0; i < m_cdsMain.fieldCount(); ++i) {
        const Field& field = m_cdsMain.field(i);
        m_comboBox1->addItem(field.name(), int(columnKind(field.dataType())));
    }
}

void LookupDialog::selectEntry(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

void LookupDialog::selectRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) {
        m_model->setIndicatorRow(-1);
        return;
    }
    // Looks for the first visible column: with columns 0 and 1 of 4 hidden the loop stops at 2.
    // When all are hidden it ends on the last one.
    int column = 0;
    while (column + 1 < m_model->columnCount() && m_grid->isColumnHidden(column))
        ++column;
    // ClearAndSelect alone would select a single cell, so a grid that selects by rows needs the
    // Rows flag to mark the whole row.
    const auto how = m_grid->selectionBehavior() == QAbstractItemView::SelectRows
                         ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                         : QItemSelectionModel::ClearAndSelect;
    m_grid->selectionModel()->setCurrentIndex(m_model->index(row, column), how);
    // Set here as well as in the currentRowChanged handler, because that signal is not emitted
    // when the row was already current, while the cursor or the indicator may have moved since.
    m_cdsMain.setRecNo(row + 1);
    m_model->setIndicatorRow(row);
}

} // namespace korva
