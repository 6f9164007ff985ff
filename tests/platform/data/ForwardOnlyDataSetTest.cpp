// A data set that reads its rows forward only, a block at a time, on SQLite: on the caller's
// thread, and ahead of the caller on a worker.
#include "DriverExpectations.h"
#include "ThreadCount.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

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

/// `rows` rows numbered from 1 in column I, which passes through SLOW() after row `fastRows`.
QString slowRows(int rows, int fastRows = 0) {
    return u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1)\n"
           "SELECT CASE WHEN I <= %2 THEN I ELSE SLOW(I) END AS I FROM N"_s.arg(rows)
               .arg(fastRows);
}

/// What the SQL functions the tests install see. SLOW(x) gives x back after `delay`, counting
/// the calls made on another thread than the test's and those made while the test's own
/// statement was between its first and last row, which MARK(i, n) tells (from row i of n).
struct Probe {
    std::chrono::microseconds delay{0};
    std::thread::id testThread = std::this_thread::get_id();
    std::atomic<bool> callerInside{false};
    std::atomic<int> workerCalls{0};
    std::atomic<int> callsInsideCallers{0};
};

void slowFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    auto& probe = *static_cast<Probe*>(sqlite3_user_data(context));
    if (std::this_thread::get_id() != probe.testThread)
        ++probe.workerCalls;
    if (probe.callerInside)
        ++probe.callsInsideCallers;
    if (probe.delay.count() > 0)
        std::this_thread::sleep_for(probe.delay);
    sqlite3_result_value(context, argv[0]);
}

void markFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    auto& probe = *static_cast<Probe*>(sqlite3_user_data(context));
    probe.callerInside = sqlite3_value_int(argv[0]) < sqlite3_value_int(argv[1]);
    sqlite3_result_int(context, 1);
}

/// Counts its calls and those made on another thread than the test's; asks to cancel from
/// call `cancelAt` on (never when 0); may do something of its own on each call.
class ThreadWatcher final : public StatementWatcher {
public:
    bool statementRunning() override {
        ++calls;
        if (std::this_thread::get_id() != m_testThread)
            ++callsOnOtherThreads;
        if (onCall)
            onCall();
        return cancelAt > 0 && calls >= cancelAt;
    }

    int cancelAt = 0;
    int calls = 0;
    int callsOnOtherThreads = 0;
    std::function<void()> onCall;

private:
    std::thread::id m_testThread = std::this_thread::get_id();
};

/// Installs SLOW() and MARK() on every session.
class ProbeFunctions final : public SessionHook {
public:
    explicit ProbeFunctions(Probe& probe)
        : m_probe(probe) {}
    void sessionOpened(Connection& connection) override {
        sqlite3* db = connection.nativeHandle<sqlite3*>();
        sqlite3_create_function_v2(db, "SLOW", 1, SQLITE_UTF8, &m_probe, &slowFunction, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(db, "MARK", 2, SQLITE_UTF8, &m_probe, &markFunction, nullptr,
                                   nullptr, nullptr);
    }

private:
    Probe& m_probe;
};

class ForwardOnlyFixture : public ::testing::Test {
protected:
    void use(QueueThread reading) {
        moduleFormatSettings() = FormatSettings::brazilian();
        connection.setDatabase(u"sqlite::memory:"_s);
        connection.setSessionHook(std::make_unique<ProbeFunctions>(probe));
        query.setText(kRows);
        query.setReadingThread(reading);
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

    Probe probe;
    Connection connection;
    Query query{connection};
};

class ForwardOnlyDataSetTest : public ForwardOnlyFixture,
                               public ::testing::WithParamInterface<QueueThread> {
protected:
    void SetUp() override { use(GetParam()); }
    bool onWorker() const { return GetParam() == QueueThread::WorkerThread; }
};

TEST_P(ForwardOnlyDataSetTest, ReadsTheRowsAndTypesAKeptDataSetHolds) {
    const QStringList rows = expectStreamedRowsAsKept(query);
    ASSERT_EQ(rows.size(), 2500);
    EXPECT_EQ(rows[1699], u"1700|linha 1700|1700,5|1700"_s);
    EXPECT_EQ(rows[0], u"1|linha 1|2|"_s);
}

TEST_P(ForwardOnlyDataSetTest, RefusesEveryMoveBackWithAClearError) {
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

TEST_P(ForwardOnlyDataSetTest, FreesItsStatementAndJoinsItsWorkerAfterTheLastRowAndWhenClosed) {
    const int idle = openStatements();
    const qsizetype threads = threadCount();
    query.setForwardOnly(true);
    query.open();
    EXPECT_EQ(openStatements(), idle + 1);
    EXPECT_EQ(threadCount(), threads + (onWorker() ? 1 : 0));
    while (!query.eof())
        query.next();
    EXPECT_EQ(openStatements(), idle);
    EXPECT_EQ(threadCount(), threads);
    EXPECT_EQ(query.recNo(), 2500) << "past the last row: the rows read";
    EXPECT_EQ(query.fieldByName(u"NOME"_s).asString(), u"linha 2500"_s)
        << "the last row stays readable";

    query.close();
    query.open();
    readTo(1500);
    query.close();
    EXPECT_EQ(openStatements(), idle);
    EXPECT_EQ(threadCount(), threads);
}

TEST_P(ForwardOnlyDataSetTest, StopsAtTheNextBlockWhenCancelledOrItsConnectionCloses) {
    query.setForwardOnly(true);
    query.open();
    // Long enough for the worker to have read the next block: that block is stopped too.
    QThread::msleep(200);
    connection.cancel();
    readTo(1000); // the block already read
    EXPECT_THROW(query.next(), StatementCancelled);

    query.close();
    query.open();
    readTo(1000);
    connection.close();
    expectDatabaseError([&] { query.next(); }, u"The connection was closed while"_s, QString(), {});
}

TEST_P(ForwardOnlyDataSetTest, EachBlockHasTheWholeTimeLimit) {
    connection.setParam(Connection::statementTimeoutParam(), u"1"_s);
    query.setForwardOnly(true);
    query.open();
    // The consumer takes longer than the limit between two blocks.
    QThread::msleep(1100);
    readTo(2500);
    EXPECT_EQ(query.fieldByName(u"I"_s).asInteger(), 2500);
}

TEST_P(ForwardOnlyDataSetTest, ABlockThatFailsGivesTheErrorOfTheCallersThread) {
    struct Failure {
        const char* name;
        QString sql;
        QString words;
        QString sqlState;
    };
    const Failure failures[] = {
        {"a value its column cannot hold",
         u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2500)\n"
         "SELECT CASE WHEN I = 1500 THEN 'x' ELSE I END AS V FROM N"_s,
         u"Row 1500 of column 'V' holds a value that is not a valid"_s, QString()},
        // The second block, of 1,000 rows of 2 ms each, outlasts the limit of one second.
        {"the time limit", slowRows(2500, 1000), u"statement timeout of 1 seconds"_s, u"57014"_s},
    };
    connection.setParam(Connection::statementTimeoutParam(), u"1"_s);
    probe.delay = std::chrono::microseconds(2000);
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        query.setText(failure.sql);
        query.setForwardOnly(true);
        query.open();
        readTo(1000);
        try {
            query.next();
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(failure.words)) << error.message().toStdString();
            EXPECT_EQ(error.sqlState(), failure.sqlState);
            EXPECT_EQ(error.statement(), failure.sql);
        }
        EXPECT_EQ(query.recNo(), 1000) << "the block before the failure was read";
        query.close();
    }
}

TEST_P(ForwardOnlyDataSetTest, AStatementRunBetweenBlocksWaitsForTheBlockBeingRead) {
    probe.delay = std::chrono::microseconds(20);
    query.setText(slowRows(3500));
    query.setForwardOnly(true);
    query.open();
    Query other(connection);
    other.setText(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100)\n"
                  "SELECT MARK(I, 100) AS M FROM N"_s);
    qsizetype expected = 1;
    for (; !query.eof(); query.next(), ++expected) {
        ASSERT_EQ(query.fieldByName(u"I"_s).asInteger(), expected);
        // Right after a block is taken, while the next one is being read ahead.
        if (query.recNo() % 1000 == 1) {
            other.close();
            other.open();
            EXPECT_EQ(other.recordCount(), 100);
        }
    }
    EXPECT_EQ(expected, 3501);
    EXPECT_EQ(probe.callsInsideCallers, 0) << "the rows were read while another statement ran";
    if (onWorker())
        EXPECT_GT(probe.workerCalls, 2000) << "the blocks after the first were read ahead";
    else
        EXPECT_EQ(probe.workerCalls, 0);
}

TEST_P(ForwardOnlyDataSetTest, TheWatcherIsToldOnTheCallersThreadAndCanCancelABlock) {
    // The second block takes a second.
    probe.delay = std::chrono::microseconds(1000);
    ThreadWatcher watcher;
    const ScopedStatementWatcher watching(connection.statementControl(), watcher);
    query.setText(slowRows(3000, 1000));
    query.setForwardOnly(true);
    query.open();
    // The worker reads the second block meanwhile; it tells no one.
    QThread::msleep(300);
    readTo(1000);
    // The caller waits for the rest of the block, telling the watcher, which cancels it.
    watcher.cancelAt = watcher.calls + 3;
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(query.next(), StatementCancelled);
    EXPECT_LT(clock.elapsed(), 500) << "stopped in the middle of the block";
    EXPECT_GE(watcher.calls, watcher.cancelAt);
    EXPECT_EQ(watcher.callsOnOtherThreads, 0);
}

TEST_P(ForwardOnlyDataSetTest, LeftInTheMiddleOfABlockItStopsAtOnceAndLeavesNoThread) {
    const qsizetype threads = threadCount();
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"data set closed", [&] { query.close(); }},
        {"connection closed", [&] { connection.close(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        probe.delay = std::chrono::microseconds(1000);
        query.setText(slowRows(5000, 1000));
        query.setForwardOnly(true);
        query.open();
        // The worker reads the second block meanwhile, a second long.
        QThread::msleep(100);
        QElapsedTimer clock;
        clock.start();
        ending.end();
        EXPECT_LT(clock.elapsed(), 500);
        EXPECT_EQ(threadCount(), threads);
        query.close();
    }
}

std::string threadName(const ::testing::TestParamInfo<QueueThread>& thread) {
    return thread.param == QueueThread::WorkerThread ? "Worker" : "Caller";
}

INSTANTIATE_TEST_SUITE_P(ReadingThreads, ForwardOnlyDataSetTest,
                         ::testing::Values(QueueThread::CallerThread, QueueThread::WorkerThread),
                         threadName);

using ReadAheadTest = ForwardOnlyFixture;

TEST_F(ReadAheadTest, ARowReadInsideAnotherStatementIsAnErrorNotAWait) {
    use(QueueThread::WorkerThread);
    query.setForwardOnly(true);
    query.open();
    // A watcher that reads the streamed rows while another statement runs: the worker could
    // not read until that statement ends, which waits for the watcher.
    QString message;
    ThreadWatcher watcher;
    watcher.onCall = [&] {
        if (!message.isEmpty())
            return;
        try {
            readTo(1001);
            message = u"no error"_s;
        } catch (const DatabaseError& error) {
            message = error.message();
        }
    };
    const ScopedStatementWatcher watching(connection.statementControl(), watcher);
    probe.delay = std::chrono::microseconds(1000);
    Query other(connection);
    other.setText(slowRows(300));
    other.open();
    EXPECT_TRUE(message.contains(u"cannot be read while another statement runs"_s))
        << message.toStdString();
    // The stream goes on once that statement has ended.
    readTo(2500);
    EXPECT_EQ(query.fieldByName(u"NOME"_s).asString(), u"linha 2500"_s);
}

} // namespace
} // namespace korva::test
