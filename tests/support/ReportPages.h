// Shared helpers of every test that reads generated report pages: generating them into memory,
// their texts, and readable test failures for Qt strings.
#pragma once

#include "platform/reporting/engine/ReportInstance.h"
#include "platform/reporting/page/PageModel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace korva::test {

/// Generates every page of a report into memory.
std::vector<Page> generate(ReportInstance& report);

/// The non-empty texts of a page in drawing order.
QStringList pageTexts(const Page& page);
/// The texts of every page, a page after the other.
QStringList allTexts(const std::vector<Page>& pages);
/// The text items of a page with this text, in drawing order.
std::vector<PageItem> textItems(const Page& page, const QString& text);
/// The first text item of a page with this text.
std::optional<PageItem> findText(const Page& page, const QString& text);

} // namespace korva::test
