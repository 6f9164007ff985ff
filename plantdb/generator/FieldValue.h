// One value of a generated row, as every database writer receives it.
#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace korva::plantdb {

/// A calendar date-time without time zone, in whole seconds since 1970-01-01 00:00:00.
struct Timestamp {
    qint64 seconds = 0;

    /// "YYYY-MM-DD HH:MM:SS", the text form both SQLite storage and PostgreSQL accept.
    QByteArray toText() const;
    friend bool operator==(Timestamp, Timestamp) = default;
};

/// Null, whole number, decimal, text, bytes or date-time.
using FieldValue = std::variant<std::monostate, qint64, double, QString, QByteArray, Timestamp>;

} // namespace korva::plantdb
