// Opening a data set over a large PostgreSQL table through libpq and through ODBC (psqlODBC),
// beside psql running the same query to /dev/null: what the data layer adds to the server's
// and the client library's own work. And what a statement time limit adds to a streamed one.
#include "PostgresScratchDatabase.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

constexpr qint64 tableRows = 1'000'000;

/// The server the benchmark reads: KORVA_TEST_POSTGRES_URI, as scripts/test's server sets it.
QString serverUri() {
    return qEnvironmentVariable("KORVA_TEST_POSTGRES_URI");
}

void exec(Connection& connection, const QString& sql) {
    Query query(connection);
    query.setText(sql);
    query.execSql();
}

/// Table KORVA_BENCH_FETCH with the same `tableRows` rows of ten mixed columns as the SQLite
/// benchmark, made once per run and dropped at exit.
class BenchTable {
public:
    BenchTable() {
        m_connection.setDatabase(serverUri());
        exec(m_connection, u"DROP TABLE IF EXISTS korva_bench_fetch"_s);
        exec(m_connection,
             u"CREATE UNLOGGED TABLE korva_bench_fetch (id numeric(8,0), lote numeric(4,0), "
             "tipo numeric(2,0), peso numeric(10,2), valor numeric(12,3), "
             "data_abate timestamp(0), data_movimento timestamp(0), produto varchar(40), "
             "camara varchar(20), obs varchar(60))"_s);
        Query fill(m_connection);
        fill.setText(
            u"INSERT INTO korva_bench_fetch SELECT i, i % 5000, i % 3 + 1, (i % 100000) / 100.0, "
            "(i % 7919) * 1.125, make_timestamp(2024, i % 12 + 1, i % 28 + 1, 0, 0, 0), "
            "make_timestamp(2024, i % 12 + 1, i % 28 + 1, i % 24, i % 60, i % 59), "
            "'TRASEIRO ' || (i % 977), 'CAMARA ' || (i % 40), "
            "CASE WHEN i % 4 = 0 THEN NULL ELSE 'OBSERVACAO DA PECA ' || i END "
            "FROM generate_series(1, CAST(:ROWS AS integer)) i"_s);
        fill.paramByName(u"ROWS"_s).setAsInteger(tableRows);
        fill.execSql();
        exec(m_connection, u"VACUUM ANALYZE korva_bench_fetch"_s);
    }
    ~BenchTable() {
        try {
            exec(m_connection, u"DROP TABLE IF EXISTS korva_bench_fetch"_s);
        } catch (...) {
        }
    }

private:
    Connection m_connection;
};

/// False (and the benchmark skipped) when no server is named.
bool prepareTable(benchmark::State& state) {
    if (serverUri().isEmpty()) {
        state.SkipWithError("KORVA_TEST_POSTGRES_URI is not set: start a test server first");
        return false;
    }
    static BenchTable table;
    return true;
}

QString selectText(qint64 rows) {
    return u"SELECT * FROM korva_bench_fetch LIMIT %1"_s.arg(rows);
}

void openDataSet(benchmark::State& state, bool throughOdbc) {
    if (!prepareTable(state))
        return;
    Connection connection;
    connection.setDatabase(serverUri());
    if (throughOdbc)
        test::connectThroughOdbc(connection, serverUri());
    Query query(connection);
    query.setText(u"SELECT * FROM korva_bench_fetch LIMIT CAST(:ROWS AS bigint)"_s);
    query.paramByName(u"ROWS"_s).setAsInteger(state.range(0));
    DataSet data;
    data.setQuery(&query);
    connection.open();
    for (auto _ : state) {
        data.close();
        data.open();
        benchmark::DoNotOptimize(data.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * data.recordCount());
}

/// The reference: psql fetching the same rows and printing them to /dev/null.
void psqlToDevNull(benchmark::State& state) {
    if (!prepareTable(state))
        return;
    const QString psql = QStandardPaths::findExecutable(u"psql"_s);
    if (psql.isEmpty()) {
        state.SkipWithError("psql is not installed");
        return;
    }
    const QStringList arguments{serverUri(), u"-X"_s, u"-q"_s, u"-c"_s, selectText(state.range(0))};
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(psql, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("psql failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// A one-row statement run and read, its rows kept or streamed, on a session with the time
/// limit `limit` (seconds, empty for none): a streamed statement under a limit is sent between
/// the settings that lift the server's limit for it. A kept statement is one round trip.
void oneRowStatement(benchmark::State& state, const char* limit, bool streamed) {
    if (serverUri().isEmpty()) {
        state.SkipWithError("KORVA_TEST_POSTGRES_URI is not set: start a test server first");
        return;
    }
    Connection connection;
    connection.setDatabase(serverUri());
    connection.setParam(Connection::statementTimeoutParam(), QString::fromLatin1(limit));
    Query query(connection);
    query.setText(u"SELECT 1 AS ONE"_s);
    query.setForwardOnly(streamed);
    connection.open();
    for (auto _ : state) {
        query.open();
        while (!query.eof())
            query.next();
        query.close();
    }
}

BENCHMARK_CAPTURE(oneRowStatement, kept, "", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(oneRowStatement, streamed, "", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(oneRowStatement, keptUnderLimit, "60", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(oneRowStatement, streamedUnderLimit, "60", true)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(openDataSet, libpq, false)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(tableRows)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openDataSet, odbc, true)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(tableRows)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(psqlToDevNull)->Arg(1'000)->Arg(100'000)->Arg(tableRows)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
