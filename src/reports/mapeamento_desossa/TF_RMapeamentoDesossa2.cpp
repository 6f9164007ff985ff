// The deboning mapping report's parameter form: the choices, the run, preview and print.
#include "TF_RMapeamentoDesossa2.h"

#include "LookupComboBox.h"
#include "MapeamentoDesossaData.h"
#include "MapeamentoDesossaReport.h"
#include "ReportRunInfo.h"
#include "ReportTable.h"
#include "forms/QueryProgressWindow.h"
#include "forms/StatementEventPump.h"
#include "forms/TCF_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/reporting/devices/print/ReportPrintJob.h"
#include "platform/reporting/viewer/ReportPageSource.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/DeleteLater.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MaskedDateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "query/ServerNow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

QLabel* label(QWidget* form, const QString& name, const QString& caption, QRect geometry,
              Qt::Alignment alignment = Qt::AlignLeft) {
    auto* result = new QLabel(caption, form);
    result->setObjectName(name);
    result->setGeometry(geometry);
    result->setAlignment(alignment | Qt::AlignVCenter);
    return result;
}

MaskedDateEdit* dateEdit(QWidget* form, const QString& name, MaskedDateEdit::Kind kind,
                         QPoint position) {
    auto* edit = new MaskedDateEdit(kind, form);
    edit->setObjectName(name);
    edit->setGeometry(QRect(position, QSize(140, 21)));
    return edit;
}

/// Widens a caption that the form's font does not fit, keeping its right edge next to the
/// control it names (the designed sizes are those of a narrower bitmap font).
void fitLeftwards(QWidget* caption) {
    const int needed = caption->sizeHint().width();
    const QRect at = caption->geometry();
    if (needed > at.width())
        caption->setGeometry(at.right() + 1 - needed, at.top(), needed, at.height());
}

/// The number in a field of the list's current row; 0 when the list is closed or empty.
double currentRowNumber(DataSet& list, const QString& field) {
    if (!list.active() || list.isEmpty())
        return 0.0;
    return list.fieldByName(field).asFloat();
}

/// Moves to the list's first row and reads a number there (0 when the list is empty).
double firstRowNumber(DataSet& list, const QString& field) {
    list.first();
    return currentRowNumber(list, field);
}

} // namespace

TF_RMapeamentoDesossa2::TF_RMapeamentoDesossa2(Connection& connection, QWidget* parent)
    : TCF_Print_Form7(parent)
    , m_data(std::make_unique<MapeamentoDesossaData>(connection))
    , m_report(std::make_unique<MapeamentoDesossaReport>(*m_data, connection))
    , m_connection(connection) {
    setObjectName(u"F_RMapeamentoDesossa2"_s);
    setWindowTitle(u"Mapeamento Desossa"_s);
    setFixedSize(534, 303);
    createControls();
    // The print form's menu, attached here so that Ctrl+I, Ctrl+P and Ctrl+F4 work.
    attachContextMenu(this, Print_PopupMenu());
}

TF_RMapeamentoDesossa2::~TF_RMapeamentoDesossa2() = default;

void TF_RMapeamentoDesossa2::createControls() {
    m_linha = new LookupComboBox(this);
    m_linha->setObjectName(u"DBLookupComboBoxLinha"_s);
    m_linha->setGeometry(138, 73, 353, 21);
    m_linha->setListSource(&m_data->cds_LinhaProducao(), u"ID_LINHA_PRODUCAO"_s, u"DESCRICAO"_s);
    m_familia = new LookupComboBox(this);
    m_familia->setObjectName(u"DbFamilia"_s);
    m_familia->setGeometry(138, 98, 353, 21);
    m_familia->setListSource(&m_data->cdsFamilia(), u"Código"_s, u"Descrição"_s);
    m_mercado = new LookupComboBox(this);
    m_mercado->setObjectName(u"DBMercadoDestino"_s);
    m_mercado->setGeometry(138, 123, 353, 21);
    m_mercado->setListSource(&m_data->CDS_MercadoDestino(), u"ID_DESTINO_ABATE"_s, u"MERCADO"_s);

    // Both radio buttons sit on the form itself, so checking one unchecks the other.
    m_rbData = new QRadioButton(u"    Data do Abate"_s, this);
    m_rbData->setObjectName(u"RBData"_s);
    m_rbData->setGeometry(35, 150, 99, 17);
    m_dataAbate =
        dateEdit(this, u"cxDateEditDataAbate"_s, MaskedDateEdit::Kind::DateOnly, {138, 148});
    m_rbEntrada = new QRadioButton(u"Entrada Desossa"_s, this);
    m_rbEntrada->setObjectName(u"RBEntrada"_s);
    m_rbEntrada->setGeometry(35, 176, 103, 17);
    m_desossaInicial = dateEdit(this, u"cxDateEditDataDesossaInicial"_s,
                                MaskedDateEdit::Kind::DateAndTime, {138, 174});
    m_desossaFinal = dateEdit(this, u"cxDateEditDataDesossaFinal"_s,
                              MaskedDateEdit::Kind::DateAndTime, {282, 174});

    m_sequestro = new QCheckBox(u"Imprimir Carcaças contidas em Câmaras de Sequestro"_s, this);
    m_sequestro->setObjectName(u"cbCamarasSequestro"_s);
    m_sequestro->setGeometry(138, 236, 288, 17);

    // Two columns, no border; "Código" chosen at design time.
    m_modoCamara = new QWidget(this);
    m_modoCamara->setObjectName(u"rdgModoExibicaoCamara"_s);
    m_modoCamara->setGeometry(136, 195, 185, 33);
    m_modoCamaraItems = new QButtonGroup(m_modoCamara);
    const QString items[] = {u"Código"_s, u"Descrição"_s};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(items[i], m_modoCamara);
        item->setGeometry(8 + i * 90, 8, 86, 17);
        m_modoCamaraItems->addButton(item, i);
    }
    m_modoCamaraItems->button(0)->setChecked(true);

    m_label1 = label(this, u"Label1"_s, u"Linha Produção"_s, {59, 76, 75, 13}, Qt::AlignRight);
    m_label2 = label(this, u"Label2"_s, u"Familia"_s, {102, 102, 32, 13}, Qt::AlignRight);
    m_label3 = label(this, u"Label3"_s, u"Procedência"_s, {74, 127, 60, 13});
    m_label4 = label(this, u"Label4"_s, u"Modo Exibição Câmara"_s, {25, 213, 109, 13});
    for (QLabel* caption : {m_label1, m_label2, m_label3, m_label4}) {
        caption->setFocusPolicy(Qt::NoFocus);
        fitLeftwards(caption);
    }
    fitLeftwards(m_rbData);
    fitLeftwards(m_rbEntrada);

    QWidget* const tabOrder[] = {
        m_linha,
        m_familia,
        m_mercado,
        m_rbData,
        m_dataAbate,
        m_rbEntrada,
        m_desossaInicial,
        m_desossaFinal,
        m_sequestro,
        m_modoCamaraItems->button(0),
        m_modoCamaraItems->button(1),
    };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connectGuarded(m_rbData, &QRadioButton::clicked, this, [this] { RBDataClick(); });
    connectGuarded(m_rbEntrada, &QRadioButton::clicked, this, [this] { RBEntradaClick(); });
}

void TF_RMapeamentoDesossa2::showEvent(QShowEvent* event) {
    TCF_Print_Form7::showEvent(event);
    // Restoring a minimised window is no new show.
    if (!event->spontaneous())
        guarded(this, [this] { FormShow(); });
}

void TF_RMapeamentoDesossa2::FormShow() {
    // Each edit reads the server's clock afresh.
    m_dataAbate->setDate(toQDate(ServerNow(m_connection)));
    m_desossaFinal->setDateTime(toQDateTime(ServerNow(m_connection)));
    m_desossaInicial->setDateTime(toQDateTime(ServerNow(m_connection)));

    m_data->openLineList();
    m_linha->reload();
    m_linha->setKeyValue(firstRowNumber(m_data->cds_LinhaProducao(), u"Id_Linha_Producao"_s));

    m_data->openFamilyList();
    m_familia->reload();
    m_familia->setKeyValue(firstRowNumber(m_data->cdsFamilia(), u"Código"_s));

    m_rbData->setChecked(true);
    RBDataClick();
    m_rbEntrada->setChecked(false);

    m_data->openMarketList();
    m_mercado->reload();
    m_mercado->setKeyValue(firstRowNumber(m_data->CDS_MercadoDestino(), u"ID_DESTINO_ABATE"_s));

    m_sequestro->setChecked(true);
}

void TF_RMapeamentoDesossa2::RBDataClick() {
    m_rbEntrada->setChecked(false);
    m_dataAbate->setEnabled(true);
    m_desossaFinal->setEnabled(false);
    m_desossaInicial->setEnabled(false);
}

void TF_RMapeamentoDesossa2::RBEntradaClick() {
    m_rbData->setChecked(false);
    m_dataAbate->setEnabled(false);
    m_desossaFinal->setEnabled(true);
    m_desossaInicial->setEnabled(true);
}

ReportChoices TF_RMapeamentoDesossa2::choices() const {
    ReportChoices result;
    result.mode = m_rbData->isChecked() ? FilterMode::SlaughterDate : FilterMode::DeboningEntry;
    result.slaughterDate = fromQDate(m_dataAbate->date());
    result.deboningStart = fromQDateTime(m_desossaInicial->dateTime());
    result.deboningEnd = fromQDateTime(m_desossaFinal->dateTime());
    result.lineKey = m_linha->keyValue().toDouble();
    result.lineCompany = currentRowNumber(m_data->cds_LinhaProducao(), u"codigo_empresa"_s);
    result.familyKey = currentRowNumber(m_data->cdsFamilia(), u"Código"_s);
    result.marketKey = currentRowNumber(m_data->CDS_MercadoDestino(), u"ID_DESTINO_ABATE"_s);
    result.printSequestration = m_sequestro->isChecked();
    return result;
}

ChamberDisplay TF_RMapeamentoDesossa2::chamberDisplay() const {
    return m_modoCamaraItems->checkedId() == 0 ? ChamberDisplay::Code : ChamberDisplay::Description;
}

int TF_RMapeamentoDesossa2::referencia_rastreabilidade() const {
    return m_data->referencia_rastreabilidade();
}

bool TF_RMapeamentoDesossa2::ImprimiDataEmissao() const {
    return m_data->ImprimiDataEmissao();
}

void TF_RMapeamentoDesossa2::setPrintSetup(PrintSetup setup) {
    m_printSetup = std::move(setup);
}

void TF_RMapeamentoDesossa2::B_ImprimeClick(QObject* sender) {
    B_VisualizaClick(sender);
}

void TF_RMapeamentoDesossa2::B_VisualizaClick(QObject* sender) {
    TCF_Print_Form7::B_VisualizaClick(sender);
    const ReportChoices chosen = choices();
    if (!datesAreConsistent(chosen)) {
        showPlainMessage(this, u"Data Final maior do que a data Inicial !"_s);
        m_desossaInicial->setFocus(Qt::OtherFocusReason);
        throw SilentAbort();
    }
    ReportInstance* output = nullptr;
    {
        const WaitCursor busy;
        // A run longer than half a second shows its progress; "Cancelar" ends it silently.
        const QueryProgressWindow progress(m_connection, this);
        // The preview may make its pages again and export the rows after them, so it keeps
        // them; printing reads them once, in order, while the pages are made.
        output =
            &m_report->prepareRun(chosen, chamberDisplay(),
                                  sender == B_Imprime() ? ReportRows::Streamed : ReportRows::Kept);
    }
    const RunInfo info = mapeamentoRunInfo(*m_data, chosen, chamberDisplay(), m_connection);
    if (sender == B_Visualiza()) {
        // Owned by the form, released however Execute ends.
        const std::unique_ptr<TCF_Preview7, DeleteLater> preview(new TCF_Preview7(this));
        preview->setTableExport(
            [this, chosen, info, display = chamberDisplay()](const QString& fileName) {
                return exportMapeamento(*m_data, chosen, display, info, fileName);
            });
        // The legend is queried while the pages are made: the preview answers meanwhile.
        preview->setQueryConnection(&m_connection);
        preview->Execute(std::make_unique<ReportPageSource>(*output, info));
    } else if (sender == B_Imprime()) {
        printTemplate(*output, info);
    }
}

void TF_RMapeamentoDesossa2::printTemplate(ReportInstance& output, const RunInfo& info) {
    ReportPageSource source(output, info);
    // The rows and the legend are queried while the pages are made: the job's "Cancelar"
    // answers meanwhile and stops those queries too.
    const StatementEventPump answering(m_connection);
    // However the job ends, the report's statement is not left open on the connection.
    const auto closeRows = qScopeGuard([this] { m_data->cds_Relatorio().close(); });
    runPrintJob(source, {m_printSetup, 0, 0, [this] { m_connection.cancel(); }}, this);
}

} // namespace korva
