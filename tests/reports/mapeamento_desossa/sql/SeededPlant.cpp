// Freshly seeded plant databases on every engine the statements run on.
#include "SeededPlant.h"

#include "plantdb/postgresql/PostgresSeeder.h"
#include "plantdb/runtime/PlantSession.h"
#include "plantdb/sqlite/SqliteSeeder.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

/// The same rows on the test server, read as its superuser (no role needed), through libpq
/// or through the ODBC driver and psqlODBC.
std::unique_ptr<SeededDatabase> openPostgresPlant(const plantdb::GeneratorConfig& config,
                                                  bool throughOdbc) {
    // Without a server address the result is null, which the tests take as the sign to skip.
    const auto superuser = postgresSuperuserUri();
    if (!superuser)
        return nullptr;
    // Members are destroyed in reverse order of declaration, so the connection closes before the
    // scratch database it uses is released. Keep that order in SeededDatabase.
    auto seeded = std::make_unique<SeededDatabase>();
    seeded->postgres = std::make_unique<PostgresScratchDatabase>(*superuser);
    const QString uri = seeded->postgres->superuserUriOfDatabase();
    plantdb::seedPostgresDatabase(uri, config, kSeedRolePassword);
    seeded->connection.setDatabase(uri);
    // Both routes seed the database in the same way and differ only in how the connection reaches
    // it.
    if (throughOdbc)
        connectThroughOdbc(seeded->connection, uri);
    return seeded;
}

// Year and month are fixed to those of kSeedEndDate: dateTime(15, 23, 59, 59) is the last second
// of 15 March 2024.
DateTime dateTime(int day, int hour = 0, int minute = 0, int second = 0) {
    return encodeDateTime(2024, 3, day, hour, minute, second);
}

} // namespace

// The end date is fixed because bindValues binds dates around it; moving one means moving the
// other.
plantdb::GeneratorConfig seedConfig(qint64 weighings) {
    plantdb::GeneratorConfig config;
    config.weighings = weighings;
    config.endDate = kSeedEndDate;
    return config;
}

std::unique_ptr<SeededDatabase> openSqlitePlant(const plantdb::GeneratorConfig& config) {
    auto seeded = std::make_unique<SeededDatabase>();
    // The file lives in the temporary folder, which is declared first and so removed last, after
    // the connection has closed.
    seeded->sqliteFile = seeded->folder.filePath(u"plant.db"_s);
    plantdb::seedSqliteDatabase(seeded->sqliteFile, config, kSeedRolePassword);
    seeded->connection.setDatabase(u"sqlite:"_s + seeded->sqliteFile);
    seeded->connection.setUserName(u"KORVA_DEMO"_s);
    seeded->connection.setSessionHook(std::make_unique<plantdb::PlantSessionHook>());
    return seeded;
}

const std::vector<PlantDatabase>& plantDatabases() {
    // SQLite must stay first, since the comparison between engines takes the first result as its
    // reference. The names become parts of test names, hence the underscore in the ODBC entry.
    // SQLite gives no reason function and keeps the default, which returns an empty text.
    static const std::vector<PlantDatabase> all = {
        {"sqlite", Dialect::SQLite, openSqlitePlant},
        {"postgresql", Dialect::PostgreSQL,
         [](const auto& config) { return openPostgresPlant(config, false); },
         postgresUnavailableReason},
        {"odbc_postgresql", Dialect::PostgreSQL,
         [](const auto& config) { return openPostgresPlant(config, true); },
         postgresUnavailableReason}};
    return all;
}

std::string unavailable(const PlantDatabase& database) {
    return database.name + " is not available here: " + database.unavailableReason().toStdString();
}

// Walks the parameters the query has now, so one call serves a text with either criteria block on,
// and a text without parameters passes through untouched. An unknown name is a non-fatal failure:
// the loop goes on, but the test is marked failed.
void bindValues(Query& query, double line) {
    for (qsizetype i = 0; i < query.params().count(); ++i) {
        Param& param = query.params().at(i);
        // Upper case lets ":empresa" match EMPRESA.
        const QString name = param.name().toUpper();
        // Only the line comes from the caller. The period runs from 1 March at midnight to 15
        // March at 23:59:59; an end at midnight would come before a weighing made at 08:15 that
        // day.
        if (name == u"ID_LINHA_PRODUCAO")
            param.setAsFloat(line);
        else if (name == u"REFERENCIA_RASTREABILIDADE")
            param.setAsInteger(0);
        else if (name == u"ID_DESTINO_ABATE")
            param.setAsFloat(0);
        else if (name == u"IMPRIME_CARCACA_SEQUESTRO")
            param.setAsFloat(1);
        else if (name == u"DATA_ABATE")
            param.setAsDate(dateTime(14));
        else if (name == u"DATA_INICIAL")
            param.setAsDateTime(dateTime(1));
        else if (name == u"DATA_FINAL")
            param.setAsDateTime(dateTime(15, 23, 59, 59));
        else if (name == u"CODIGO_EMPRESA" || name == u"EMPRESA")
            param.setAsFloat(1);
        else if (name == u"ROLE_PASSWORD")
            param.setAsString(kSeedRolePassword);
        else
            ADD_FAILURE() << "no test value for parameter " << name.toStdString();
    }
}

} // namespace korva::test
