// The statement a lookup dialog runs: the caller's SELECT wrapped in an outer query whose
// WHERE and ORDER BY lines are rewritten between two marker comments.
#pragma once

#include "platform/data/Dialect.h"

#include <QString>
#include <QStringList>

namespace korva {

QString whereMarker();   ///< "/* Clausula WHERE */"
QString orderByMarker(); ///< "/* Clausula ORDER BY */"

/// The single-row dialog's layout: "SELECT * FROM (", sql, ")", the two markers and, for a
/// non-blank orderField, "ORDER BY" with the trimmed name quoted. PostgreSQL before 16 needs
/// a name for a subquery in FROM, so there the closing line names it.
QStringList pesquisaStatement(const QString& sql, const QString& orderField, Dialect dialect);

/// The multi-select dialog's layout: "SELECT T.*  FROM (", sql, ") T ", the two markers.
QStringList reportStatement(const QString& sql);

/// The last line that is exactly `marker` (blanks around it aside), or -1. Whole-line
/// matching keeps a column named like a marker from being taken for one.
qsizetype findMarker(const QStringList& lines, const QString& marker);

/// Replaces the lines from the WHERE marker up to the ORDER BY marker by the WHERE marker and
/// `condition`. Throws std::logic_error when a marker is missing.
void replaceSearchCondition(QStringList& lines, const QString& condition);

/// Replaces the ORDER BY marker and every line after it by the marker and "ORDER BY" with
/// `column` quoted. Throws std::logic_error when the marker is missing.
void replaceOrderBy(QStringList& lines, const QString& column);

} // namespace korva
