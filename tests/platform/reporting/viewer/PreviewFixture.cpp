#include "PreviewFixture.h"

#include "platform/reporting/template/TemplateLoader.h"

using namespace Qt::StringLiterals;

namespace korva::test {

QString piecesTemplate() {
    return QStringLiteral(KORVA_PREVIEW_FIXTURES) + u"/pieces.json"_s;
}

PiecesReport::PiecesReport(int rows)
    : m_rows({u"LOTE"_s, u"ITEM"_s, u"PESO"_s})
    , m_report(std::make_unique<ReportInstance>(TemplateLoader::load(piecesTemplate()))) {
    for (int row = 0; row < rows; ++row) {
        m_rows.addRow({ReportValue::fromText(u"L%1"_s.arg(row / 100 + 1, 5, 10, QChar(u'0'))),
                       ReportValue::fromText(u"Peça %1"_s.arg(row + 1)),
                       ReportValue::fromFloat(10.0 + (row % 37) * 0.25)});
    }
    m_report->setPipeline(u"pieces"_s, &m_rows);
    m_report->setBeforePrint([this](ReportInstance&) { ++m_generations; });
}

} // namespace korva::test
