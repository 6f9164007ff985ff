// Fixture templates and hand-made rows shared by the report engine tests.
#include "ReportFixtures.h"

#include "platform/reporting/template/TemplateLoader.h"

using namespace Qt::StringLiterals;

namespace korva::test {

QString fixture(const QString& name) {
    return QStringLiteral(KORVA_REPORTING_FIXTURES) + u'/' + name;
}

std::shared_ptr<const ReportDesign> loadFixture(const QString& name,
                                                const std::function<void(ReportDesign&)>& change) {
    auto design = TemplateLoader::load(fixture(name));
    if (!change)
        return design;
    auto copy = std::make_shared<ReportDesign>(*design);
    change(*copy);
    return copy;
}

MemoryPipeline groupedRows(const std::vector<Row>& rows) {
    MemoryPipeline pipeline({u"A"_s, u"B"_s, u"N"_s, u"V"_s});
    for (const Row& row : rows) {
        pipeline.addRow({ReportValue::fromText(QString::fromUtf8(row.a)),
                         ReportValue::fromText(QString::fromUtf8(row.b)),
                         ReportValue::fromText(QString::fromUtf8(row.n)),
                         row.v ? ReportValue::fromFloat(*row.v) : ReportValue()});
    }
    return pipeline;
}

} // namespace korva::test
