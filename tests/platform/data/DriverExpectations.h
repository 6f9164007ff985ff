// Checks the driver tests share: how expressions are typed and what a failure looks like.
#pragma once

#include "platform/data/DataType.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace korva {
class Query;
}

namespace korva::test {

/// An SQL expression, the field type it must give and its text in Brazilian formats.
struct ExpressionType {
    const char* expression;
    DataType type;
    const char* text;
};

/// Opens `query` on the selection of every expression as column C0, C1... and checks each
/// field's type and text; the query stays open for further checks.
void expectExpressionTypes(Query& query, std::span<const ExpressionType> rows);

/// Reads every row of `query` kept in memory, then again forward only, as one text per row
/// (the fields' texts joined by "|"), and expects the same texts and, after the last row, the
/// same field types. Returns the texts.
QStringList expectStreamedRowsAsKept(Query& query);

/// Runs `action` and expects a DatabaseError whose message holds `words` and none of `hidden`,
/// with no blanks around it, and whose SQLSTATE starts with `sqlStatePrefix`. Returns the
/// message (empty when there was no such error).
QString expectDatabaseError(const std::function<void()>& action, const QString& words,
                            const QString& sqlStatePrefix, const QStringList& hidden);

} // namespace korva::test
