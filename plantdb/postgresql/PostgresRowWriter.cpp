/*
 * Turns rows of typed values into the text stream of a COPY command. beginTable() starts the COPY
 * and fixes the column count, writeRow() appends encoded rows to a buffer that goes out whenever
 * it is full, and endTable() sends the rest and ends the COPY. The calls must come in that order,
 * one table at a time, since they share the connection, the buffer and the column count.
 */
#include "plantdb/postgresql/PostgresRowWriter.h"

#include "plantdb/postgresql/PgConnection.h"
#include "plantdb/runtime/PlantDbError.h"

#include <charconv>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

namespace {

constexpr qsizetype flushSize = 1 << 20;

// A raw tab or newline would be read as the end of a column or row, and a text of \N as null;
// doubling its backslash keeps it text. Going byte by byte works because UTF-8 never uses these
// codes inside a longer character.
void appendEscaped(QByteArray& line, const QByteArray& text) {
    for (const char c : text) {
        switch (c) {
        case '\\':
            line.append("\\\\");
            break;
        case '\t':
            line.append("\\t");
            break;
        case '\n':
            line.append("\\n");
            break;
        case '\r':
            line.append("\\r");
            break;
        default:
            line.append(c);
        }
    }
}

} // namespace

PostgresRowWriter::PostgresRowWriter(PgConnection& connection)
    : m_connection(connection) {}

void PostgresRowWriter::appendValue(QByteArray& line, const FieldValue& value) {
    struct Writer {
        QByteArray& line;
        void operator()(std::monostate) const { line.append("\\N"); }
        void operator()(qint64 number) const { line.append(QByteArray::number(number)); }
        // The shortest form of a double takes at most 24 characters, so 32 suffice; to_chars adds
        // no terminator, hence the length taken from result.ptr.
        void operator()(double number) const {
            char text[32];
            const auto result = std::to_chars(text, text + sizeof text, number);
            line.append(text, result.ptr - text);
        }
        void operator()(const QString& text) const { appendEscaped(line, text.toUtf8()); }
        void operator()(const QByteArray& bytes) const {
            // bytea's input form is \x and hex digits; COPY's text form doubles the backslash.
            line.append("\\\\x");
            line.append(bytes.toHex());
        }
        void operator()(Timestamp stamp) const { line.append(stamp.toText()); }
    };
    std::visit(Writer{line}, value);
}

void PostgresRowWriter::beginTable(const TableRows& table) {
    // The generator's names are plain upper-case identifiers; unquoted, they fold to the
    // schema's lower-case names.
    m_connection.beginCopy(
        u"COPY %1.%2 (%3) FROM STDIN"_s.arg(table.schema, table.name, table.columns.join(u", "_s)));
    m_table = table.schema + u'.' + table.name;
    m_tables.append(m_table);
    m_columns = table.columns.size();
    m_buffer.clear();
    m_buffer.reserve(flushSize + 4096);
}

void PostgresRowWriter::writeRow(std::span<const FieldValue> values) {
    if (qsizetype(values.size()) != m_columns)
        throw PlantDbError(u"a row of %1 has %2 values for %3 columns"_s.arg(m_table)
                               .arg(values.size())
                               .arg(m_columns));
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_buffer.append('\t');
        appendValue(m_buffer, values[i]);
    }
    m_buffer.append('\n');
    // Tested after a whole row, so a block can pass the limit: 1,048,570 bytes plus a 40-byte row
    // go out as 1,048,610.
    if (m_buffer.size() >= flushSize) {
        m_connection.send(m_buffer);
        m_buffer.clear();
    }
}

void PostgresRowWriter::endTable() {
    if (!m_buffer.isEmpty())
        m_connection.send(m_buffer);
    m_buffer.clear();
    m_connection.finishCopy();
}

} // namespace korva::plantdb
