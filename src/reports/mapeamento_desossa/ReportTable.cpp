// The deboning mapping report's rows as a table: the spreadsheet and CSV export.
#include "ReportTable.h"

#include "MapeamentoDesossaData.h"
#include "platform/reporting/export/TableExport.h"

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Puts a data set's cursor back where it was: a preview may still be generating from it.
class KeptCursor {
public:
    // Record number 0 marks a data set that was closed, which leaves the destructor nothing to
    // restore.
    explicit KeptCursor(DataSet& dataSet)
        : m_dataSet(dataSet)
        , m_recNo(dataSet.active() ? dataSet.recNo() : 0)
        , m_eof(dataSet.eof()) {}
    // Runs on every way out of the scope, exceptions included. A data set that is closed by then
    // is left alone.
    ~KeptCursor() {
        if (m_recNo == 0 || !m_dataSet.active())
            return;
        m_dataSet.setRecNo(m_recNo);
        // The record number alone does not say that the cursor had run past the last row. With 5
        // rows read to the end, going back to row 5 and stepping once more brings back the end
        // state, so a reader does not take row 5 again.
        if (m_eof)
            m_dataSet.next();
    }
    // A copy would move the same cursor a second time when destroyed.
    KeptCursor(const KeptCursor&) = delete;
    KeptCursor& operator=(const KeptCursor&) = delete;

private:
    DataSet& m_dataSet;
    qsizetype m_recNo;
    bool m_eof;
};

// Piece counts are shown without decimals and weights with two; the first two columns keep the
// default cell kind.
TableSheet legendSheet() {
    const auto count = [](const QString& caption, const QString& field) {
        return TableColumn{caption, field, CellKind::Number, 0};
    };
    const auto weight = [](const QString& caption, const QString& field) {
        return TableColumn{caption, field, CellKind::Number, 2};
    };
    return {u"Legenda"_s,
            {{u"Classe"_s, u"DESCRICAO_DESTINO"_s},
             {u"Status"_s, u"RESULTADO_CLASSIFICACAO"_s},
             count(u"Traseiro Peças"_s, u"QUANTIDADE_TRASEIRO"_s),
             weight(u"Traseiro Pesos (kg)"_s, u"PESO_TRASEIRO"_s),
             count(u"Dianteiro Peças"_s, u"QUANTIDADE_DIANTEIRO"_s),
             weight(u"Dianteiro Pesos (kg)"_s, u"PESO_DIANTEIRO"_s),
             count(u"Ponta de Agulha Peças"_s, u"QUANTIDADE_PA"_s),
             weight(u"Ponta de Agulha Pesos (kg)"_s, u"PESO_PA"_s),
             count(u"Total Geral Peças"_s, u"QUANTIDADE_CLASSIFICACAO"_s),
             weight(u"Total Geral Pesos (kg)"_s, u"PESO_CLASSIFICACAO"_s)}};
}

} // namespace

// The run supplies title and subject, the display picks the chamber column and the mode decides
// whether a fourth group is added.
TableLayout mapeamentoTableLayout(FilterMode mode, ChamberDisplay display, const RunInfo& run) {
    TableLayout layout;
    layout.title = run.documentName;
    layout.subject = runSubject(run);
    // Both variants carry the same caption, so the sheet's headings do not change with the
    // display; only the field and the cell kind do.
    const TableColumn chamber = display == ChamberDisplay::Code
                                    ? TableColumn{u"Câmara"_s, u"CAMARA"_s, CellKind::Number, 0}
                                    : TableColumn{u"Câmara"_s, u"DESCRICAO_CAMARA"_s};
    layout.rows = {u"Dados"_s,
                   {{u"Data Entrada"_s, u"DATA_ENTRADA"_s, CellKind::Date},
                    {u"Quarto"_s, u"DESCRICAO"_s},
                    {u"OP"_s, u"OP"_s, CellKind::Number, 0},
                    {u"Descrição OP"_s, u"OP_DESCRICAO"_s},
                    {u"Linha"_s, u"LINHA_PRODUCAO_OP"_s},
                    {u"Data Abate"_s, u"DATA_ABATE"_s, CellKind::Date},
                    chamber,
                    {u"Lote"_s, u"LOTE"_s, CellKind::Number, 0},
                    {u"Sequência"_s, u"SEQUENCIA_ABATE"_s, CellKind::Number, 0},
                    {u"Banda"_s, u"BANDA"_s},
                    {u"SISBOV"_s, u"NUMERO_DIA"_s},
                    {u"Classe"_s, u"CLASSIFICACAO_RASTREABILIDADE"_s},
                    {u"Peso (kg)"_s, u"PESO"_s, CellKind::Number, 2},
                    {u"Status"_s, u"RESULTADO_CLASSIFICACAO"_s}}};
    // The report's groups, outermost first; the quarter kind prints no total of its own.
    layout.groups = {{u"DATA_ENTRADA"_s, u"Total Data"_s},
                     {u"DESCRICAO"_s, QString()},
                     {u"OP"_s, u"Total OP"_s}};
    // Groups are listed outermost first, so appending makes the slaughter date the innermost one,
    // inside OP.
    if (mode == FilterMode::DeboningEntry)
        layout.groups.push_back({u"DATA_ABATE"_s, u"Total Data Abate"_s});
    // The count needs no field because it counts rows, one per piece; the sum adds PESO.
    layout.totals = {{u"Peças"_s, TableTotal::Kind::Count, QString(), 0},
                     {u"Peso (kg)"_s, TableTotal::Kind::Sum, u"PESO"_s, 2}};
    layout.totalsSheet = u"Totais"_s;
    layout.grandTotalCaption = u"Total Geral"_s;
    layout.extra = legendSheet();
    return layout;
}

std::int64_t exportMapeamento(MapeamentoDesossaData& data, const ReportChoices& choices,
                              ChamberDisplay display, const RunInfo& run, const QString& fileName) {
    // The grouping follows the mode held by the data component, not the one in the choices passed
    // in.
    const TableLayout layout = mapeamentoTableLayout(data.filterMode(), display, run);
    // Both cursors are noted before the legend is re-opened and the rows are read, and go back
    // when the function ends, after the export has finished or thrown.
    const KeptCursor rows(data.cds_Relatorio());
    const KeptCursor legendRows(data.cdsLegenda());
    DataPipeline* legend = nullptr;
    // The legend query runs only for a workbook; for other kinds the pointer stays null and the
    // legend's data set is not touched.
    if (tableKindForFile(fileName) == u"XLSX"_s) {
        data.openLegend(choices);
        legend = &data.ppBDEPipeline2();
    }
    return exportTable(layout, data.ppBDEPipeline1(), legend, fileName);
}

} // namespace korva
