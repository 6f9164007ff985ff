// The plant's functions on SQLite connections: session company, role, access, clock, user,
// the single-row check and the traced slaughter total.
#include "SeededDatabase.h"
#include "plantdb/runtime/PlantSession.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace korva::plantdb::test;

namespace {

/// The message of the error the statement raises; empty when it succeeds.
std::string errorOf(sqlite3* db, const QString& sql, const QVariantList& binds = {}) {
    // Only std::runtime_error becomes a message; another exception type leaves the function and
    // fails the test. An empty string stands for success, so callers that expect a failure look
    // for a code such as ORA-06502 in the text.
    try {
        queryValue(db, sql, binds);
        return {};
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

// Uses two connections to the same file, so a company kept in the file or in a variable of the
// process would leak from one to the other and show here.
TEST(PlantFunctions, CompanyIsKeptPerConnection) {
    const auto first = openPlantConnection(seededDatabasePath());
    const auto second = openPlantConnection(seededDatabasePath());
    const QString get = u"SELECT KORVA_PKG_KORVA_GET_EMPRESA()"_s;
    EXPECT_EQ(queryValue(first.get(), get), QVariant(0LL)) << "a new session starts at 0";

    // Both companies are set before either is read back; otherwise the second call could overwrite
    // the first unnoticed. The binds are doubles, yet the value reads back as the whole number 12.
    queryValue(first.get(), u"SELECT KORVA_PKG_KORVA_SET_EMPRESA(?1)"_s, {12.0});
    queryValue(second.get(), u"SELECT KORVA_PKG_KORVA_SET_EMPRESA(?1)"_s, {7.0});
    EXPECT_EQ(queryValue(first.get(), get), QVariant(12LL));
    EXPECT_EQ(queryValue(second.get(), get), QVariant(7LL));

    // The company filters the logo query of the session.
    queryValue(first.get(), u"SELECT KORVA_PKG_KORVA_SET_EMPRESA('2')"_s);
    // The company was given as the text '2', so finding company 2's city shows that numeric text
    // is converted and that the function works inside a WHERE clause.
    EXPECT_EQ(queryValue(first.get(), u"SELECT CIDADE FROM KORVA_FIS.EMPRESA"
                                      u" WHERE CODIGO_EMPRESA = KORVA_PKG_KORVA_GET_EMPRESA()"_s),
              QVariant(u"BAGÉ"_s));

    // Null is kept as null and does not fall back to the 0 of a new session. A null result reaches
    // the test as an invalid QVariant.
    queryValue(first.get(), u"SELECT KORVA_PKG_KORVA_SET_EMPRESA(NULL)"_s);
    EXPECT_FALSE(queryValue(first.get(), get).isValid()) << "null clears the company";
    EXPECT_NE(
        errorOf(first.get(), u"SELECT KORVA_PKG_KORVA_SET_EMPRESA('abc')"_s).find("ORA-06502"),
        std::string::npos);
}

TEST(PlantFunctions, RoleNeedsTheConfiguredPassword) {
    const auto db = openPlantConnection(seededDatabasePath());
    const QString setRole = u"SELECT KORVA_SET_ROLE(?1, ?2)"_s;
    // The two accepted calls differ only in the letter case of the role name, which therefore must
    // not matter. The password's case does, as the second rejected case shows.
    EXPECT_EQ(errorOf(db.get(), setRole, {u"KORVA_USER"_s, testRolePassword}), "");
    EXPECT_EQ(errorOf(db.get(), setRole, {u"korva_user"_s, testRolePassword}), "");

    struct Case {
        const char* name;
        QVariant role;
        QVariant password;
        const char* error;
    };
    // Each case changes one argument of the accepted pair, so the refusal can come only from that
    // argument. A bad password gives ORA-01979 and an unknown role ORA-01919, even with the right
    // password.
    const Case rejected[] = {
        {"wrong password", u"KORVA_USER"_s, u"K7Y9A5X0D2J2G6K0V6K7T9J3H3L0A"_s, "ORA-01979"},
        {"password in other letter case", u"KORVA_USER"_s, testRolePassword.toLower(), "ORA-01979"},
        {"empty password", u"KORVA_USER"_s, u""_s, "ORA-01979"},
        {"null password", u"KORVA_USER"_s, QVariant(), "ORA-01979"},
        {"unknown role", u"KORVA_ADMIN"_s, testRolePassword, "ORA-01919"},
    };
    for (const Case& c : rejected) {
        const std::string error = errorOf(db.get(), setRole, {c.role, c.password});
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // Searching for an empty string succeeds at position 0, so without this condition the
        // empty and null passwords would be reported as shown in the message.
        if (!c.password.toString().isEmpty()) {
            EXPECT_EQ(error.find(c.password.toString().toStdString()), std::string::npos)
                << c.name << ": the message shows the password";
        }
    }
    // The database keeps only the salted hash.
    EXPECT_EQ(queryValue(db.get(), u"SELECT COUNT(*) FROM KORVA.CONFIGURACAO WHERE VALOR = ?1"_s,
                         {testRolePassword}),
              QVariant(0LL));
}

TEST(PlantFunctions, RoleIsRefusedWithoutConfiguredPassword) {
    QTemporaryDir folder;
    const QString copy = folder.filePath(u"plant.db"_s);
    // The seeded file is shared with other tests, so the settings are deleted from a copy.
    ASSERT_TRUE(QFile::copy(seededDatabasePath(), copy));
    // Declared after the folder, so the connection is closed before the folder and the file in it
    // are removed.
    const auto db = openPlantConnection(copy);
    // Removes the rows but leaves the table, which is why the refusal is ORA-01979 here and not
    // the message for a file that is no plant database.
    queryValue(db.get(), u"DELETE FROM KORVA.CONFIGURACAO"_s);
    EXPECT_NE(errorOf(db.get(), u"SELECT KORVA_SET_ROLE('KORVA_USER', ?1)"_s, {testRolePassword})
                  .find("ORA-01979"),
              std::string::npos);
}

TEST(PlantFunctions, TheRoleOfAFileThatIsNoPlantDatabaseSaysSo) {
    QTemporaryDir folder;
    const QString empty = folder.filePath(u"empty.db"_s);
    const QString other = folder.filePath(u"other.db"_s);
    // Opening for writing creates a file of zero bytes, which SQLite accepts as an empty database.
    // Connecting therefore works, and the problem shows only when the role is set.
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(other).open(QIODevice::WriteOnly));
    {
        // The inner block closes this connection before the loop below opens the same file again.
        const auto db = openPlantConnection(other);
        queryValue(db.get(), u"CREATE TABLE CLIENTE (ID INTEGER)"_s);
    }
    for (const QString& path : {empty, other}) {
        const auto db = openPlantConnection(path);
        const std::string error =
            errorOf(db.get(), u"SELECT KORVA_SET_ROLE('KORVA_USER', ?1)"_s, {testRolePassword});
        // The message has to name the file, so that a wrong path in the configuration can be
        // recognised from the error alone.
        EXPECT_NE(error.find("The database file \"" + path.toStdString() +
                             "\" is not a plant database: it has no plant settings"),
                  std::string::npos)
            << error;
    }
}

TEST(PlantFunctions, AccessFollowsTheSessionUser) {
    struct Case {
        QString user;
        QVariant company;
        qlonglong allowed;
    };
    // The demo user may access companies 1 and 2 but not 3, and a null company gives 0, not null.
    // The auditor is written in lower case to show that the case of the user name does not matter.
    // A user without any entry gets 0.
    const Case cases[] = {
        {u"KORVA_DEMO"_s, 1LL, 1},        {u"KORVA_DEMO"_s, 2.0, 1},    {u"KORVA_DEMO"_s, 3LL, 0},
        {u"KORVA_DEMO"_s, QVariant(), 0}, {u"korva_auditor"_s, 3LL, 1}, {u"SOMEONE_ELSE"_s, 1LL, 0},
    };
    for (const Case& c : cases) {
        const auto db = openPlantConnection(seededDatabasePath(), c.user);
        // The user is given when the connection is opened, so each case needs a connection of its
        // own.
        EXPECT_EQ(queryValue(db.get(), u"SELECT KORVA_PERMISSAO_EMPRESA(?1)"_s, {c.company}),
                  QVariant(c.allowed))
            << c.user.toStdString() << " company " << c.company.toString().toStdString();
        EXPECT_EQ(queryValue(db.get(), u"SELECT TRIM(KORVA_USER())"_s), QVariant(c.user.toUpper()));
    }
}

// SQLite quietly takes the first row of a scalar subquery where Oracle raises an error. Wrapping
// the column in KORVA_SINGLE_ROW restores the error, and one row or none still behaves as in a
// plain subquery.
TEST(PlantFunctions, SingleRowFailsOnASecondRowLikeAnOracleScalarSubquery) {
    const auto db = openPlantConnection(seededDatabasePath());
    const QString destination =
        u"SELECT (SELECT KORVA_SINGLE_ROW(SIGLA) FROM KORVA_PEC.DESTINO_ABATE"
        " WHERE TIPO_DESTINO = ?1 AND MERCADO_INTERNO = 1)"_s;
    // Depends on the seeded data holding exactly one internal-market destination of type P, which
    // a case of the generator tests checks.
    EXPECT_EQ(queryValue(db.get(), destination, {u"P"_s}), QVariant(u"M.I."_s)) << "one row";
    EXPECT_FALSE(queryValue(db.get(), destination, {u"none"_s}).isValid()) << "no row is null";
    // Without a WHERE clause the subquery sees every destination, so a second row is certain to
    // arrive.
    const std::string error = errorOf(db.get(), u"SELECT (SELECT KORVA_SINGLE_ROW(ID_DESTINO_ABATE)"
                                                " FROM KORVA_PEC.DESTINO_ABATE)"_s);
    EXPECT_NE(error.find("ORA-01427: single-row subquery returns more than one row"),
              std::string::npos)
        << error;
}

// Walks through the three sources of the time in order of precedence: the connection's own
// override, then the SYSDATE setting in the database, then the local clock.
TEST(PlantFunctions, ClockCanBePinnedPerConnectionOrInTheSettings) {
    QTemporaryDir folder;
    const QString copy = folder.filePath(u"plant.db"_s);
    ASSERT_TRUE(QFile::copy(seededDatabasePath(), copy));
    const auto pinned = openPlantConnection(copy);
    const auto other = openPlantConnection(copy);
    const QString now = u"SELECT KORVA_SYSDATE() FROM DUAL"_s;

    const auto local =
        QDateTime::fromString(queryValue(other.get(), now).toString(), u"yyyy-MM-dd HH:mm:ss"_s);
    // Allows five seconds between the statement and the second reading of the clock. A function
    // that answered in UTC would fail wherever local time differs from it.
    EXPECT_LE(std::abs(local.secsTo(QDateTime::currentDateTime())), 5) << "the local clock";

    queryValue(pinned.get(), u"SELECT KORVA_SET_CLOCK('2024-03-15 10:20:30')"_s);
    EXPECT_EQ(queryValue(pinned.get(), now), QVariant(u"2024-03-15 10:20:30"_s));
    EXPECT_NE(queryValue(other.get(), now), QVariant(u"2024-03-15 10:20:30"_s));
    // A date without a time is taken as midnight, and a new call replaces the earlier override.
    queryValue(pinned.get(), u"SELECT KORVA_SET_CLOCK('2024-03-16')"_s);
    EXPECT_EQ(queryValue(pinned.get(), now), QVariant(u"2024-03-16 00:00:00"_s));
    EXPECT_NE(errorOf(pinned.get(), u"SELECT KORVA_SET_CLOCK('16/03/2024')"_s).find("ORA-01861"),
              std::string::npos);

    // A clock pinned in the settings holds for every connection without an override.
    queryValue(pinned.get(),
               u"INSERT INTO KORVA.CONFIGURACAO VALUES ('SYSDATE', '2023-12-31 23:59:59')"_s);
    // Clearing the override makes this connection fall back to the setting inserted above. The
    // other connection had already read the local clock, so its new answer shows that the setting
    // is not fixed at the first call.
    queryValue(pinned.get(), u"SELECT KORVA_SET_CLOCK(NULL)"_s);
    EXPECT_EQ(queryValue(pinned.get(), now), QVariant(u"2023-12-31 23:59:59"_s));
    EXPECT_EQ(queryValue(other.get(), now), QVariant(u"2023-12-31 23:59:59"_s));
}

TEST(PlantFunctions, TracedTotalCountsTheLineCompanysSlaughterOfTheDay) {
    const auto db = openPlantConnection(seededDatabasePath());
    const QString total =
        u"SELECT KORVA_PEC_PKG_ORDEM_COMPRA_GADO_TOTAL_ABATIDO_RASTREADO(?1, ?2)"_s;
    // Counts straight from the table to get the expected total independently of the function.
    // Midnight is appended because slaughter dates are stored as text with a time of 00:00:00.
    auto slaughtered = [&](int company, const QString& day) {
        return queryValue(db.get(),
                          u"SELECT COUNT(*) FROM KORVA_PEC.REGISTRO_ABATE"
                          u" WHERE CODIGO_EMPRESA = ?1 AND DATA_ABATE = ?2"_s,
                          {company, QString(day + u" 00:00:00"_s)})
            .toLongLong();
    };
    const qlonglong company1 = slaughtered(1, u"2024-03-14"_s);
    const qlonglong company2 = slaughtered(2, u"2024-03-14"_s);
    // Without rows, or with equal counts, a function that returned 0 or ignored the company would
    // pass the cases below.
    ASSERT_GT(company1, 0);
    ASSERT_NE(company1, company2);

    struct Case {
        const char* name;
        QVariant line;
        QVariant date;
        qlonglong expected;
    };
    const Case cases[] = {
        {"line 1, company 1", 1.0, u"2024-03-14 00:00:00"_s, company1},
        {"line 2, also company 1", 2LL, u"2024-03-14"_s, company1},
        {"line 5, company 2", 5.0, u"2024-03-14 00:00:00"_s, company2},
        {"a time of day matches no slaughter date", 1.0, u"2024-03-14 08:00:00"_s, 0},
        {"a day without slaughter", 1.0, u"2020-01-01 00:00:00"_s, 0},
        {"unknown line", 99.0, u"2024-03-14 00:00:00"_s, 0},
        {"null date", 1.0, QVariant(), 0},
        {"null line", QVariant(), u"2024-03-14 00:00:00"_s, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryValue(db.get(), total, {c.line, c.date}), QVariant(c.expected)) << c.name;
}

// Runs one prepared statement three times with different binds. A total remembered from an earlier
// run would be returned again and differ from the fresh count.
TEST(PlantFunctions, TracedTotalFollowsNewBindsOfOneStatement) {
    const auto db = openPlantConnection(seededDatabasePath());
    sqlite3_stmt* raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.get(),
                                 "SELECT MIN(T), MAX(T) FROM (SELECT"
                                 " KORVA_PEC_PKG_ORDEM_COMPRA_GADO_TOTAL_ABATIDO_RASTREADO(?1, ?2)"
                                 " AS T FROM KORVA_PEC.PESAGEM_DESOSSA)",
                                 -1, &raw, nullptr),
              SQLITE_OK);
    // Declared after the connection, so the statement is finalized before the connection closes,
    // also when a check ends the test early.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    auto run = [&](int line, const char* day) {
        // SQLite refuses new binds on a statement that has been stepped and not reset. The reset
        // keeps the old binds, and both are replaced below.
        sqlite3_reset(raw);
        sqlite3_bind_int(raw, 1, line);
        // SQLITE_STATIC makes SQLite use the text without copying it, so it must outlive the run;
        // the calls below pass literals.
        sqlite3_bind_text(raw, 2, day, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(raw), SQLITE_ROW);
        // The function is evaluated for the rows of PESAGEM_DESOSSA. An equal minimum and maximum
        // mean that they all received the same total.
        EXPECT_EQ(sqlite3_column_int64(raw, 0), sqlite3_column_int64(raw, 1)) << "every row alike";
        return sqlite3_column_int64(raw, 0);
    };
    const auto expected = [&](int company, const char* day) {
        return queryValue(db.get(),
                          u"SELECT COUNT(*) FROM KORVA_PEC.REGISTRO_ABATE"
                          u" WHERE CODIGO_EMPRESA = ?1 AND DATA_ABATE = ?2"_s,
                          {company, QString::fromLatin1(day)})
            .toLongLong();
    };
    EXPECT_EQ(run(1, "2024-03-14 00:00:00"), expected(1, "2024-03-14 00:00:00"));
    EXPECT_EQ(run(1, "2024-03-15 00:00:00"), expected(1, "2024-03-15 00:00:00"));
    EXPECT_EQ(run(5, "2024-03-15 00:00:00"), expected(2, "2024-03-15 00:00:00"));
}

// Goes through the data layer instead of the test helper: the session hook has to supply the
// functions and the schema names that the statement uses.
TEST(PlantFunctions, DataLayerConnectionsBecomePlantSessions) {
    korva::Connection connection;
    connection.setDatabase(u"sqlite:"_s + seededDatabasePath());
    connection.setUserName(u"korva_demo"_s);
    connection.setSessionHook(std::make_unique<korva::plantdb::PlantSessionHook>());
    korva::Query query(connection);
    query.setText(
        u"SELECT KORVA_USER() AS USUARIO, COUNT(*) AS LINHAS"
        u" FROM KORVA_PCP.LINHA_PRODUCAO L WHERE KORVA_PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1"_s);
    // The connection is not opened explicitly, so opening the query also has to open it and run
    // the hook, which is why the hook is set before this point.
    query.open();
    EXPECT_EQ(query.fieldByName(u"USUARIO"_s).asString(), u"KORVA_DEMO"_s);
    EXPECT_EQ(query.fieldByName(u"LINHAS"_s).asInteger(), 6) << "the lines of companies 1 and 2";

    // Reopening builds a new session, with the functions and schemas again.
    connection.close();
    query.close();
    // The connection was closed, so this needs a second session. If the hook ran only once,
    // KORVA_USER would be unknown to SQLite here.
    query.open();
    EXPECT_EQ(query.fieldByName(u"USUARIO"_s).asString(), u"KORVA_DEMO"_s);
}

} // namespace
