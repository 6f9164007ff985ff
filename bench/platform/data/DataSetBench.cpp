// Opening a data set over a large SQLite table: the fetch into column storage, and reading it
// forward only, on the caller's thread or ahead of it on a worker.
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/data/sqlite/SqliteDriver.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

constexpr qint64 tableRows = 1'000'000;

/// A temporary database with table T of `tableRows` rows of ten mixed columns, made once.
const QString& databaseUri() {
    static QTemporaryDir dir;
    static const QString uri = [] {
        const QString path = dir.filePath(u"bench.db"_s);
        Connection connection;
        connection.setDatabase(u"sqlite:"_s + path);
        connection.setParam(sqlite::openModeParam(), u"Create"_s);
        Query query(connection);
        query.setText(u"CREATE TABLE T (ID NUMBER(8,0), LOTE NUMBER(4,0), TIPO NUMBER(2,0), "
                      "PESO NUMBER(10,2), VALOR NUMBER(12,3), DATA_ABATE DATE, "
                      "DATA_MOVIMENTO DATE, PRODUTO VARCHAR2(40), CAMARA VARCHAR2(20), "
                      "OBS VARCHAR2(60))"_s);
        query.execSql();
        query.setText(
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :ROWS)\n"
            "INSERT INTO T SELECT I, I % 5000, I % 3 + 1, (I % 100000) / 100.0, "
            "(I % 7919) * 1.125, "
            "printf('2024-%02d-%02d 00:00:00', I % 12 + 1, I % 28 + 1), "
            "printf('2024-%02d-%02d %02d:%02d:%02d', I % 12 + 1, I % 28 + 1, I % 24, I % 60, "
            "I % 59), "
            "'TRASEIRO ' || (I % 977), 'CAMARA ' || (I % 40), "
            "CASE WHEN I % 4 = 0 THEN NULL ELSE 'OBSERVACAO DA PECA ' || I END FROM N"_s);
        query.paramByName(u"ROWS"_s).setAsInteger(tableRows);
        query.execSql();
        return connection.database();
    }();
    return uri;
}

/// Bytes in use on the heap, large mapped blocks included.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void openDataSet(benchmark::State& state) {
    Connection connection;
    connection.setDatabase(databaseUri());
    connection.setParam(sqlite::openModeParam(), u"ReadOnly"_s);
    Query query(connection);
    query.setText(u"SELECT * FROM T LIMIT :ROWS"_s);
    query.paramByName(u"ROWS"_s).setAsInteger(state.range(0));
    DataSet data;
    data.setQuery(&query);
    connection.open();

    size_t heldBytes = 0;
    for (auto _ : state) {
        data.close();
        const size_t before = heapInUse();
        data.open();
        heldBytes = heapInUse() - before;
        benchmark::DoNotOptimize(data.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * data.recordCount());
    state.counters["MB_held"] = double(heldBytes) / (1024.0 * 1024.0);
}

BENCHMARK(openDataSet)->Arg(1'000)->Arg(100'000)->Arg(tableRows)->Unit(benchmark::kMillisecond);

/// Every row read once, in order, by a consumer that takes every field as text, as a report
/// prints them; the blocks are read on `reading`. Real time: the worker's share is what it
/// saves.
void streamDataSet(benchmark::State& state, QueueThread reading) {
    Connection connection;
    connection.setDatabase(databaseUri());
    connection.setParam(sqlite::openModeParam(), u"ReadOnly"_s);
    Query query(connection);
    query.setText(u"SELECT * FROM T LIMIT :ROWS"_s);
    query.paramByName(u"ROWS"_s).setAsInteger(state.range(0));
    query.setForwardOnly(true);
    query.setReadingThread(reading);
    connection.open();

    for (auto _ : state) {
        query.close();
        query.open();
        for (; !query.eof(); query.next()) {
            for (int field = 0; field < query.fieldCount(); ++field)
                benchmark::DoNotOptimize(query.field(field).asString());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(streamDataSet, caller, QueueThread::CallerThread)
    ->Arg(100'000)
    ->Arg(tableRows)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamDataSet, worker, QueueThread::WorkerThread)
    ->Arg(100'000)
    ->Arg(tableRows)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korva

BENCHMARK_MAIN();
