// The two interfaces every database driver implements: an open connection and a statement.
#pragma once

#include "platform/core/DateTime.h"
#include "platform/data/DataType.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlParameters.h"

#include <QByteArrayView>
#include <QString>

#include <any>
#include <memory>
#include <vector>

namespace korva {

class Param;

/// The storage class of one value, for columns whose kind follows from their values.
enum class ValueKind { Null, Integer, Real, Text, Bytes };

/// What a typed read found.
enum class ReadStatus {
    Null,
    Value,
    Invalid, ///< the value cannot be read as the requested type (text in a number column)
};

/// One statement, prepared on an open driver connection. Every method throws DatabaseError
/// with the driver's message and the statement text on failure.
class DriverStatement {
public:
    virtual ~DriverStatement() = default;

    /// Positional values, one per placeholder position of the connection's style.
    virtual void bind(const std::vector<const Param*>& values) = 0;
    /// Asks, before execute(), for the rows to come from the server as next() needs them
    /// rather than all at once: the statement then stays open while they are read. Drivers
    /// whose rows always come that way ignore it.
    virtual void streamRows() {}
    /// Runs the statement; rows, if any, are then read with next().
    virtual void execute() = 0;
    /// The result columns (none for a statement without rows); valid after execute().
    virtual std::vector<ColumnDescription> columns() = 0;
    /// Moves to the next row; false after the last one.
    virtual bool next() = 0;

    /// The type a column of undeclared kind takes when no row gives it a value.
    virtual DataType typeWithoutValues(int /*column*/) { return DataType::String; }

    virtual ValueKind valueKind(int column) = 0;
    virtual ReadStatus readInt64(int column, qint64& value) = 0;
    virtual ReadStatus readDouble(int column, double& value) = 0;
    virtual ReadStatus readDateTime(int column, DateTime& value) = 0;
    /// UTF-8 text, valid until the next call on this statement.
    virtual ReadStatus readText(int column, QByteArrayView& value) = 0;
    /// Raw bytes, valid until the next call on this statement.
    virtual ReadStatus readBytes(int column, QByteArrayView& value) = 0;
};

/// One open native connection; closing is destroying it. Statements never outlive it.
class DriverConnection {
public:
    virtual ~DriverConnection() = default;

    virtual Dialect dialect() const = 0;
    virtual PlaceholderStyle placeholderStyle() const = 0;
    /// Prepares one statement written with this driver's placeholders.
    virtual std::unique_ptr<DriverStatement> prepare(const QString& sql) = 0;
    /// The native connection handle (sqlite3*, PGconn*), for a session hook.
    virtual std::any nativeHandle() const = 0;
    /// Whether the session is gone (the server closed it, the network dropped it), as far as
    /// can be told without a round trip to the server. A statement that fails this way leaves
    /// it true.
    virtual bool sessionLost() = 0;
};

} // namespace korva
