/*
 * Computes each cell of the pieces report from its row and column numbers alone, so the pipeline
 * that makes rows on demand and the one filled in memory give the same values. The report object
 * loads the template, points its "pieces" pipeline at one of the two and counts generations
 * through the before-print event.
 */
#include "PreviewFixture.h"

#include "platform/reporting/template/TemplateLoader.h"

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

const QStringList piecesColumns{u"LOTE"_s, u"ITEM"_s, u"PESO"_s};

/// Rows of an endless report: about 14,000 pages.
constexpr int endlessBound = 1000000;

ReportValue piecesValue(int row, int column) {
    switch (column) {
    case 0:
        // Row 250 falls in lot 250 / 100 + 1 = 3, written L00003.
        return ReportValue::fromText(u"L%1"_s.arg(row / 100 + 1, 5, 10, QChar(u'0')));
    case 1:
        return ReportValue::fromText(u"Peça %1"_s.arg(row + 1));
    case 2:
        return ReportValue::fromFloat(10.0 + (row % 37) * 0.25);
    default:
        return {};
    }
}

} // namespace

QString piecesTemplate() {
    return QStringLiteral(KORVA_PREVIEW_FIXTURES) + u"/pieces.json"_s;
}

bool EndlessPieces::first() {
    m_row = 0;
    // Reading again from the top clears an earlier end(), so a stop has to come after this call.
    m_ended = false;
    return true;
}

bool EndlessPieces::next() {
    if (m_ended || m_row + 1 >= endlessBound)
        return false;
    ++m_row;
    return true;
}

int EndlessPieces::columnIndex(const QString& name) const {
    return static_cast<int>(piecesColumns.indexOf(name.toUpper()));
}

ReportValue EndlessPieces::value(int column) const {
    return piecesValue(m_row, column);
}

PiecesReport::PiecesReport(int rows)
    : PiecesReport(m_rows) {
    for (int row = 0; row < rows; ++row)
        m_rows.addRow({piecesValue(row, 0), piecesValue(row, 1), piecesValue(row, 2)});
}

PiecesReport::PiecesReport(DataPipeline& rows)
    : m_rows(piecesColumns)
    , m_report(std::make_unique<ReportInstance>(TemplateLoader::load(piecesTemplate()))) {
    m_report->setPipeline(u"pieces"_s, &rows);
    m_report->setBeforePrint([this](ReportInstance&) { ++m_generations; });
}

} // namespace korva::test
