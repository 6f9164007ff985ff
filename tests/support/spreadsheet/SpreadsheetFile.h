// Reads back what the data export wrote: workbook sheets as cells, CSV files as fields.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korva::test {

/// One cell of a sheet as its XML holds it.
struct SheetCell {
    QString text;
    bool number = false;
    /// The formula without its "=", empty for a value.
    QString formula;
};

/// A worksheet of an .xlsx file read with `unzip -p`: rows from the sheet's first row, each a
/// list of cells by column (missing cells empty), and the sheet's frozen pane and auto-filter.
struct XlsxSheet {
    std::vector<std::vector<SheetCell>> rows;
    QString autoFilter;
    /// The top-left cell below and right of the frozen panes ("A2"), empty without them.
    QString frozenAt;
    /// The widths of the <col> elements, in column order.
    std::vector<double> widths;

    const SheetCell& cell(std::size_t row, std::size_t column) const;
};

/// Reads xl/worksheets/sheet<number>.xml of `file`; empty when unzip fails.
XlsxSheet readXlsxSheet(const QString& file, int number);

/// The text of a file inside a zip file; empty when it cannot be read.
QString zipEntry(const QString& file, const QString& entry);

/// The records of an RFC 4180 file (quoted fields with doubled quotes and line breaks inside),
/// its UTF-8 byte order mark dropped; `hadMark` says whether there was one.
std::vector<QStringList> readCsv(const QString& file, QChar separator, bool* hadMark = nullptr);

} // namespace korva::test
