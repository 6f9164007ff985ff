// Shared helpers of the report engine tests: fixtures, rows and page texts.
#pragma once

#include "platform/reporting/MemoryPipeline.h"
#include "platform/reporting/PageModel.h"
#include "platform/reporting/ReportInstance.h"
#include "platform/reporting/TemplateModel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace korva::test {

QString fixture(const QString& name);

/// Loads a fixture template, optionally changing a copy of its design first.
std::shared_ptr<const ReportDesign>
loadFixture(const QString& name, const std::function<void(ReportDesign&)>& change = {});

/// Rows of the grouped fixture: columns A, B, N (texts) and V (a float or null).
struct Row {
    const char* a;
    const char* b;
    const char* n;
    std::optional<double> v;
};
MemoryPipeline groupedRows(const std::vector<Row>& rows);

/// Generates every page of a report into memory.
std::vector<Page> generate(ReportInstance& report);

/// The non-empty texts of a page in drawing order.
QStringList pageTexts(const Page& page);
/// The first text item of a page with this text.
std::optional<PageItem> findText(const Page& page, const QString& text);

} // namespace korva::test
