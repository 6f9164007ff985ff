// The report's rows to a spreadsheet or CSV file, by the file's extension.
#include "TableExport.h"

#include "CsvTableWriter.h"
#include "XlsxTableWriter.h"
#include "platform/reporting/template/ReportError.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva {

QString tableKindForFile(const QString& fileName) {
    // suffix() takes what follows the last dot, so "sales.2.XLSX" gives "xlsx", while
    // "sales.csv.gz" gives "gz" and no kind.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"xlsx"_s)
        return u"XLSX"_s;
    if (suffix == u"csv"_s)
        return u"CSV"_s;
    return {};
}

// The extension is settled before either writer runs, so an unknown one throws with no file
// touched. For CSV the layout's groups, totals and extra sheet are left out, and `extra` is not
// read.
std::int64_t exportTable(const TableLayout& layout, DataPipeline& rows, DataPipeline* extra,
                         const QString& fileName) {
    const QString kind = tableKindForFile(fileName);
    if (kind == u"XLSX"_s)
        return writeXlsx(layout, rows, extra, fileName);
    if (kind == u"CSV"_s)
        return writeCsv(layout.rows, rows, fileName, moduleFormatSettings());
    throw ReportError(
        u"Cannot tell the table format of \"%1\": name a .xlsx or .csv file"_s.arg(fileName));
}

} // namespace korva
