// The data steps of a report run on seeded PostgreSQL plant databases, through libpq and
// through ODBC, beside the same statement with the same values run through libpq alone. Needs the
// superuser URI of a server in KORVA_TEST_POSTGRES_URI; the databases are seeded once and kept on
// that server.
#include "BenchPlant.h"
#include "PostgresScratchDatabase.h"
#include "plantdb/postgresql/PostgresPlantSchema.h"
#include "plantdb/postgresql/PostgresSeeder.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParameters.h"
#include "platform/data/postgresql/PostgresHandles.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"

#include <QHash>

#include <map>
#include <optional>
#include <stdexcept>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace korva::bench {
namespace {

using test::postgresSuperuserUri;
using test::runSql;

/// The URI of a seeded plant database on the server, made on first use.
QString plantDatabase(const QString& server, qint64 weighings) {
    static std::map<qint64, QString> uris;
    if (const auto found = uris.find(weighings); found != uris.end())
        return found->second;
    const plantdb::PostgresPlantScripts& scripts = plantdb::postgresPlantScripts();
    // Digits and hex only: safe to write into the CREATE DATABASE statement.
    const QString name = u"korva_bench_plant_%1_%2"_s.arg(weighings).arg(
        schemaTag(scripts.tables + scripts.functions + scripts.indexes));
    Connection connection;
    connection.setDatabase(server);
    Query exists(connection);
    exists.setText(u"SELECT 1 FROM pg_database WHERE datname = :NAME"_s);
    exists.paramByName(u"NAME"_s).setAsString(name);
    exists.open();
    const QString uri = test::uriWithDatabase(server, name, true);
    if (exists.isEmpty()) {
        runSql(server, u"CREATE DATABASE "_s + name);
        try {
            plantdb::seedPostgresDatabase(uri, plantConfig(weighings), kRolePassword);
        } catch (...) {
            runSql(server, u"DROP DATABASE "_s + name);
            throw;
        }
    }
    return uris[weighings] = uri;
}

void postgresRunDataSteps(benchmark::State& state, bool throughOdbc) {
    const auto server = postgresSuperuserUri();
    if (!server) {
        state.SkipWithError("no PostgreSQL server: set KORVA_TEST_POSTGRES_URI");
        return;
    }
    const qint64 weighings = state.range(0);
    Connection connection;
    connection.setDatabase(plantDatabase(*server, weighings));
    if (throughOdbc)
        test::connectThroughOdbc(connection, connection.database());
    MapeamentoDesossaData data(connection);
    const ReportChoices choices = runChoices(weighings, state.range(1) != 0);
    for (auto _ : state)
        data.run(choices);
    state.counters["rows"] = double(data.cds_Relatorio().recordCount());
}

/// A parameter as text, as psql would write it; the statement's casts give it its type.
std::optional<QByteArray> parameterText(const Param& param) {
    if (param.isNull())
        return std::nullopt;
    switch (param.type()) {
    case ParamType::Integer:
        return QByteArray::number(param.asInteger());
    case ParamType::Date:
    case ParamType::Timestamp:
        return toQDateTime(param.asDateTime()).toString(u"yyyy-MM-dd HH:mm:ss"_s).toUtf8();
    default:
        return QByteArray::number(param.asFloat(), 'g', 17);
    }
}

/// The same statement sent with PQexecParams and its whole result received: the server's
/// time and the transfer, without our conversion into a data set.
void postgresStatementAlone(benchmark::State& state) {
    const auto server = postgresSuperuserUri();
    if (!server) {
        state.SkipWithError("no PostgreSQL server: set KORVA_TEST_POSTGRES_URI");
        return;
    }
    const qint64 weighings = state.range(0);
    const QString uri = plantDatabase(*server, weighings);
    Connection connection;
    connection.setDatabase(uri);
    const BoundStatement statement =
        reportStatement(connection, runChoices(weighings, state.range(1) != 0));

    QHash<QString, std::optional<QByteArray>> values;
    for (const auto& [name, param] : statement.params)
        values.insert(name.toUpper(), parameterText(param));
    const QStringList names = sqlParameterNames(statement.text);
    const RewrittenSql sql = rewriteSqlParameters(statement.text, {u"$"_s, true});
    std::vector<std::optional<QByteArray>> bound;
    for (const int index : sql.bindOrder)
        bound.push_back(values.value(names[index].toUpper()));
    std::vector<const char*> pointers;
    for (const auto& value : bound)
        pointers.push_back(value ? value->constData() : nullptr);
    const QByteArray text = sql.text.toUtf8();

    const postgresql::ConnectionHandle pg(PQconnectdb(uri.toUtf8().constData()));
    if (PQstatus(pg.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(pg.get()));
    int rows = 0;
    for (auto _ : state) {
        const postgresql::ResultHandle result(PQexecParams(pg.get(), text.constData(),
                                                           int(pointers.size()), nullptr,
                                                           pointers.data(), nullptr, nullptr, 0));
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
            throw std::runtime_error(PQresultErrorMessage(result.get()));
        rows = PQntuples(result.get());
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK_CAPTURE(postgresRunDataSteps, libpq, false)->Apply(plantCases);
BENCHMARK_CAPTURE(postgresRunDataSteps, odbc, true)->Apply(plantCases);
BENCHMARK(postgresStatementAlone)->Apply(plantCases);

} // namespace
} // namespace korva::bench
