// The statement a lookup dialog runs and its rewritable WHERE and ORDER BY lines.
#include "LookupStatement.h"

#include "SearchCondition.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// Turns findMarker's -1 into an exception, so the two rewriting functions can use the result as an
// index without checking it again.
qsizetype requireMarker(const QStringList& lines, const QString& marker) {
    const qsizetype at = findMarker(lines, marker);
    if (at < 0)
        throw std::logic_error("lookup statement without its marker line: " + marker.toStdString());
    return at;
}

QString orderByLine(const QString& column) {
    return u"ORDER BY "_s + quoteIdentifier(column);
}

} // namespace

QString whereMarker() {
    return u"/* Clausula WHERE */"_s;
}

QString orderByMarker() {
    return u"/* Clausula ORDER BY */"_s;
}

QStringList pesquisaStatement(const QString& sql, const QString& orderField, Dialect dialect) {
    // The caller's SQL stays a single list entry even when it holds line breaks, so a marker text
    // inside it is no separate line for findMarker.
    QStringList lines{u"SELECT * FROM ("_s, sql,
                      dialect == Dialect::PostgreSQL ? u") PESQUISA"_s : u")"_s, whereMarker(),
                      orderByMarker()};
    const QString order = orderField.trimmed();
    if (!order.isEmpty())
        lines << orderByLine(order);
    return lines;
}

QStringList reportStatement(const QString& sql) {
    return {u"SELECT T.*  FROM ("_s, sql, u") T "_s, whereMarker(), orderByMarker()};
}

qsizetype findMarker(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].trimmed() == marker)
            return i;
    }
    return -1;
}

void replaceSearchCondition(QStringList& lines, const QString& condition) {
    // Both positions are looked up and compared before anything changes, so a throw leaves the
    // list as it was.
    const qsizetype where = requireMarker(lines, whereMarker());
    const qsizetype orderBy = requireMarker(lines, orderByMarker());
    if (orderBy < where)
        throw std::logic_error("lookup statement with its ORDER BY marker before WHERE");
    // On PostgreSQL the markers start at 3 and 4: one line goes, and the two inserts at 3 leave
    // the marker at 3, the condition at 4 and ORDER BY at 5. The next search finds 3 and 5 and
    // removes two lines, so conditions do not pile up.
    lines.remove(where, orderBy - where);
    lines.insert(where, condition);
    lines.insert(where, whereMarker());
}

void replaceOrderBy(QStringList& lines, const QString& column) {
    const qsizetype orderBy = requireMarker(lines, orderByMarker());
    // Cuts the marker too, which is why it is appended again for the next rewrite to find.
    lines.resize(orderBy);
    lines << orderByMarker() << orderByLine(column);
}

} // namespace korva
