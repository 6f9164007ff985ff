// The deboning mapping report's data: its queries, client data sets and pipelines, and the
// data steps of a report run.
#pragma once

#include "DataSetPipeline.h"
#include "ReportChoices.h"
#include "platform/data/DataSet.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"

#include <optional>

namespace korva {

class Connection;

/// How a run holds the report's rows (cds_Relatorio).
enum class ReportRows {
    /// Every row in memory, opened by the run: for a preview that may generate again and an
    /// export that walks the rows after the report.
    Kept,
    /// Read forward only, a block at a time, while the pages are made: for output that reads
    /// every row once, in order (a file, a printer). The report's pipeline runs the query when
    /// the report starts, after its before-print event, and again on every print.
    Streamed,
};

/// Owns the report's component chains under their designer names (Q_Relatorio, cds_Relatorio,
/// ppBDEPipeline1; Q_Legenda, cdsLegenda, ppBDEPipeline2; and the three lists), shared by the
/// form, the band events and the command-line renderer. Statements come from the .sql files
/// of the connection's dialect, read when first needed. Database errors propagate as
/// DatabaseError; the component stays usable for the next call.
class MapeamentoDesossaData {
public:
    /// Every statement runs on `connection`, which must outlive this object. Nothing is read
    /// from the database until a list, a run or the legend is opened.
    explicit MapeamentoDesossaData(Connection& connection);
    MapeamentoDesossaData(const MapeamentoDesossaData&) = delete;
    MapeamentoDesossaData& operator=(const MapeamentoDesossaData&) = delete;

    /// Open the lists behind the form's combos (a no-op when already open); they stay open
    /// and their current row is the chosen item.
    void openLineList();
    void openFamilyList();
    void openMarketList();
    void openLists();

    /// The data steps of a report run, in order: sequestration flag, family reference,
    /// closing the data sets, both criteria blocks of Q_Relatorio and Q_Legenda off and the
    /// mode's block on, the parameters of both queries, cds_Relatorio opened (left closed
    /// for streamed rows, which the report opens), and the emission flag read for the line's
    /// company. cdsLegenda is left closed. Call only with dates that pass datesAreConsistent().
    void run(const ReportChoices& choices, ReportRows rows = ReportRows::Kept);

    /// Re-opens cdsLegenda with the line and dates of `choices`, keeping the blocks, family
    /// reference, market and sequestration flag of the last run (the summary band's query).
    void openLegend(const ReportChoices& choices);

    /// The mode whose criteria block the last run switched on.
    FilterMode filterMode() const { return m_filterMode; }
    /// Traceability reference of the family as the last run found it (0: every family).
    int referencia_rastreabilidade() const { return m_referencia_rastreabilidade; }
    /// Whether the page footers print the emission date, as the last run read it.
    bool ImprimiDataEmissao() const { return m_ImprimiDataEmissao; }

    Query& Q_Relatorio() { return m_Q_Relatorio; }
    DataSet& cds_Relatorio() { return m_cds_Relatorio; }
    DataPipeline& ppBDEPipeline1() { return m_ppBDEPipeline1; }
    Query& Q_Legenda() { return m_Q_Legenda; }
    DataSet& cdsLegenda() { return m_cdsLegenda; }
    DataPipeline& ppBDEPipeline2() { return m_ppBDEPipeline2; }
    DataSet& cds_LinhaProducao() { return m_cds_LinhaProducao; }
    DataSet& cdsFamilia() { return m_cdsFamilia; }
    DataSet& CDS_MercadoDestino() { return m_CDS_MercadoDestino; }

private:
    /// Loads every statement when the connection's dialect differs from the loaded one.
    void loadStatements();
    void setDateParameters(Query& query, const ReportChoices& choices);
    void setFilterParameters(Query& query, const ReportChoices& choices, double sequestration);
    void readEmissionFlag(double lineCompany);

    Connection& m_connection;
    std::optional<Dialect> m_dialect;

    Query m_Q_Relatorio;
    DataSet m_cds_Relatorio;
    DataSetPipeline m_ppBDEPipeline1{m_cds_Relatorio};
    Query m_Q_Legenda;
    DataSet m_cdsLegenda;
    DataSetPipeline m_ppBDEPipeline2{m_cdsLegenda};
    Query m_Q_LinhaProducao;
    DataSet m_cds_LinhaProducao;
    Query m_Q_Familia;
    DataSet m_cdsFamilia;
    Query m_Q_MercadoDestino;
    DataSet m_CDS_MercadoDestino;

    FilterMode m_filterMode = FilterMode::SlaughterDate;
    int m_referencia_rastreabilidade = 0;
    bool m_ImprimiDataEmissao = false;
};

} // namespace korva
