// The fetch loop: driver values into typed columns, all at once or a block at a time.
#include "platform/data/ResultReader.h"

#include "platform/core/Errors.h"
#include "platform/data/Driver.h"

#include <QSet>

#include <limits>

namespace korva {

namespace {

using Storage = ColumnData::Storage;

// Whatever chooses a column's storage asks this function, so type and storage stay in step. SByte
// and Int16 share the 32-bit storage with Int32; it does not enforce their narrower ranges, which
// readCell() checks through integerLimit().
Storage storageOf(DataType type) {
    switch (type) {
    case DataType::SByte:
    case DataType::Int16:
    case DataType::Int32:
        return Storage::Int32;
    case DataType::Int64:
    case DataType::BCD:
        return Storage::Int64;
    case DataType::Double:
    case DataType::FmtBCD:
    case DataType::DriverDateTime:
    case DataType::DateTimeStamp:
        return Storage::Double;
    // An Unknown column has met only nulls so far, so text storage merely holds their places until
    // decide() replaces it.
    case DataType::Unknown:
    case DataType::String:
    case DataType::Bytes:
        break;
    }
    return Storage::Text;
}

// Gives decide() the type to start from, before the map rules. Null never arrives from there,
// because decide() returns earlier on a null.
DataType typeOfValue(ValueKind kind) {
    switch (kind) {
    case ValueKind::Integer:
        return DataType::Int64;
    case ValueKind::Real:
        return DataType::Double;
    case ValueKind::Bytes:
        return DataType::Bytes;
    case ValueKind::Null:
    case ValueKind::Text:
        break;
    }
    return DataType::String;
}

/// The largest value a column of `type` holds in its integer storage.
qint64 integerLimit(DataType type) {
    switch (type) {
    case DataType::SByte:
        return std::numeric_limits<qint8>::max();
    case DataType::Int16:
        return std::numeric_limits<qint16>::max();
    case DataType::Int32:
        return std::numeric_limits<qint32>::max();
    default:
        return std::numeric_limits<qint64>::max();
    }
}

/// A name that an earlier column already has gets "_1", "_2"... so every field can be found.
void makeNamesUnique(std::vector<ColumnDescription>& columns) {
    // Holds upper-case names, so "ID" and "id" clash. The suffix is added to the column's own name
    // and tried again until free: "ID", "id", "ID_1" become "ID", "id_1", "ID_1_1".
    QSet<QString> taken;
    for (ColumnDescription& column : columns) {
        QString name = column.name;
        for (int suffix = 1; taken.contains(name.toUpper()); ++suffix)
            name = column.name + u'_' + QString::number(suffix);
        taken.insert(name.toUpper());
        column.name = name;
    }
}

} // namespace

ResultReader::ResultReader(DriverStatement& statement, const std::vector<TypeMapRule>& rules)
    : m_statement(statement)
    , m_rules(rules)
    , m_columns(statement.columns()) {
    // Renaming comes first, so mapColumnType() and every later table see the final names.
    makeNamesUnique(m_columns);
    for (ColumnDescription& column : m_columns) {
        column.type = mapColumnType(rules, column);
        // The vector's size before the push is the index of the current column. The driver is
        // asked now because shownColumns() may run after the statement is gone.
        m_typesWithoutValues.push_back(
            statement.typeWithoutValues(int(m_typesWithoutValues.size())));
    }
}

RowTable ResultReader::emptyTable() const {
    RowTable table;
    table.columns = m_columns;
    for (const ColumnDescription& column : m_columns)
        table.data.emplace_back(storageOf(column.type));
    return table;
}

void ResultReader::clear(RowTable& table) const {
    for (size_t column = 0; column < table.data.size(); ++column) {
        ColumnData& data = table.data[column];
        // The table's types may be newer than its storage: RowStream::fill() puts in the types
        // reached by earlier blocks before it calls this. A block created while a column was
        // Unknown has text storage, which is replaced here once the column has become, say,
        // Double.
        const Storage storage = storageOf(table.columns[column].type);
        if (data.storage() == storage)
            data.clear();
        else
            data = ColumnData(storage);
    }
    table.rowCount = 0;
}

bool ResultReader::read(RowTable& table, qsizetype maxRows) {
    const int columnCount = int(table.columns.size());
    // The limit is tested before next(), so a block that ends exactly on the last row still
    // returns true. With 3 rows and maxRows 3, the first read gives 3 rows and true, the second
    // adds none and returns false.
    for (qsizetype read = 0; maxRows < 0 || read < maxRows; ++read) {
        if (!m_statement.next())
            return false;
        for (int column = 0; column < columnCount; ++column)
            readCell(table, column);
        // Counted only once every cell is in. rowCount belongs to this table, while m_rowsRead
        // runs on across blocks for the error message.
        ++table.rowCount;
        ++m_rowsRead;
    }
    return true;
}

std::vector<ColumnDescription> ResultReader::shownColumns(const RowTable& table) const {
    std::vector<ColumnDescription> columns = table.columns;
    for (size_t column = 0; column < columns.size(); ++column) {
        // Only the returned copy gets the driver's type. The table's column stays Unknown, so a
        // later row can still type it from a value.
        if (columns[column].type == DataType::Unknown)
            columns[column].type = m_typesWithoutValues[column];
    }
    return columns;
}

void ResultReader::readCell(RowTable& table, int column) {
    ColumnDescription& description = table.columns[size_t(column)];
    ColumnData& data = table.data[size_t(column)];
    // On false the null is already appended, and going on would add a second value for this row.
    // On true, `data` refers to the same element with its new storage, which the switch below then
    // uses.
    if (description.type == DataType::Unknown && !decide(table, column))
        return;
    // Only a column typed from its values may change to doubles; one declared as Int64 keeps its
    // type and is read with readInt64().
    if (description.type == DataType::Int64 && m_typedFromValues.contains(column) &&
        m_statement.valueKind(column) == ValueKind::Real)
        promoteToDouble(table, column);
    ReadStatus status = ReadStatus::Invalid;
    switch (data.storage()) {
    case Storage::Int32:
    case Storage::Int64: {
        qint64 value = 0;
        status = m_statement.readInt64(column, value);
        // The lower bound is -limit - 1: an SByte column accepts -128 to 127, and 128 becomes
        // Invalid. For 64-bit types this gives the smallest qint64 without overflow.
        const qint64 limit = integerLimit(description.type);
        if (status == ReadStatus::Value && (value > limit || value < -limit - 1))
            status = ReadStatus::Invalid;
        if (status == ReadStatus::Value)
            data.appendInteger(value);
        break;
    }
    case Storage::Double: {
        double value = 0.0;
        // Dates share the double storage but need the driver's own date conversion.
        status = description.type == DataType::DriverDateTime ||
                         description.type == DataType::DateTimeStamp
                     ? m_statement.readDateTime(column, value)
                     : m_statement.readDouble(column, value);
        if (status == ReadStatus::Value)
            data.appendDouble(value);
        break;
    }
    case Storage::Text: {
        QByteArrayView value;
        status = description.type == DataType::Bytes ? m_statement.readBytes(column, value)
                                                     : m_statement.readText(column, value);
        if (status == ReadStatus::Value)
            data.appendText(value);
        break;
    }
    }
    // Nulls are appended here for every storage kind, so each row adds exactly one entry per
    // column. The current row is not counted yet, hence the + 1: after 200 whole rows the message
    // names row 201.
    if (status == ReadStatus::Null)
        data.appendNull();
    else if (status == ReadStatus::Invalid)
        throw DatabaseError(QStringLiteral("Row %1 of column '%2' holds a value that is "
                                           "not a valid %3")
                                .arg(m_rowsRead + 1)
                                .arg(description.name, dataTypeName(description.type)));
}

/// Types a column without a declared kind from its first non-null value; false (and a null
/// appended) while the values are null.
bool ResultReader::decide(RowTable& table, int column) {
    const ValueKind kind = m_statement.valueKind(column);
    ColumnData& data = table.data[size_t(column)];
    if (kind == ValueKind::Null) {
        data.appendNull();
        return false;
    }
    ColumnDescription& description = table.columns[size_t(column)];
    description.type = typeOfValue(kind);
    // The rules run again now that the type is known, and the storage below follows their answer,
    // not the raw kind.
    description.type = mapColumnType(m_rules, description);
    m_typedFromValues.insert(column);
    // Earlier rows of this table were all null, so the new storage starts with as many nulls to
    // keep row indexes aligned. After two nulls, a 7 in the third row lands at index 2, appended
    // by readCell().
    ColumnData typed(storageOf(description.type));
    for (qsizetype row = 0; row < data.size(); ++row)
        typed.appendNull();
    data = std::move(typed);
    return true;
}

/// An expression column typed as integers from its first values that then meets a fraction
/// (a SUM over whole and fractional weights) becomes a column of doubles.
void ResultReader::promoteToDouble(RowTable& table, int column) {
    ColumnData& data = table.data[size_t(column)];
    ColumnData doubles(Storage::Double);
    // Values 3 and null followed by 2.5 become 3.0 and null here; readCell() then appends the 2.5.
    // Only this table is converted, not blocks handed out before.
    for (qsizetype row = 0; row < data.size(); ++row) {
        if (data.isNull(row))
            doubles.appendNull();
        else
            doubles.appendDouble(double(data.integer(row)));
    }
    data = std::move(doubles);
    // With the type changed, readCell() no longer sees Int64 and reads the following rows as
    // doubles.
    table.columns[size_t(column)].type = DataType::Double;
}

RowTable readRows(DriverStatement& statement, const std::vector<TypeMapRule>& rules) {
    ResultReader reader(statement, rules);
    RowTable table = reader.emptyTable();
    reader.read(table, -1);
    // Taken after the read, since the rows themselves may have settled or changed the types.
    table.columns = reader.shownColumns(table);
    return table;
}

} // namespace korva
