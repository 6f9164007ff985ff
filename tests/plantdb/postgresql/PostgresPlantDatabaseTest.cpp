// The plant database on PostgreSQL: what the role guards, and the same rows and field types as
// SQLite from the same seed.
#include "PlantEngines.h"
#include "plantdb/generator/PlantCatalog.h"
#include "plantdb/sqlite/SqliteCatalog.h"
#include "platform/core/Errors.h"
#include "platform/data/DatabaseDateText.h"
#include "platform/data/Query.h"
#include "session/SessionSetup.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <charconv>
#include <map>

using namespace Qt::StringLiterals;

namespace korva::plantdb::test {
namespace {

const PlantEngine& engine(const char* name) {
    static const std::vector<PlantEngine> engines = plantEngines();
    for (const PlantEngine& candidate : engines) {
        if (qstrcmp(candidate.name, name) == 0)
            return candidate;
    }
    throw std::logic_error("no such engine");
}

/// A seeded PostgreSQL plant database, or a skipped test.
#define SEED_POSTGRES_OR_SKIP(database)                                                            \
    const std::unique_ptr<PlantDatabase> database = engine("postgresql").seed();                   \
    if (!database)                                                                                 \
        GTEST_SKIP() << "PostgreSQL is not available: "                                            \
                     << engine("postgresql").unavailableReason().toStdString();

void expectRefused(Connection& connection, const QString& sql, const char* sqlState,
                   const QString& secret = {}) {
    Query query(connection);
    query.setText(sql);
    if (query.params().count() > 0)
        query.params().at(0).setAsString(secret);
    try {
        query.execSql();
        ADD_FAILURE() << "allowed: " << sql.toStdString();
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.sqlState().toStdString(), sqlState) << error.message().toStdString();
        if (!secret.isEmpty()) {
            EXPECT_FALSE(error.message().contains(secret));
        }
    }
}

TEST(PostgresPlantDatabaseTest, LoginUserReachesThePlantOnlyThroughTheRole) {
    SEED_POSTGRES_OR_SKIP(database);
    Connection connection;
    database->configureLogin(connection, u"KORVA_DEMO"_s);
    expectRefused(connection, u"SELECT * FROM korva_pec.registro_abate"_s, "42501");
    for (const QString& wrong : {u"K7Q2M9X4B8R1T6W3Z5N0P2L4V8C1E"_s, u""_s}) {
        expectRefused(connection, u"SELECT korva.set_role('korva_user', CAST(:P AS text))"_s,
                      "28P01", wrong);
        expectRefused(connection, u"SELECT * FROM korva_fis.empresa"_s, "42501");
    }
    expectRefused(connection, u"SELECT korva.set_role('korva_admin', CAST(:P AS text))"_s, "42704",
                  plantRolePassword);

    runSessionSetup(connection, plantRolePassword);
    Query rows(connection);
    rows.setText(u"SELECT COUNT(*) AS N FROM korva_pec.pesagem_desossa"_s);
    rows.open();
    EXPECT_EQ(rows.fieldByName(u"N"_s).asInteger(), plantWeighings);
    // The settings hold the role password's hash: no login user reads them, role or not.
    expectRefused(connection, u"SELECT * FROM korva.configuracao"_s, "42501");
    expectRefused(connection, u"DELETE FROM korva_pec.pesagem_desossa"_s, "42501");
}

/// Every value of a row in one canonical text per kind, so that both engines hash alike:
/// numbers as the shortest text of their double, date-times as database text, bytes in hex.
QByteArray canonical(const Field& field) {
    if (field.isNull())
        return "~";
    switch (field.dataType()) {
    case DataType::String:
        return field.asString().toUtf8();
    case DataType::Bytes:
        return field.asBytes().toHex();
    case DataType::DateTimeStamp:
    case DataType::DriverDateTime:
        return databaseDateTimeText(field.asDateTime());
    default: {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, field.asFloat()).ptr;
        return QByteArray(text, end - text);
    }
    }
}

/// What one engine holds in a table: the field types of its columns and a digest of its rows
/// in key order.
struct TableContent {
    QStringList types;
    QByteArray digest;
    qsizetype rows = 0;
};

std::map<QString, TableContent> readTables(PlantDatabase& database) {
    Connection connection;
    database.configureOwner(connection);
    std::map<QString, TableContent> tables;
    for (const CatalogTable& table : readSqliteCatalog().tables) {
        // The salt of the role password is new on every seed.
        if (table.qualifiedName() == u"KORVA.CONFIGURACAO")
            continue;
        QStringList columns;
        QStringList keys(qsizetype(table.columns.size()));
        for (const CatalogColumn& column : table.columns) {
            columns << column.name;
            if (column.primaryKeyPosition > 0)
                keys[column.primaryKeyPosition - 1] = column.name;
        }
        keys.removeAll(QString());
        Query query(connection);
        query.setText(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(
            columns.join(u", "_s), table.qualifiedName(),
            (keys.isEmpty() ? columns : keys).join(u", "_s)));
        query.open();
        TableContent& content = tables[table.qualifiedName()];
        for (int i = 0; i < query.fieldCount(); ++i)
            content.types << dataTypeName(query.field(i).dataType());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (query.first(); !query.eof(); query.next()) {
            for (int i = 0; i < query.fieldCount(); ++i) {
                hash.addData(canonical(query.field(i)));
                hash.addData("|");
            }
            hash.addData("\n");
        }
        content.digest = hash.result().toHex();
        content.rows = query.recordCount();
    }
    return tables;
}

TEST(PostgresPlantDatabaseTest, SameSeedGivesTheSameRowsAndFieldTypesAsSqlite) {
    SEED_POSTGRES_OR_SKIP(postgres);
    const auto sqlite = engine("sqlite").seed();
    const auto expected = readTables(*sqlite);
    const auto actual = readTables(*postgres);
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [table, content] : expected) {
        SCOPED_TRACE(table.toStdString());
        const TableContent& other = actual.at(table);
        EXPECT_GT(content.rows, 0);
        EXPECT_EQ(other.rows, content.rows);
        EXPECT_EQ(other.types.join(u", "_s).toStdString(),
                  content.types.join(u", "_s).toStdString());
        EXPECT_EQ(other.digest, content.digest);
    }
}

} // namespace
} // namespace korva::plantdb::test
