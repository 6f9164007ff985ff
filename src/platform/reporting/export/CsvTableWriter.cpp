// A sheet of rows as a CSV file.
#include "CsvTableWriter.h"

#include "SheetRows.h"
#include "platform/reporting/devices/OutputFile.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Writes are gathered into blocks of this size: the output file writes straight through.
constexpr qsizetype kBlockBytes = 1 << 20;

// Collects fields into a line and lines into a block, so the file sees few large writes. There is
// no flush on destruction: the user has to call flush() after the last line.
class CsvLines {
public:
    CsvLines(OutputFile& file, QChar separator)
        : m_file(file)
        , m_separator(separator) {
        // The extra room takes the line that carries the block past its limit, as the size is
        // tested after appending.
        m_block.reserve(kBlockBytes + 4096);
        // The UTF-8 byte order mark, which tells readers such as spreadsheets how the text is
        // encoded.
        m_block.append("\xEF\xBB\xBF");
    }

    void addField(const QString& text) {
        // A flag is needed because m_line is still empty after an empty first field, yet the
        // second field needs its separator.
        if (!m_lineStart)
            m_line.append(m_separator);
        m_line.append(csvField(text, m_separator));
        m_lineStart = false;
    }

    void endLine() {
        m_line.append(u"\r\n"_s);
        m_block.append(m_line.toUtf8());
        m_line.clear();
        m_lineStart = true;
        if (m_block.size() >= kBlockBytes)
            flush();
    }

    void flush() {
        // A short write counts as a failure just like an error return.
        if (m_file.device().write(m_block) != m_block.size())
            m_file.failWrite();
        m_block.clear();
    }

private:
    OutputFile& m_file;
    QChar m_separator;
    QByteArray m_block;
    QString m_line;
    bool m_lineStart = true;
};

} // namespace

// A decimal comma would clash with a comma separator, so 1,5 would need quotes.
QChar csvSeparator(const FormatSettings& settings) {
    return settings.decimalSeparator == u',' ? u';' : u',';
}

QString csvField(const QString& text, QChar separator) {
    const bool quote = text.contains(separator) || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r');
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added: 5" pipe becomes "5"" pipe".
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

std::int64_t writeCsv(const TableSheet& sheet, DataPipeline& rows, const QString& fileName,
                      const FormatSettings& settings) {
    SheetRows sheetRows(sheet, rows);
    OutputFile file(fileName, u"the CSV file"_s);
    CsvLines lines(file, csvSeparator(settings));
    for (const TableColumn& column : sheet.columns)
        lines.addField(column.caption);
    lines.endLine();

    // Counts data rows without the caption line, so an empty pipeline yields a file with captions
    // and a result of 0.
    std::int64_t count = 0;
    for (bool more = rows.first(); more; more = rows.next()) {
        for (std::size_t position = 0; position < sheet.columns.size(); ++position)
            lines.addField(cellText(sheetRows.value(position), sheet.columns[position], settings));
        lines.endLine();
        ++count;
    }
    // Must precede commit(), as the last lines, usually less than a full block, are still in
    // memory.
    lines.flush();
    file.commit();
    return count;
}

} // namespace korva
