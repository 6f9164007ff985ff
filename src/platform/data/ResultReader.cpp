// The fetch loop: driver values into typed columns.
#include "platform/data/ResultReader.h"

#include "platform/core/Errors.h"
#include "platform/data/Driver.h"

#include <QSet>

#include <limits>

namespace korva {

namespace {

using Storage = ColumnData::Storage;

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
    case DataType::Unknown:
    case DataType::String:
    case DataType::Bytes:
        break;
    }
    return Storage::Text;
}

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

class Reader {
public:
    Reader(DriverStatement& statement, RowTable& table, const std::vector<TypeMapRule>& rules)
        : m_statement(statement)
        , m_table(table)
        , m_rules(rules) {}

    void readCell(int column) {
        ColumnDescription& description = m_table.columns[size_t(column)];
        ColumnData& data = m_table.data[size_t(column)];
        if (description.type == DataType::Unknown && !decide(column))
            return;
        if (description.type == DataType::Int64 && isTypedFromValues(column) &&
            m_statement.valueKind(column) == ValueKind::Real)
            promoteToDouble(column);
        ReadStatus status = ReadStatus::Invalid;
        switch (data.storage()) {
        case Storage::Int32:
        case Storage::Int64: {
            qint64 value = 0;
            status = m_statement.readInt64(column, value);
            const qint64 limit = integerLimit(description.type);
            if (status == ReadStatus::Value && (value > limit || value < -limit - 1))
                status = ReadStatus::Invalid;
            if (status == ReadStatus::Value)
                data.appendInteger(value);
            break;
        }
        case Storage::Double: {
            double value = 0.0;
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
        if (status == ReadStatus::Null)
            data.appendNull();
        else if (status == ReadStatus::Invalid)
            throw DatabaseError(QStringLiteral("Row %1 of column '%2' holds a value that is "
                                               "not a valid %3")
                                    .arg(m_table.rowCount + 1)
                                    .arg(description.name, dataTypeName(description.type)));
    }

private:
    /// Types a column without a declared kind from its first non-null value; false (and a
    /// null appended) while the values are null.
    bool decide(int column) {
        const ValueKind kind = m_statement.valueKind(column);
        ColumnData& data = m_table.data[size_t(column)];
        if (kind == ValueKind::Null) {
            data.appendNull();
            return false;
        }
        ColumnDescription& description = m_table.columns[size_t(column)];
        description.type = typeOfValue(kind);
        description.type = mapColumnType(m_rules, description);
        m_typedFromValues.insert(column);
        const DataType type = description.type;
        ColumnData typed(storageOf(type));
        for (qsizetype row = 0; row < data.size(); ++row)
            typed.appendNull();
        data = std::move(typed);
        return true;
    }

    bool isTypedFromValues(int column) const { return m_typedFromValues.contains(column); }

    /// An expression column typed as integers from its first values that then meets a
    /// fraction (a SUM over whole and fractional weights) becomes a column of doubles.
    void promoteToDouble(int column) {
        ColumnData& data = m_table.data[size_t(column)];
        ColumnData doubles(Storage::Double);
        for (qsizetype row = 0; row < data.size(); ++row) {
            if (data.isNull(row))
                doubles.appendNull();
            else
                doubles.appendDouble(double(data.integer(row)));
        }
        data = std::move(doubles);
        m_table.columns[size_t(column)].type = DataType::Double;
    }

    DriverStatement& m_statement;
    RowTable& m_table;
    const std::vector<TypeMapRule>& m_rules;
    QSet<int> m_typedFromValues;
};

/// A name that an earlier column already has gets "_1", "_2"... so every field can be found.
void makeNamesUnique(std::vector<ColumnDescription>& columns) {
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

RowTable readRows(DriverStatement& statement, const std::vector<TypeMapRule>& rules) {
    RowTable table;
    table.columns = statement.columns();
    makeNamesUnique(table.columns);
    for (ColumnDescription& column : table.columns) {
        column.type = mapColumnType(rules, column);
        table.data.emplace_back(storageOf(column.type));
    }
    const int columnCount = int(table.columns.size());
    Reader reader(statement, table, rules);
    while (statement.next()) {
        for (int column = 0; column < columnCount; ++column)
            reader.readCell(column);
        ++table.rowCount;
    }
    for (int column = 0; column < columnCount; ++column) {
        ColumnDescription& description = table.columns[size_t(column)];
        if (description.type == DataType::Unknown)
            description.type = statement.typeWithoutValues(column);
    }
    return table;
}

} // namespace korva
