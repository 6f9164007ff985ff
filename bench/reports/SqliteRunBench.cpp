// The data steps of a report run on seeded SQLite plant databases, beside the same statement
// with the same values stepped by SQLite alone: the difference is what our run adds. Then the
// legend query the summary band opens.
#include "BenchPlant.h"
#include "plantdb/generator/SchemaScript.h"
#include "plantdb/runtime/PlantSession.h"
#include "plantdb/runtime/SqliteCalls.h"
#include "plantdb/runtime/SqlitePlantFunctions.h"
#include "plantdb/sqlite/SqliteSeeder.h"
#include "platform/data/Connection.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <stdexcept>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::bench {
namespace {

const QString kUser = u"KORVA_DEMO"_s;

/// A seeded plant database file, kept between runs in $KORVA_BENCH_CACHE (default: the
/// temporary folder).
QString plantDatabase(qint64 weighings) {
    static std::map<qint64, QString> paths;
    if (const auto found = paths.find(weighings); found != paths.end())
        return found->second;
    const plantdb::SchemaScript script = plantdb::schemaScript(plantdb::SchemaDialect::Sqlite);
    const QString path = u"%1/korva-bench-plant-%2-%3.db"_s.arg(
        qEnvironmentVariable("KORVA_BENCH_CACHE", QDir::tempPath()), QString::number(weighings),
        schemaTag(script.tables + script.indexes));
    if (!QFileInfo::exists(path))
        plantdb::seedSqliteDatabase(path, plantConfig(weighings), kRolePassword);
    return paths[weighings] = path;
}

void connectToPlant(Connection& connection, qint64 weighings) {
    connection.setDatabase(u"sqlite:"_s + plantDatabase(weighings));
    connection.setUserName(kUser);
    connection.setSessionHook(std::make_unique<plantdb::PlantSessionHook>());
}

/// A report's data on the seeded plant of the case's size, with the case's choices.
struct PlantRun {
    explicit PlantRun(const benchmark::State& state)
        : choices(runChoices(state.range(0), state.range(1) != 0)) {
        connectToPlant(connection, state.range(0));
    }
    Connection connection;
    MapeamentoDesossaData data{connection};
    ReportChoices choices;
};

void sqliteRunDataSteps(benchmark::State& state) {
    PlantRun run(state);
    for (auto _ : state)
        run.data.run(run.choices);
    state.counters["rows"] = double(run.data.cds_Relatorio().recordCount());
}

/// The summary band's legend query after a run: the legend's rows, grouped from every weighing
/// of the run's filters.
void sqliteLegend(benchmark::State& state) {
    PlantRun run(state);
    run.data.run(run.choices);
    for (auto _ : state)
        run.data.openLegend(run.choices);
    state.counters["rows"] = double(run.data.cdsLegenda().recordCount());
}

/// Binds as the SQLite driver does: numbers as numbers, dates as "YYYY-MM-DD HH:MM:SS".
void bind(sqlite3_stmt* statement, const QString& name, const Param& param) {
    const int index = sqlite3_bind_parameter_index(statement, (u':' + name).toUtf8().constData());
    if (index == 0)
        throw std::runtime_error("the statement lost a parameter");
    if (param.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (param.type()) {
    case ParamType::Integer:
        sqlite3_bind_int64(statement, index, param.asInteger());
        return;
    case ParamType::Date:
    case ParamType::Timestamp: {
        const QByteArray text =
            toQDateTime(param.asDateTime()).toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        sqlite3_bind_double(statement, index, param.asFloat());
    }
}

/// The same statement prepared, bound and stepped to its end on a plant connection of
/// SQLite's own: the database's time, without our fetch into a data set.
void sqliteStatementAlone(benchmark::State& state) {
    const qint64 weighings = state.range(0);
    Connection connection;
    connectToPlant(connection, weighings);
    const BoundStatement statement =
        reportStatement(connection, runChoices(weighings, state.range(1) != 0));
    const sqlite::DatabaseHandle db =
        plantdb::openSqlite(plantDatabase(weighings), plantdb::OpenMode::ReadOnly);
    plantdb::initialisePlantConnection(db.get(), kUser);
    qint64 rows = 0;
    for (auto _ : state) {
        const sqlite::StatementHandle prepared = plantdb::prepareSqlite(db.get(), statement.text);
        for (const auto& [name, param] : statement.params)
            bind(prepared.get(), name, param);
        rows = 0;
        while (sqlite3_step(prepared.get()) == SQLITE_ROW)
            ++rows;
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(sqliteRunDataSteps)->Apply(plantCases);
BENCHMARK(sqliteStatementAlone)->Apply(plantCases);
BENCHMARK(sqliteLegend)->Apply(plantCases);

} // namespace
} // namespace korva::bench
