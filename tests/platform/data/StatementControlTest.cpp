// Cancel, time limit and watcher of running statements, on every driver with a long statement.
#include "platform/data/StatementControl.h"

#include "DriverExpectations.h"
#include "ScratchDatabaseOrSkip.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/sqlite/SqliteDriver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace korva::test {
namespace {

enum class Driver { Sqlite, Libpq, Odbc };

/// Counts its calls, keeps the longest gap between two, and asks to cancel once `cancelAfter`
/// calls have been made.
class CountingWatcher final : public StatementWatcher {
public:
    explicit CountingWatcher(int cancelAfter)
        : m_cancelAfter(cancelAfter) {}
    bool statementRunning() override {
        const auto now = std::chrono::steady_clock::now();
        if (calls > 0)
            longestGap = std::max(longestGap, now - m_last);
        m_last = now;
        return ++calls >= m_cancelAfter;
    }

    int calls = 0;
    std::chrono::steady_clock::duration longestGap{};

private:
    int m_cancelAfter;
    std::chrono::steady_clock::time_point m_last;
};

/// Each test on a fresh database of each driver: a SQLite file, a scratch database on the
/// test server through libpq and through psqlODBC.
class StatementControlTest : public testing::TestWithParam<Driver> {
protected:
    void SetUp() override {
        if (GetParam() == Driver::Sqlite) {
            ASSERT_TRUE(m_dir.isValid());
            connection.setDatabase(u"sqlite:"_s + m_dir.filePath(u"plant.db"_s));
            connection.setParam(sqlite::openModeParam(), u"Create"_s);
            return;
        }
        m_database = scratchDatabaseOrSkip(connection);
        if (!m_database)
            return;
        if (GetParam() == Driver::Odbc)
            connectThroughOdbc(connection, m_database->superuserUriOfDatabase());
    }

    /// A statement that runs until it is stopped (SQLite: a recursion without end).
    QString longStatement() const {
        return GetParam() == Driver::Sqlite
                   ? u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                     u"SELECT count(*) AS N FROM n"_s
                   : u"SELECT pg_sleep(30) AS SLEPT"_s;
    }

    void run(const QString& sql) {
        Query query(connection);
        query.setText(sql);
        query.open();
    }

    /// Runs the long statement and returns how long it took to stop with the given error.
    template <class Error> std::chrono::steady_clock::duration runLongStatementUntil() {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(run(longStatement()), Error);
        return std::chrono::steady_clock::now() - start;
    }

    void expectConnectionStillWorks() {
        Query query(connection);
        query.setText(u"SELECT 1 AS ONE"_s);
        query.open();
        EXPECT_EQ(query.fieldByName(u"one"_s).asInteger(), 1);
    }

    Connection connection;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PostgresScratchDatabase> m_database;
};

TEST_P(StatementControlTest, CancelFromAnotherThreadStopsTheStatementWithinASecond) {
    connection.open();
    std::thread canceller([this] {
        std::this_thread::sleep_for(300ms);
        connection.cancel();
    });
    const auto took = runLongStatementUntil<StatementCancelled>();
    canceller.join();
    // Within a second of the request; the bound leaves room for a busy test machine.
    EXPECT_LT(took, 2s);
    expectConnectionStillWorks();
}

TEST_P(StatementControlTest, WatcherIsToldOftenAndCanCancel) {
    CountingWatcher watcher(10);
    connection.statementControl().setWatcher(&watcher);
    const auto took = runLongStatementUntil<StatementCancelled>();
    connection.statementControl().setWatcher(nullptr);
    // Told on until the server has answered the cancel request.
    EXPECT_GE(watcher.calls, 10);
    // Told every 50 ms, so that a window it keeps alive stays responsive; the bound leaves room
    // for a busy test machine but fails a driver that waits for the whole statement.
    EXPECT_LT(watcher.longestGap, 400ms);
    EXPECT_LT(took, 2s);
    expectConnectionStillWorks();
}

TEST_P(StatementControlTest, TimeLimitStopsTheStatementWithAClearMessage) {
    connection.setParam(Connection::statementTimeoutParam(), u"1"_s);
    const QString message = expectDatabaseError(
        [this] { run(longStatement()); }, u"statement timeout of 1 seconds"_s, u"57014"_s, {});
    EXPECT_TRUE(message.contains(u"longer than"_s)) << message.toStdString();
    expectConnectionStillWorks();
}

TEST_P(StatementControlTest, TimeLimitThatIsNoNumberFailsTheOpen) {
    connection.setParam(Connection::statementTimeoutParam(), u"soon"_s);
    expectDatabaseError([this] { connection.open(); }, u"statement timeout 'soon'"_s, {}, {});
    EXPECT_FALSE(connection.connected());
}

INSTANTIATE_TEST_SUITE_P(Drivers, StatementControlTest,
                         testing::Values(Driver::Sqlite, Driver::Libpq, Driver::Odbc),
                         [](const auto& testInfo) {
                             switch (testInfo.param) {
                             case Driver::Sqlite:
                                 return "sqlite";
                             case Driver::Libpq:
                                 return "libpq";
                             case Driver::Odbc:
                                 return "odbc";
                             }
                             return "";
                         });

TEST(SqliteLockTest, LockedDatabaseWaitsForTheTimeLimitThenSaysSo) {
    QTemporaryDir dir;
    const QString database = u"sqlite:"_s + dir.filePath(u"plant.db"_s);
    Connection holder;
    holder.setDatabase(database);
    holder.setParam(sqlite::openModeParam(), u"Create"_s);
    Query lock(holder);
    lock.setText(u"CREATE TABLE t (x INTEGER)"_s);
    lock.execSql();
    lock.setText(u"BEGIN EXCLUSIVE"_s);
    lock.execSql();

    Connection waiter;
    waiter.setDatabase(database);
    waiter.setParam(Connection::statementTimeoutParam(), u"1"_s);
    const auto start = std::chrono::steady_clock::now();
    expectDatabaseError(
        [&] {
            Query query(waiter);
            query.setText(u"SELECT count(*) AS N FROM t"_s);
            query.open();
        },
        u"stayed locked by another connection for the statement timeout of 1 seconds"_s, {}, {});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 1s);
    EXPECT_LT(took, 3s);
}

} // namespace
} // namespace korva::test
