#include "ReportingTestSupport.h"

#include "platform/reporting/PageCache.h"
#include "platform/reporting/ReportGenerator.h"
#include "platform/reporting/TemplateLoader.h"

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

std::vector<Page> generate(ReportInstance& report) {
    PageCache cache;
    ReportGenerator generator(report, cache);
    generator.run();
    return cache.takePages();
}

QStringList pageTexts(const Page& page) {
    QStringList texts;
    page.forEachItem([&texts](const PageItem& item) {
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            texts.append(item.text);
    });
    return texts;
}

std::optional<PageItem> findText(const Page& page, const QString& text) {
    std::optional<PageItem> found;
    page.forEachItem([&](const PageItem& item) {
        if (!found && item.kind == PageItem::Kind::Text && item.text == text)
            found = item;
    });
    return found;
}

} // namespace korva::test
