// A data set that reads its rows forward only, a block at a time, on SQLite.
#include "DriverExpectations.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

/// 2,500 rows, two and a half blocks: an expression column typed as integers that meets a
/// fraction in the second block, and one that is null through the whole first block.
const QString kRows =
    u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2500)\n"
    "SELECT I, 'linha ' || I AS NOME, CASE WHEN I = 1700 THEN I + 0.5 ELSE I * 2 END AS MISTO,\n"
    "       CASE WHEN I > 1500 THEN I END AS TARDIO\n"
    "  FROM N"_s;

class ForwardOnlyDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        moduleFormatSettings() = FormatSettings::brazilian();
        connection.setDatabase(u"sqlite::memory:"_s);
        query.setText(kRows);
    }

    /// The statements open on the connection's database.
    int openStatements() {
        sqlite3* db = connection.nativeHandle<sqlite3*>();
        int count = 0;
        for (sqlite3_stmt* statement = sqlite3_next_stmt(db, nullptr); statement;
             statement = sqlite3_next_stmt(db, statement))
            ++count;
        return count;
    }

    void readTo(qsizetype recNo) {
        while (query.recNo() < recNo)
            query.next();
    }

    Connection connection;
    Query query{connection};
};

TEST_F(ForwardOnlyDataSetTest, ReadsTheRowsAndTypesAKeptDataSetHolds) {
    const QStringList rows = expectStreamedRowsAsKept(query);
    ASSERT_EQ(rows.size(), 2500);
    EXPECT_EQ(rows[1699], u"1700|linha 1700|1700,5|1700"_s);
    EXPECT_EQ(rows[0], u"1|linha 1|2|"_s);
}

TEST_F(ForwardOnlyDataSetTest, RefusesEveryMoveBackWithAClearError) {
    query.setForwardOnly(true);
    query.open();
    query.first(); // nothing read yet: the cursor is already there
    EXPECT_TRUE(query.bof());
    query.next();
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"first", [&] { query.first(); }},
        {"prior", [&] { query.prior(); }},
        {"last", [&] { query.last(); }},
        {"setRecNo", [&] { query.setRecNo(1); }},
        {"locate", [&] { query.locate(u"I"_s, 1); }},
        {"recordCount", [&] { (void)query.recordCount(); }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        expectDatabaseError(move, u"reads its rows once, in order: it cannot"_s, QString(), {});
        EXPECT_EQ(query.recNo(), 2);
        EXPECT_EQ(query.fieldByName(u"I"_s).asInteger(), 2);
    }
}

TEST_F(ForwardOnlyDataSetTest, FreesItsStatementAfterTheLastRowAndWhenClosed) {
    const int idle = openStatements();
    query.setForwardOnly(true);
    query.open();
    EXPECT_EQ(openStatements(), idle + 1);
    while (!query.eof())
        query.next();
    EXPECT_EQ(openStatements(), idle);
    EXPECT_EQ(query.recNo(), 2500) << "past the last row: the rows read";
    EXPECT_EQ(query.fieldByName(u"NOME"_s).asString(), u"linha 2500"_s)
        << "the last row stays readable";

    query.close();
    query.open();
    readTo(1500);
    query.close();
    EXPECT_EQ(openStatements(), idle);
}

TEST_F(ForwardOnlyDataSetTest, StopsAtTheNextBlockWhenCancelledOrItsConnectionCloses) {
    query.setForwardOnly(true);
    query.open();
    connection.cancel();
    readTo(1000); // the block already read
    EXPECT_THROW(query.next(), StatementCancelled);

    query.close();
    query.open();
    readTo(1000);
    connection.close();
    expectDatabaseError([&] { query.next(); }, u"The connection was closed while"_s, QString(), {});
}

TEST_F(ForwardOnlyDataSetTest, EachBlockHasTheWholeTimeLimit) {
    connection.setParam(Connection::statementTimeoutParam(), u"1"_s);
    query.setForwardOnly(true);
    query.open();
    // The consumer takes longer than the limit between two blocks.
    QThread::msleep(1100);
    readTo(2500);
    EXPECT_EQ(query.fieldByName(u"I"_s).asInteger(), 2500);
}

} // namespace
} // namespace korva::test
