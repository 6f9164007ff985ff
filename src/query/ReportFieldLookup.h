// One value of a table looked up by key.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace korva {

class Connection;

/// "SELECT field FROM table WHERE keyField = :1", plus a line "AND (extraCondition)" when that
/// is not empty, with keyValue bound to ":1" with its own type. table, field, keyField and
/// extraCondition are written into the statement as they stand: they must be constants of the
/// calling code, never text a user typed. Returns the first column of the first row as text
/// (empty for null), or nothing when no row matches. Database errors propagate.
std::optional<QString> ReportFieldLookup(Connection& connection, const QString& table,
                                         const QString& field, const QString& keyField,
                                         const QString& extraCondition, const QVariant& keyValue);

} // namespace korva
