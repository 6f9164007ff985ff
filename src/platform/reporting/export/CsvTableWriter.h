// A sheet of rows as a CSV file.
#pragma once

#include "TableLayout.h"
#include "platform/core/FormatSettings.h"

#include <QString>

#include <cstdint>

namespace korva {

class DataPipeline;

/// The field separator for these settings: ';' where the decimal separator is a comma, so that
/// numbers need no quotes, ',' otherwise.
QChar csvSeparator(const FormatSettings& settings);

/// One CSV field: quoted, with its quotes doubled, when it holds the separator, a quote or a
/// line break (RFC 4180); as it is otherwise.
QString csvField(const QString& text, QChar separator);

/// Writes the sheet's header and every row of `rows` to `fileName` in UTF-8 with a byte order
/// mark, lines ending in CR LF, cells as cellText gives them. The file appears only when
/// complete. Returns the rows written; throws ReportError for a missing column or a file that
/// cannot be written.
std::int64_t writeCsv(const TableSheet& sheet, DataPipeline& rows, const QString& fileName,
                      const FormatSettings& settings);

} // namespace korva
