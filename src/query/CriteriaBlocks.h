// Switching the optional filter clauses ("criteria blocks") of a query's SQL text.
#pragma once

#include <QString>
#include <QStringList>

namespace korva {

/// Turns the criteria blocks of each name on (enable) or off, names in list order, and
/// returns the new text. sqlText is the whole statement: a query's lines joined by CR LF with
/// a CR LF after the last one (the caller joins and splits the lines).
///
/// A block named N is "/*N(I)*/ sql /*N(F)*/" when on and "/*N(R) sql N(R)*/" (one comment,
/// each ':' written "**") when off. Every block of the name is switched; markers are matched
/// exactly and case-sensitively. Malformed texts never hang and never touch text outside the
/// blocks switched: a name whose next closing marker stands ahead of (or inside) its next
/// opening marker is left as it is from there on, and so is an opening marker without a
/// closing marker after it.
QString switchCriteriaBlocks(const QString& sqlText, const QStringList& names, bool enable);

} // namespace korva
