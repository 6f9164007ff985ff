// The deboning mapping report's data: its queries, client data sets and pipelines, and the
// data steps of a report run.
#include "MapeamentoDesossaData.h"

#include "platform/data/Connection.h"
#include "query/ReportFieldLookup.h"
#include "query/StatementFile.h"
#include "query/SwitchCriteriaBlocks.h"

#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

// Resources of a static library register only when something refers to them.
static void registerReportStatements() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands at global scope.
    Q_INIT_RESOURCE(mapeamento_desossa_sql);
}

namespace korva {

namespace {

// These names must match the block names in the texts of both Q_Relatorio and Q_Legenda, because
// run() switches the two queries with the same lists.
const QString kSlaughterDateBlock = u"CRITERIO-00"_s;
const QString kDeboningPeriodBlock = u"CRITERIO-01"_s;

QString reportStatement(Dialect dialect, const QString& name) {
    // The static's initializer registers the resources once, on the first call and before any
    // statement is read.
    static const bool registered = (registerReportStatements(), true);
    Q_UNUSED(registered);
    return statementText(u"reports"_s, dialect, name);
}

/// The family's traceability reference, or nothing when the family has no row.
std::optional<int> familyReference(Connection& connection, double familyKey) {
    const std::optional<QString> text =
        ReportFieldLookup(connection, u"korva_pcp.familia"_s, u"referencia_rastreabilidade"_s,
                          u"codigo_familia"_s, QString(), QVariant(familyKey));
    if (!text)
        return std::nullopt;
    // The reference arrives as text and must be a whole number: "12" gives 12, while "12A" or an
    // empty text throws std::invalid_argument, not DatabaseError.
    bool ok = false;
    const int reference = text->toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            u"'%1' is not a valid integer value"_s.arg(*text).toStdString());
    return reference;
}

} // namespace

MapeamentoDesossaData::MapeamentoDesossaData(Connection& connection)
    : m_connection(connection)
    , m_Q_Relatorio(connection)
    , m_Q_Legenda(connection)
    , m_Q_LinhaProducao(connection)
    , m_Q_Familia(connection)
    , m_Q_MercadoDestino(connection) {
    // This only links each client data set to its query. The queries have no text until
    // loadStatements() runs, so every opening method calls that first.
    m_cds_Relatorio.setQuery(&m_Q_Relatorio);
    m_cdsLegenda.setQuery(&m_Q_Legenda);
    m_cds_LinhaProducao.setQuery(&m_Q_LinhaProducao);
    m_cdsFamilia.setQuery(&m_Q_Familia);
    m_CDS_MercadoDestino.setQuery(&m_Q_MercadoDestino);
}

void MapeamentoDesossaData::loadStatements() {
    const Dialect dialect = m_connection.dialect();
    // An empty m_dialect equals no dialect, so the first call always loads.
    if (m_dialect == dialect)
        return;
    const std::pair<Query*, DataSet*> chains[] = {
        {&m_Q_Relatorio, &m_cds_Relatorio},           {&m_Q_Legenda, &m_cdsLegenda},
        {&m_Q_LinhaProducao, &m_cds_LinhaProducao},   {&m_Q_Familia, &m_cdsFamilia},
        {&m_Q_MercadoDestino, &m_CDS_MercadoDestino},
    };
    const QString names[] = {u"Q_Relatorio"_s, u"Q_Legenda"_s, u"Q_LinhaProducao"_s, u"Q_Familia"_s,
                             u"Q_MercadoDestino"_s};
    // The two arrays are paired by position: index 1 puts the text Q_Legenda into m_Q_Legenda and
    // closes m_cdsLegenda. A new entry must take the same place in both.
    for (size_t i = 0; i < std::size(chains); ++i) {
        chains[i].second->close();
        chains[i].first->setText(reportStatement(dialect, names[i]));
    }
    // Recorded last, so if a statement is missing and the loop throws, the next call loads all of
    // them again.
    m_dialect = dialect;
}

void MapeamentoDesossaData::openLineList() {
    loadStatements();
    m_cds_LinhaProducao.open();
}

void MapeamentoDesossaData::openFamilyList() {
    loadStatements();
    m_cdsFamilia.open();
}

void MapeamentoDesossaData::openMarketList() {
    loadStatements();
    m_CDS_MercadoDestino.open();
}

void MapeamentoDesossaData::openLists() {
    openLineList();
    openFamilyList();
    openMarketList();
}

void MapeamentoDesossaData::run(const ReportChoices& choices, ReportRows rows) {
    loadStatements();
    // The statements take the flag as a number, 1 or 0.
    const double sequestration = choices.printSequestration ? 1.0 : 0.0;

    // A family without a row keeps the reference of the run before.
    if (choices.familyKey == 0.0)
        m_referencia_rastreabilidade = 0;
    else if (const auto reference = familyReference(m_connection, choices.familyKey))
        m_referencia_rastreabilidade = *reference;

    // The queries and their client data sets are closed before the texts and parameters change, so
    // no rows of the previous run remain.
    m_Q_Relatorio.close();
    m_Q_Legenda.close();
    m_cds_Relatorio.close();
    m_cdsLegenda.close();

    // Both blocks off first, so no run keeps the date filter of the mode before.
    const QStringList blocks{kSlaughterDateBlock, kDeboningPeriodBlock};
    // Switching resets the query text and with it the parameter list, so all switching of a query
    // comes before its binding.
    SwitchCriteriaBlocks(m_Q_Relatorio, blocks, false);
    SwitchCriteriaBlocks(m_Q_Legenda, blocks, false);
    const QStringList modeBlock{choices.mode == FilterMode::SlaughterDate ? kSlaughterDateBlock
                                                                          : kDeboningPeriodBlock};
    SwitchCriteriaBlocks(m_Q_Relatorio, modeBlock, true);
    // The date parameters stand inside the mode's block, so they are bound once that block is on.
    // Slaughter-date mode binds DATA_ABATE, the other mode DATA_INICIAL and DATA_FINAL.
    setDateParameters(m_Q_Relatorio, choices);
    SwitchCriteriaBlocks(m_Q_Legenda, modeBlock, true);
    setDateParameters(m_Q_Legenda, choices);
    m_filterMode = choices.mode;
    // DATA_ABATE also feeds the traced total outside the blocks; a period has no single
    // slaughter date, so it is null there rather than whatever an earlier run left.
    if (choices.mode == FilterMode::DeboningEntry)
        m_Q_Relatorio.paramByName(u"DATA_ABATE"_s).clear();

    // Uses the family reference settled at the top of the run, so it must come after that step.
    setFilterParameters(m_Q_Relatorio, choices, sequestration);
    setFilterParameters(m_Q_Legenda, choices, sequestration);

    // Set on every run and before opening, so a kept run after a streamed one gets a data set that
    // can be walked again.
    m_cds_Relatorio.setForwardOnly(rows == ReportRows::Streamed);
    if (rows == ReportRows::Kept)
        m_cds_Relatorio.open();
    readEmissionFlag(choices.lineCompany);
}

void MapeamentoDesossaData::openLegend(const ReportChoices& choices) {
    loadStatements();
    // Closing first makes open() run the query again with the values bound here.
    m_cdsLegenda.close();
    m_Q_Legenda.paramByName(u"ID_LINHA_PRODUCAO"_s).setAsFloat(choices.lineKey);
    // Binds the dates by the mode in choices, while the blocks are still those of the last run, so
    // choices must have the mode of that run.
    setDateParameters(m_Q_Legenda, choices);
    m_cdsLegenda.open();
}

void MapeamentoDesossaData::setDateParameters(Query& query, const ReportChoices& choices) {
    if (choices.mode == FilterMode::SlaughterDate) {
        query.paramByName(u"DATA_ABATE"_s).setAsDate(choices.slaughterDate);
    } else {
        query.paramByName(u"DATA_INICIAL"_s).setAsDateTime(choices.deboningStart);
        query.paramByName(u"DATA_FINAL"_s).setAsDateTime(choices.deboningEnd);
    }
}

void MapeamentoDesossaData::setFilterParameters(Query& query, const ReportChoices& choices,
                                                double sequestration) {
    // A family reference of 0 stands for every family; run() sets it when the family key is 0.
    query.paramByName(u"ID_LINHA_PRODUCAO"_s).setAsFloat(choices.lineKey);
    query.paramByName(u"REFERENCIA_RASTREABILIDADE"_s).setAsInteger(m_referencia_rastreabilidade);
    query.paramByName(u"ID_DESTINO_ABATE"_s).setAsFloat(choices.marketKey);
    query.paramByName(u"IMPRIME_CARCACA_SEQUESTRO"_s).setAsFloat(sequestration);
}

void MapeamentoDesossaData::readEmissionFlag(double lineCompany) {
    Query query(m_connection);
    // Dereferences m_dialect, so loadStatements() must have succeeded before; run() calls it
    // first.
    query.setText(reportStatement(*m_dialect, u"EmissaoRelatorio"_s));
    query.paramByName(u"CODIGO_EMPRESA"_s).setAsFloat(lineCompany);
    query.open();
    // No row and a null both read as 0.
    m_ImprimiDataEmissao =
        !query.isEmpty() && query.fieldByName(u"DATA_EMISSAO_RELATORIO"_s).asFloat() == 1.0;
}

} // namespace korva
