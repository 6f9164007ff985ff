// Reads back what the data export wrote: workbook sheets as cells, CSV files as fields.
#include "SpreadsheetFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

/// The column of a cell reference: "C7" -> 2.
std::size_t columnOf(const QString& reference) {
    // Reads the letters as a base-26 number with A as 1, then shifts to a zero-based index: "AB12"
    // gives 1, then 1 * 26 + 2 = 28, and returns 27. The reference must start with upper-case
    // letters.
    std::size_t column = 0;
    for (const QChar character : reference) {
        if (!character.isLetter())
            break;
        column = column * 26 + static_cast<std::size_t>(character.unicode() - u'A' + 1);
    }
    return column - 1;
}

} // namespace

const SheetCell& XlsxSheet::cell(std::size_t row, std::size_t column) const {
    // Static, so the reference returned for a position outside the sheet stays valid.
    static const SheetCell empty;
    if (row >= rows.size() || column >= rows[row].size())
        return empty;
    return rows[row][column];
}

QString zipEntry(const QString& file, const QString& entry) {
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, file, entry});
    // Waits up to five minutes. An unzip that cannot start, runs out of time or reports an error,
    // such as a missing entry, gives an empty text.
    if (!unzip.waitForFinished(300000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

XlsxSheet readXlsxSheet(const QString& file, int number) {
    XlsxSheet sheet;
    // An empty text makes the reader fail on its first token, which ends the loop and returns an
    // empty sheet.
    QXmlStreamReader xml(zipEntry(file, u"xl/worksheets/sheet%1.xml"_s.arg(number)));
    SheetCell* cell = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"row"_s) {
            const auto row = attributes.value(u"r"_s).toULongLong() - 1;
            // Row numbers count from 1, so r="3" after row 1 makes three rows and leaves the
            // second empty. Rows must come in ascending order: a smaller number would cut off
            // later ones, and back() below must be the current row.
            sheet.rows.resize(row + 1);
        } else if (name == u"c"_s) {
            auto& row = sheet.rows.back();
            const std::size_t column = columnOf(attributes.value(u"r"_s).toString());
            row.resize(std::max(row.size(), column + 1));
            cell = &row[column];
            // A cell without a type attribute is numeric by default in this format, so a blank
            // cell that only carries a style counts as a number as well.
            cell->number = attributes.value(u"t"_s).isEmpty();
        } else if (name == u"v"_s || name == u"t"_s) {
            cell->text = xml.readElementText();
        } else if (name == u"f"_s) {
            cell->formula = xml.readElementText();
        } else if (name == u"pane"_s) {
            sheet.frozenAt = attributes.value(u"topLeftCell"_s).toString();
        } else if (name == u"autoFilter"_s) {
            sheet.autoFilter = attributes.value(u"ref"_s).toString();
        } else if (name == u"col"_s) {
            sheet.widths.push_back(attributes.value(u"width"_s).toDouble());
        }
    }
    return sheet;
}

std::vector<QStringList> readCsv(const QString& file, QChar separator, bool* hadMark) {
    QFile input(file);
    // On this return hadMark is left untouched.
    if (!input.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = input.readAll();
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    if (hadMark)
        *hadMark = mark;
    const QString text = QString::fromUtf8(mark ? bytes.mid(3) : bytes);

    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (quoted) {
            // The doubled quote must be tested before the closing one. With ';' as separator,
            // "a""b;c" is a single field holding a"b;c.
            if (character == u'"' && at + 1 < text.size() && text[at + 1] == u'"') {
                field += u'"';
                ++at;
            } else if (character == u'"') {
                quoted = false;
            } else {
                field += character;
            }
        } else if (character == u'"') {
            quoted = true;
        } else if (character == separator) {
            record << field;
            field.clear();
        } else if (character == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
            // Only CR LF outside quotes ends a record; a lone CR or LF is kept as part of the
            // field.
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            ++at;
        } else {
            field += character;
        }
    }
    // Adds a last record that has no line break after it: "a;" gives the fields "a" and "". After
    // a final CR LF both are empty, so no extra record appears.
    if (!field.isEmpty() || !record.isEmpty())
        records.push_back(record << field);
    return records;
}

} // namespace korva::test
