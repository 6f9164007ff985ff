/*
 * Pins how a lookup statement is built and edited as a list of lines, with two SQL comment lines
 * marking where the search condition and the sort order belong. The builders wrap the caller's
 * statement as a subquery; the replace functions then edit only what follows their own marker, so
 * a search and a sort can be changed in either order without disturbing each other.
 */
#include "lookup/LookupStatement.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

const QString where = u"/* Clausula WHERE */"_s;
const QString orderBy = u"/* Clausula ORDER BY */"_s;

TEST(LookupStatement, Layouts) {
    EXPECT_EQ(pesquisaStatement(u"SELECT A FROM T"_s, {}, Dialect::Oracle),
              QStringList({u"SELECT * FROM ("_s, u"SELECT A FROM T"_s, u")"_s, where, orderBy}));
    // The sort column is trimmed and quoted with its inner quote doubled, so NO"ME gives "NO""ME".
    // A blank name, as in the next case, adds no ORDER BY line.
    EXPECT_EQ(pesquisaStatement(u"SELECT A FROM T"_s, u"  NO\"ME "_s, Dialect::SQLite),
              QStringList({u"SELECT * FROM ("_s, u"SELECT A FROM T"_s, u")"_s, where, orderBy,
                           u"ORDER BY \"NO\"\"ME\""_s}));
    EXPECT_EQ(pesquisaStatement(u"SELECT 1"_s, u" "_s, Dialect::PostgreSQL),
              QStringList({u"SELECT * FROM ("_s, u"SELECT 1"_s, u") PESQUISA"_s, where, orderBy}));
    EXPECT_EQ(reportStatement(u"SELECT 1"_s),
              QStringList({u"SELECT T.*  FROM ("_s, u"SELECT 1"_s, u") T "_s, where, orderBy}));
}

TEST(LookupStatement, SearchAndSortKeepEachOther) {
    QStringList lines = pesquisaStatement(u"SELECT A FROM T"_s, u"A"_s, Dialect::SQLite);
    replaceSearchCondition(lines, u"WHERE \"A\" = :V "_s);
    replaceSearchCondition(lines, u"WHERE \"A\" > :V "_s);
    EXPECT_EQ(lines.mid(3),
              QStringList({where, u"WHERE \"A\" > :V "_s, orderBy, u"ORDER BY \"A\""_s}));
    replaceOrderBy(lines, u"B"_s);
    EXPECT_EQ(lines.mid(3),
              QStringList({where, u"WHERE \"A\" > :V "_s, orderBy, u"ORDER BY \"B\""_s}));
}

TEST(LookupStatement, MarkersAreWholeLinesAndTheLastOneCounts) {
    // The caller's own statement may carry the marker text; a column named like a marker
    // appears inside a condition line and is not a marker.
    QStringList lines = reportStatement(u"SELECT A FROM T\n/* Clausula WHERE */"_s);
    // The marker now stands as a whole line at index 1, inside the caller's part, and at index 4,
    // where the builder put it. Only index 4 may be edited.
    lines.insert(1, where);
    EXPECT_EQ(findMarker(lines, where), 4);
    replaceSearchCondition(lines, u"WHERE \"/* Clausula ORDER BY */\" = :V "_s);
    replaceSearchCondition(lines, u"WHERE \"A\" = :V "_s);
    EXPECT_EQ(lines.mid(4), QStringList({where, u"WHERE \"A\" = :V "_s, orderBy}));
    EXPECT_EQ(findMarker({u"x"_s}, where), -1);
    QStringList broken{u"SELECT 1"_s};
    EXPECT_THROW(replaceOrderBy(broken, u"A"_s), std::logic_error);
}

} // namespace
} // namespace korva
