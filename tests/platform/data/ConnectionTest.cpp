#include "platform/data/Connection.h"

#include "RowName.h"
#include "TestDatabases.h"
#include "platform/core/Errors.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

/// Counts the sessions it prepares and runs `step`, when given, on each.
class CountingHook final : public SessionHook {
public:
    explicit CountingHook(int& opens, std::function<void(Connection&)> step = {})
        : m_opens(opens)
        , m_step(std::move(step)) {}
    void sessionOpened(Connection& connection) override {
        ++m_opens;
        if (m_step)
            m_step(connection);
    }

private:
    int& m_opens;
    std::function<void(Connection&)> m_step;
};

TEST(ConnectionTest, ParametersIgnoreLetterCase) {
    Connection connection;
    connection.setParam(u"DEFAULT COMPANY"_s, u"12"_s);
    connection.setUserName(u"planta"_s);
    EXPECT_EQ(connection.param(u"default company"_s), u"12"_s);
    EXPECT_EQ(connection.param(u"USER_NAME"_s), u"planta"_s);
    EXPECT_EQ(connection.param(u"PASSWORD"_s), QString());

    connection.setParam(u"Default Company"_s, u"7"_s);
    EXPECT_EQ(connection.param(u"DEFAULT COMPANY"_s), u"7"_s);
    connection.removeParam(u"default COMPANY"_s);
    EXPECT_EQ(connection.param(u"DEFAULT COMPANY"_s), QString());
}

TEST(ConnectionTest, UnknownOrMissingDatabaseIsAnErrorThatNamesThePartWithoutCredentials) {
    const struct {
        QString database;
        QString message;
    } cases[] = {
        {u"mysql://planta:secret@host/db"_s,
         u"No database driver handles the scheme 'mysql:' of the database"_s},
        {QString(), u"No database is given to connect to"_s},
    };
    for (const auto& c : cases) {
        Connection connection;
        connection.setDatabase(c.database);
        try {
            connection.open();
            FAIL() << "opened " << c.database.toStdString();
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_FALSE(connection.connected());
    }
}

TEST(ConnectionTest, UnreachableOracleServiceNameFailsWithoutTheUsersPassword) {
    Connection connection;
    connection.setDatabase(u"planta/secret@PLANTPROD"_s);
    try {
        connection.open();
        FAIL() << "opened an Oracle service name without an Oracle driver";
    } catch (const DatabaseError& error) {
        EXPECT_FALSE(error.message().contains(u"secret"_s)) << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(u'\n')) << error.message().toStdString();
    }
    EXPECT_FALSE(connection.connected());
}

class ConnectionDatabaseTest : public DatabaseTest {};

TEST_P(ConnectionDatabaseTest, SessionHookRunsOnEveryOpenWithTheSessionUsable) {
    int opens = 0;
    connection.setSessionHook(std::make_unique<CountingHook>(opens, [](Connection& opened) {
        EXPECT_TRUE(opened.connected());
        Query query(opened);
        query.setText(u"SELECT 1 AS ONE"_s);
        query.open();
        EXPECT_EQ(query.fieldByName(u"ONE"_s).asInteger(), 1);
    }));
    connection.open();
    connection.open();
    EXPECT_EQ(opens, 1);
    connection.close();
    connection.open();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(connection.dialect(), database->dialect());
}

TEST_P(ConnectionDatabaseTest, FailingSessionHookClosesAndPropagatesADatabaseError) {
    int opens = 0;
    QString failure = u"a statement"_s;
    connection.setSessionHook(std::make_unique<CountingHook>(opens, [&](Connection& opened) {
        if (failure == u"another error"_s)
            throw std::runtime_error("no clock");
        Query query(opened);
        query.setText(failure.isEmpty() ? u"SELECT 1 AS ONE"_s
                                        : u"SELECT * FROM MISSING_ROLE_TABLE"_s);
        query.execSql();
    }));
    EXPECT_THROW(connection.open(), DatabaseError);
    EXPECT_FALSE(connection.connected());

    failure = u"another error"_s;
    try {
        connection.open();
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(u"no clock"_s)) << error.what();
    }
    EXPECT_FALSE(connection.connected());

    failure.clear();
    connection.open();
    EXPECT_TRUE(connection.connected());
    EXPECT_EQ(opens, 3);
}

TEST_P(ConnectionDatabaseTest, QueryOpensTheClosedConnectionWithItsSetUp) {
    int opens = 0;
    connection.setSessionHook(std::make_unique<CountingHook>(opens));
    Query query(connection);
    query.setText(u"SELECT 1 AS ONE"_s);
    query.open();
    EXPECT_TRUE(connection.connected());
    EXPECT_EQ(opens, 1);
}

TEST_P(ConnectionDatabaseTest, ChangingAParameterClosesTheOpenConnection) {
    int opens = 0;
    connection.setSessionHook(std::make_unique<CountingHook>(opens));
    connection.open();
    // The same value still closes: the next open must build a new session.
    connection.setParam(u"DEFAULT COMPANY"_s, u"12"_s);
    EXPECT_FALSE(connection.connected());
    connection.open();
    connection.setDatabase(connection.database());
    EXPECT_FALSE(connection.connected());

    Query query(connection);
    query.setText(u"SELECT 1 AS ONE"_s);
    query.execSql();
    EXPECT_EQ(opens, 3);
}

TEST_P(ConnectionDatabaseTest, StatementErrorsCarryTheMessageAndLeaveTheConnectionUsable) {
    const QString statements[] = {
        u"SELEC 1"_s,
        u"SELECT * FROM NO_SUCH_TABLE WHERE X = :X"_s,
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        Query query(connection);
        query.setText(sql);
        if (query.params().count() > 0)
            query.params().at(0).setAsInteger(1);
        try {
            query.open();
            FAIL() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_FALSE(error.message().isEmpty());
            EXPECT_EQ(error.statement(), sql);
        }
        EXPECT_TRUE(connection.connected());
    }
    Query query(connection);
    query.setText(u"SELECT 2 AS TWO"_s);
    query.open();
    EXPECT_EQ(query.fieldByName(u"TWO"_s).asInteger(), 2);
}

INSTANTIATE_TEST_SUITE_P(Databases, ConnectionDatabaseTest,
                         ::testing::ValuesIn(testDatabaseTargets()), RowName());

} // namespace
} // namespace korva::test
