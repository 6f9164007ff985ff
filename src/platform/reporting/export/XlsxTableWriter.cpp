// The report's rows as an Excel workbook, written by libxlsxwriter.
#include "XlsxTableWriter.h"

#include "FileBeside.h"
#include "GroupRuns.h"
#include "SheetRows.h"
#include "platform/reporting/template/ReportError.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Rows a sheet holds below its header row.
constexpr std::int64_t kMaxSheetRows = LXW_ROW_MAX - 1;
/// The widest column fitted, in characters.
constexpr double kMaxWidth = 60.0;

// Frees a workbook without saving it, for when an exception ends the export before Workbook::close
// has handed the pointer over.
struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

/// "A", "B", ..., "Z", "AA", ...
QString columnName(std::size_t column) {
    // Letters come out last first, in a base 26 that has no zero, hence the - 1 at each step:
    // column 27 starts as 28, gives B, goes on with 1 and gives A, so "AB".
    QString name;
    for (std::size_t number = column + 1; number > 0; number = (number - 1) / 26)
        name.prepend(QChar(u'A' + static_cast<char16_t>((number - 1) % 26)));
    return name;
}

/// The characters a number takes with `decimals` decimals (and then grouping).
double numberWidth(double value, int decimals) {
    const double magnitude = std::fabs(value);
    // Below 1 the logarithm is negative, or infinite for 0, so the single leading digit is set
    // directly.
    const int digits = magnitude < 1.0 ? 1 : static_cast<int>(std::log10(magnitude)) + 1;
    // Separators, decimals and the point: 1234567.5 with 2 decimals has 7 digits and 2 + 2 + 1
    // more, 12 characters as in "1,234,567.50". Without decimals the format does not group, so
    // nothing is added.
    const int grouping = decimals > 0 ? (digits - 1) / 3 + decimals + 1 : 0;
    return digits + grouping + (value < 0 ? 1 : 0);
}

/// One workbook being written: formats shared by every sheet, cell writing and column fitting.
class Workbook {
public:
    Workbook(const QString& path, const TableLayout& layout) {
        lxw_workbook_options options{};
        // In this mode the library keeps only the current row of each sheet and flushes it when a
        // later one starts. Each sheet must therefore be filled from top to bottom, but the rows
        // and totals sheets can take turns.
        options.constant_memory = LXW_TRUE;
        m_book.reset(workbook_new_opt(QFile::encodeName(path).constData(), &options));
        if (!m_book)
            throw ReportError(u"Cannot create the spreadsheet"_s);
        // Named buffers, because the properties hold bare pointers into them until
        // workbook_set_properties has copied the strings.
        const QByteArray title = layout.title.toUtf8();
        const QByteArray subject = layout.subject.toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.constData());
        properties.subject = const_cast<char*>(subject.constData());
        workbook_set_properties(m_book.get(), &properties);
        m_header = workbook_add_format(m_book.get());
        format_set_bold(m_header);
        format_set_bottom(m_header, LXW_BORDER_THIN);
        m_date = numberFormat("dd/mm/yyyy");
        m_dateTime = numberFormat("dd/mm/yyyy hh:mm:ss");
    }

    // The sheet belongs to the workbook. The library returns null for a name Excel does not
    // accept, such as one longer than 31 characters or already in use.
    lxw_worksheet* addSheet(const QString& name) {
        lxw_worksheet* sheet = workbook_add_worksheet(m_book.get(), name.toUtf8().constData());
        if (!sheet)
            throw ReportError(u"Cannot add the sheet \"%1\" to the spreadsheet"_s.arg(name));
        return sheet;
    }

    /// The header row of captions, which also start the column widths.
    void writeHeader(lxw_worksheet* sheet, const std::vector<QString>& captions,
                     std::vector<double>& widths) {
        // Gives `widths` one entry per caption; the cell writers index it by column without a
        // check, so later cells must stay within the header's columns.
        widths.assign(captions.size(), 0.0);
        for (std::size_t column = 0; column < captions.size(); ++column) {
            writeText(sheet, 0, column, captions[column], m_header, widths);
            widths[column] += 2.0; // room for the filter button
        }
    }

    /// A value as its column's kind asks: numbers and dates as numbers with their format.
    void writeValue(lxw_worksheet* sheet, std::int64_t row, std::size_t column,
                    const ReportValue& value, const TableColumn& design,
                    std::vector<double>& widths) {
        // A null leaves the cell unwritten and the width as it was.
        if (value.isNull())
            return;
        // Tested before the column's kind, so text in a Number or Date column stays a string cell.
        if (value.type() == ReportValue::Type::Text) {
            writeText(sheet, row, column, value.text(), nullptr, widths);
            return;
        }
        switch (design.kind) {
        case CellKind::Number:
            writeNumber(sheet, row, column, value.toDouble(), design.decimals, widths);
            return;
        case CellKind::Date: {
            const double day = value.toDouble();
            // The whole part counts days and the fraction is the time: 45000 shows as a date
            // alone, 45000.5 as the same day at 12:00:00. The widths 10 and 19 are the lengths of
            // the two patterns.
            const bool midnight = day == std::floor(day);
            worksheet_write_number(sheet, rowIndex(row), columnIndex(column), day,
                                   midnight ? m_date : m_dateTime);
            widths[column] = std::max(widths[column], midnight ? 10.0 : 19.0);
            return;
        }
        case CellKind::Text:
            // A number or date in a Text column becomes a string in the module's formats, so the
            // spreadsheet does not treat it as a number.
            writeText(sheet, row, column, cellText(value, design, moduleFormatSettings()), nullptr,
                      widths);
            return;
        }
    }

    void writeText(lxw_worksheet* sheet, std::int64_t row, std::size_t column, const QString& text,
                   lxw_format* format, std::vector<double>& widths) {
        worksheet_write_string(sheet, rowIndex(row), columnIndex(column), text.toUtf8().constData(),
                               format);
        // Counts the QString's UTF-16 units rather than the UTF-8 bytes, so that accented letters
        // do not widen the column.
        widths[column] = std::max(widths[column], static_cast<double>(text.size()));
    }

    void writeNumber(lxw_worksheet* sheet, std::int64_t row, std::size_t column, double value,
                     int decimals, std::vector<double>& widths) {
        worksheet_write_number(sheet, rowIndex(row), columnIndex(column), value,
                               decimalsFormat(decimals));
        widths[column] = std::max(widths[column], numberWidth(value, decimals));
    }

    // Stores `value` as the formula's result, for programs that show a workbook without
    // recalculating it; the width is fitted to that value too.
    void writeFormula(lxw_worksheet* sheet, std::int64_t row, std::size_t column,
                      const QString& formula, double value, int decimals,
                      std::vector<double>& widths) {
        worksheet_write_formula_num(sheet, rowIndex(row), columnIndex(column),
                                    formula.toUtf8().constData(), decimalsFormat(decimals), value);
        widths[column] = std::max(widths[column], numberWidth(value, decimals));
    }

    // Must come after the sheet's last cell, when the widths are final. One character is added as
    // a margin before the cap: 20 becomes 21, 75 becomes 60.
    static void fitColumns(lxw_worksheet* sheet, const std::vector<double>& widths) {
        for (std::size_t column = 0; column < widths.size(); ++column)
            worksheet_set_column(sheet, columnIndex(column), columnIndex(column),
                                 std::min(widths[column] + 1.0, kMaxWidth), nullptr);
    }

    /// Writes the file; the workbook is gone afterwards.
    void close() {
        // workbook_close frees the workbook even when it fails, so ownership is released first;
        // otherwise the deleter would free it a second time. Sheet and format pointers are invalid
        // from here on.
        const lxw_error error = workbook_close(m_book.release());
        if (error != LXW_NO_ERROR)
            throw ReportError(
                u"Cannot write the spreadsheet: %1"_s.arg(QString::fromUtf8(lxw_strerror(error))));
    }

private:
    static lxw_row_t rowIndex(std::int64_t row) { return static_cast<lxw_row_t>(row); }
    static lxw_col_t columnIndex(std::size_t column) { return static_cast<lxw_col_t>(column); }

    // Each call adds another format to the workbook, which owns it.
    lxw_format* numberFormat(const char* pattern) {
        lxw_format* format = workbook_add_format(m_book.get());
        format_set_num_format(format, pattern);
        return format;
    }

    /// "#,##0.00" with `decimals` zeros after the point; whole numbers (keys, codes, counts)
    /// plain "0", as the report prints them.
    lxw_format* decimalsFormat(int decimals) {
        // One format per number of decimals, shared by all sheets; without the map every number
        // cell would add its own.
        auto found = m_decimals.find(decimals);
        if (found == m_decimals.end()) {
            const QByteArray pattern =
                decimals > 0 ? "#,##0." + QByteArray(decimals, '0') : QByteArray("0");
            found = m_decimals.emplace(decimals, numberFormat(pattern.constData())).first;
        }
        return found->second;
    }

    // Owns the formats below and every sheet handed out by addSheet.
    std::unique_ptr<lxw_workbook, WorkbookFree> m_book;
    lxw_format* m_header = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_dateTime = nullptr;
    std::map<int, lxw_format*> m_decimals;
};

/// The totals sheet: one row per closed group that has a total caption, then the grand total.
class TotalsSheet {
public:
    // Lays out the columns as the row's caption, one per group level, then one per total. `rows`
    // is needed only here, to turn field names into positions.
    TotalsSheet(Workbook& book, const TableLayout& layout, const SheetRows& rows)
        : m_book(book)
        , m_layout(layout)
        , m_sheet(book.addSheet(layout.totalsSheet))
        , m_rowsSheet(u"'"_s + QString(layout.rows.name).replace(u"'"_s, u"''"_s) + u"'!"_s) {
        std::vector<QString> captions{u"Total"_s};
        for (const TableGroup& group : layout.groups) {
            // Positions in the layout are also the column numbers on the rows sheet, as
            // writeRowsSheet keeps that order; the formulas' column letters rely on it.
            m_groupColumns.push_back(rows.position(group.field));
            captions.push_back(layout.rows.columns[m_groupColumns.back()].caption);
        }
        for (const TableTotal& total : layout.totals) {
            captions.push_back(total.caption);
            // A count can point at the first column, since ROWS looks at the height of the range
            // and not at its cells.
            m_totalColumns.push_back(
                total.kind == TableTotal::Kind::Sum ? rows.position(total.field) : 0);
        }
        book.writeHeader(m_sheet, captions, m_widths);
        worksheet_freeze_panes(m_sheet, 1, 0);
    }

    void add(const std::vector<GroupRun>& runs) {
        for (const GroupRun& run : runs) {
            // Level -1 is the run of all rows and must not be used as an index into the groups.
            const QString caption =
                run.level < 0 ? m_layout.grandTotalCaption
                              : m_layout.groups[static_cast<std::size_t>(run.level)].totalCaption;
            if (!caption.isEmpty())
                addRow(run, caption);
        }
    }

    void finish() { Workbook::fitColumns(m_sheet, m_widths); }

private:
    void addRow(const GroupRun& run, const QString& caption) {
        // Row 0 is the header, so the first total lands in row 1.
        ++m_row;
        m_book.writeText(m_sheet, m_row, 0, caption, nullptr, m_widths);
        // A run has the keys of its own level and those outside it, so the columns of inner levels
        // stay blank, and the grand total has none at all.
        for (std::size_t level = 0; level < run.keys.size(); ++level)
            m_book.writeValue(m_sheet, m_row, level + 1, run.keys[level],
                              m_layout.rows.columns[m_groupColumns[level]], m_widths);
        // Runs count sheet rows from 0 and cell references from 1: rows 1 to 3 in the third column
        // become $C$2:$C$4.
        const QString first = QString::number(run.firstRow + 1);
        const QString last = QString::number(run.lastRow + 1);
        // run.sums has entries for the Sum totals alone, in layout order, so it needs an index of
        // its own: with Count, Sum, Sum the last total reads sums[1].
        std::size_t sum = 0;
        for (std::size_t total = 0; total < m_layout.totals.size(); ++total) {
            const TableTotal& design = m_layout.totals[total];
            const QString column = columnName(m_totalColumns[total]);
            const QString range =
                m_rowsSheet + u"$"_s + column + u"$"_s + first + u":$"_s + column + u"$"_s + last;
            // Skips the caption and the group columns: with two groups the first total is in
            // column 3.
            const std::size_t position = m_groupColumns.size() + 1 + total;
            if (design.kind == TableTotal::Kind::Count)
                m_book.writeFormula(m_sheet, m_row, position, u"=ROWS("_s + range + u")"_s,
                                    static_cast<double>(run.rows), 0, m_widths);
            else
                m_book.writeFormula(m_sheet, m_row, position, u"=SUM("_s + range + u")"_s,
                                    run.sums[sum++], design.decimals, m_widths);
        }
    }

    Workbook& m_book;
    const TableLayout& m_layout;
    lxw_worksheet* m_sheet;
    // The rows sheet's name as a formula prefix, with apostrophes doubled: Year's rows becomes
    // 'Year''s rows'!.
    QString m_rowsSheet;
    std::vector<std::size_t> m_groupColumns;
    std::vector<std::size_t> m_totalColumns;
    std::vector<double> m_widths;
    // The last row written; 0 while there is only the header.
    std::int64_t m_row = 0;
};

std::vector<QString> captionsOf(const TableSheet& sheet) {
    std::vector<QString> captions;
    for (const TableColumn& column : sheet.columns)
        captions.push_back(column.caption);
    return captions;
}

/// A sheet of rows with its header row; returns the rows written. `eachRow` sees every row.
template <typename EachRow>
std::int64_t writeRowsSheet(Workbook& book, lxw_worksheet* sheet, SheetRows& rows,
                            EachRow&& eachRow) {
    std::vector<double> widths;
    book.writeHeader(sheet, captionsOf(rows.sheet()), widths);
    worksheet_freeze_panes(sheet, 1, 0);
    std::int64_t row = 0;
    for (bool more = rows.rows().first(); more; more = rows.rows().next()) {
        // The header takes row 0, so `row` is both the sheet row and the number of rows so far.
        // The limit is tested before any cell of the row is written.
        if (++row > kMaxSheetRows)
            throw ReportError(u"The report has more rows than the sheet \"%1\" holds (%2)"_s.arg(
                rows.sheet().name, QString::number(kMaxSheetRows)));
        for (std::size_t column = 0; column < rows.columnCount(); ++column)
            book.writeValue(sheet, row, column, rows.value(column), rows.sheet().columns[column],
                            widths);
        // Called while the pipeline still stands on this row, so the callback can read its values
        // through `rows`.
        eachRow(row);
    }
    const auto lastColumn = static_cast<lxw_col_t>(rows.columnCount() - 1);
    // Waits for the loop because the range needs the last row; with no rows it covers the header
    // alone.
    worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(row), lastColumn);
    Workbook::fitColumns(sheet, widths);
    return row;
}

} // namespace

std::int64_t writeXlsx(const TableLayout& layout, DataPipeline& rows, DataPipeline* extra,
                       const QString& fileName) {
    // Binds all columns first, so that a missing field throws before the temporary file is
    // created.
    SheetRows rowsSheet(layout.rows, rows);
    std::vector<std::size_t> groupColumns;
    for (const TableGroup& group : layout.groups)
        groupColumns.push_back(rowsSheet.position(group.field));
    // Keeps the order of the Sum totals, which TotalsSheet::addRow counts on when it reads
    // run.sums.
    std::vector<std::size_t> sumColumns;
    for (const TableTotal& total : layout.totals) {
        if (total.kind == TableTotal::Kind::Sum)
            sumColumns.push_back(rowsSheet.position(total.field));
    }
    std::unique_ptr<SheetRows> extraSheet;
    if (extra && !layout.extra.name.isEmpty())
        extraSheet = std::make_unique<SheetRows>(layout.extra, *extra);

    // Declared before the workbook and so destroyed after it: on an exception the workbook is
    // freed first, then the temporary file is removed.
    FileBeside file(fileName, u"the spreadsheet"_s);
    Workbook book(file.path(), layout);
    // Sheets appear in the order they are added: rows, totals, extra.
    lxw_worksheet* dataSheet = book.addSheet(layout.rows.name);
    TotalsSheet totals(book, layout, rowsSheet);
    GroupRuns runs(groupColumns.size(), sumColumns.size());
    // Buffers refilled for each row; GroupRuns copies the keys it needs when a group starts.
    std::vector<ReportValue> keys(groupColumns.size());
    std::vector<double> values(sumColumns.size());
    const std::int64_t written = writeRowsSheet(book, dataSheet, rowsSheet, [&](std::int64_t row) {
        for (std::size_t level = 0; level < groupColumns.size(); ++level)
            keys[level] = rowsSheet.value(groupColumns[level]);
        for (std::size_t sum = 0; sum < sumColumns.size(); ++sum)
            values[sum] = rowsSheet.value(sumColumns[sum]).toDouble();
        // Writes the totals of the groups that ended before this row, so finished groups need not
        // be kept until the end.
        totals.add(runs.add(keys, values, row));
    });
    // The last groups have no following row to close them; this ends them and adds the grand
    // total. With no rows it adds nothing, and the totals sheet has only its header.
    totals.add(runs.finish());
    totals.finish();
    if (extraSheet)
        writeRowsSheet(book, book.addSheet(layout.extra.name), *extraSheet, [](std::int64_t) {});
    // The library writes to the temporary's path only on closing, so the rename has to follow; the
    // other way round would put an empty file in the target's place.
    book.close();
    file.commit();
    return written;
}

} // namespace korva
