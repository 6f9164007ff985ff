// One value of a table looked up by key.
#include "ReportFieldLookup.h"

#include "platform/data/Query.h"

namespace korva {

// Builds a one-column SELECT, binds the key and reads the first row; the names are concatenated
// because a bind parameter can stand only for a value.
std::optional<QString> ReportFieldLookup(Connection& connection, const QString& table,
                                         const QString& field, const QString& keyField,
                                         const QString& extraCondition, const QVariant& keyValue) {
    Query query(connection);
    QStringList lines{QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table +
                      QStringLiteral(" WHERE ") + keyField + QStringLiteral(" = :1")};
    // AND binds tighter than OR: without the parentheses, "A = 1 OR B = 2" would match rows of
    // other keys.
    if (!extraCondition.isEmpty())
        lines.append(QStringLiteral("AND (") + extraCondition + QStringLiteral(")"));
    query.setSql(lines);
    query.paramByName(QStringLiteral("1")).setValue(keyValue);
    query.open();
    // Keeps a missing row distinct from a null field.
    if (query.isEmpty())
        return std::nullopt;
    return query.field(0).asString();
}

} // namespace korva
