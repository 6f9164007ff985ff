// The module's session module as the module builds it: every new session prepared by its hook.
#include "host/connection/ModuleSessionHook.h"

#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/PrintQString.h"
#include "session/SessionSetup.h"
#include "session/TGlobal_Library.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace korva;
using namespace korva::test;

namespace {

/// The module's hook, with every statement of the session recorded from its first on.
class TracingHook final : public SessionHook {
public:
    explicit TracingHook(QStringList& statements)
        : m_statements(statements) {}
    void sessionOpened(Connection& connection) override {
        // Tracing starts before the module's hook runs, so the first statement of the set-up is
        // recorded as well. It is tied to one SQLite handle, which is why it is registered at
        // every opening.
        sqlite3_trace_v2(connection.nativeHandle<sqlite3*>(), SQLITE_TRACE_STMT, &trace,
                         &m_statements);
        m_module.sessionOpened(connection);
    }

private:
    static int trace(unsigned, void* context, void* statement, void*) {
        // sqlite3_sql gives the statement with its placeholders, not with the bound values, so a
        // password passed as a parameter does not appear in the list.
        static_cast<QStringList*>(context)->append(
            QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
        return 0;
    }

    QStringList& m_statements;
    ModuleSessionHook m_module;
};

class ModuleSessionHookTest : public testing::Test {
protected:
    void SetUp() override {
        // The format settings are shared by the whole module, so the old ones are kept for
        // TearDown. The Brazilian ones make the comma the decimal sign, which the company values
        // in the tests depend on.
        m_savedSettings = moduleFormatSettings();
        moduleFormatSettings() = FormatSettings::brazilian();
        m_library.DBXConnection.setDatabase(m_database.uri());
        m_library.DBXConnection.setUserName(QStringLiteral("korva"));
    }
    void TearDown() override { moduleFormatSettings() = m_savedSettings; }

    /// Records every statement the sessions of the connection run.
    void traceStatements() {
        // This takes the place of the plain ModuleSessionHook, and TracingHook hands each call on
        // to one of its own, so the set-up stays the same. Call it before open(), because the hook
        // acts while a session is being opened.
        m_library.DBXConnection.setSessionHook(std::make_unique<TracingHook>(m_statements));
    }
    // Counts the recorded statements whose text contains the name, with case respected; 0 means
    // that none was run.
    qsizetype sent(const char* function) const {
        return m_statements.filter(QString::fromUtf8(function)).size();
    }
    /// The position of the first statement that calls the function, or -1.
    qsizetype firstSent(const char* function) const {
        for (qsizetype i = 0; i < m_statements.size(); ++i) {
            if (m_statements[i].contains(QString::fromUtf8(function)))
                return i;
        }
        return -1;
    }
    // Asks the session for its company instead of reading the parameter, and opens a closed
    // connection on the way.
    double company() { return sessionCompany(m_library.DBXConnection); }

    PlantTestDatabase m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
    // Declared after the database and the role password, so it is destroyed before them and its
    // session ends while both still exist.
    TGlobal_Library m_library{std::make_unique<ModuleSessionHook>()};
    QStringList m_statements;
    FormatSettings m_savedSettings;
};

TEST_F(ModuleSessionHookTest, EachOpenSetsTheCompanyFromDefaultCompany) {
    // The value is read as a number under the Brazilian settings: "7,5" is 7.5, while "7.5" is no
    // number and gives 0, as an absent, empty or non-numeric value does. Blanks around a number do
    // not matter, so " 3 " gives 3.
    const struct {
        const char* value; // nullptr: no such parameter
        double company;
    } cases[] = {
        {"12", 12}, {nullptr, 0}, {"", 0}, {"abc", 0}, {"7,5", 7.5}, {"7.5", 0}, {" 3 ", 3},
    };
    for (const auto& c : cases) {
        if (c.value)
            m_library.DBXConnection.setParam(defaultCompanyParam(), QString::fromUtf8(c.value));
        else
            m_library.DBXConnection.removeParam(defaultCompanyParam());
        // The connection is not closed between the cases, so the changed parameter itself has to
        // lead to a new session; otherwise the 12 of the first case would still be there in the
        // second.
        m_library.DBXConnection.open();
        EXPECT_EQ(company(), c.company) << (c.value ? c.value : "absent");
    }
}

TEST_F(ModuleSessionHookTest, SetEmpresaLastsForTheSessionOnly) {
    m_library.DBXConnection.setParam(defaultCompanyParam(), QStringLiteral("12"));
    m_library.DBXConnection.open();
    m_library.SetEmpresa(7);
    EXPECT_EQ(company(), 7);

    m_library.DBXConnection.close();
    EXPECT_EQ(company(), 12) << "a query that opens the connection runs the whole set-up";

    m_library.DBXConnection.close();
    // SetEmpresa meets a closed connection here and has to open it. The set-up for that session
    // uses the 12 of the parameter, the 5 must win over it, and the parameter itself stays at 12
    // for later sessions.
    m_library.SetEmpresa(5);
    EXPECT_TRUE(m_library.DBXConnection.connected());
    EXPECT_EQ(company(), 5);
    EXPECT_EQ(m_library.DBXConnection.param(defaultCompanyParam()), QStringLiteral("12"));
}

TEST_F(ModuleSessionHookTest, SendsRoleLanguageAndCompanyInThatOrder) {
    traceStatements();
    m_library.DBXConnection.open();
    const qsizetype role = firstSent("SET_ROLE");
    const qsizetype nls = firstSent("SET_NLS");
    const qsizetype company = firstSent("SET_EMPRESA");
    // Only role is compared with 0, because the chain covers the other two: if SET_NLS were never
    // sent, nls would be -1 and role < nls would fail.
    EXPECT_TRUE(role >= 0 && role < nls && nls < company) << m_statements.join(u'\n').toStdString();
    EXPECT_FALSE(m_statements.join(u'\n').contains(testRolePassword())) << "the password is bound";
}

TEST_F(ModuleSessionHookTest, ARejectedRolePasswordLeavesTheOtherStatementsUnsent) {
    const QString wrong = QStringLiteral("Wr0ngRolePassw0rd");
    // Set after m_library and its hook were built, so the test also relies on the password being
    // read when the session opens and not when the hook is made.
    ScopedRolePassword rolePassword(wrong);
    traceStatements();
    try {
        m_library.DBXConnection.open();
        FAIL() << "the database accepted a wrong role password";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("KORVA_USER"))) << error.what();
        // The message may name the role but not the password, and the comparison ignores case so
        // that an upper-cased or lower-cased copy is found too.
        EXPECT_FALSE(error.message().contains(wrong, Qt::CaseInsensitive));
        EXPECT_FALSE(error.statement().contains(wrong, Qt::CaseInsensitive));
    }
    // The role is tried once, and its failure ends the set-up: neither language nor company is
    // sent, and the connection ends up closed instead of open and half prepared.
    EXPECT_EQ(sent("SET_ROLE"), 1);
    EXPECT_EQ(sent("SET_NLS"), 0);
    EXPECT_EQ(sent("SET_EMPRESA"), 0);
    EXPECT_FALSE(m_library.DBXConnection.connected());
}

TEST_F(ModuleSessionHookTest, AMissingRolePasswordSettingFailsTheOpenBeforeAnyStatement) {
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    // With both variables gone and HOME pointing to an empty directory, nothing kept in the real
    // home can supply a password.
    qunsetenv("KORVA_ROLE_PASSWORD");
    qunsetenv("KORVA_ROLE_PASSWORD_FILE");
    qputenv("HOME", home.path().toUtf8());
    traceStatements();
    try {
        m_library.DBXConnection.open();
        // ADD_FAILURE lets the test go on, whereas FAIL would return at once and skip the line
        // that puts HOME back.
        ADD_FAILURE() << "opened without a role password";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("KORVA_ROLE_PASSWORD")))
            << error.what();
    }
    qputenv("HOME", savedHome);
    EXPECT_EQ(sent("SET_ROLE"), 0);
}

/// On the test server through libpq (false) and through the ODBC driver (true).
class ModuleSessionHookPostgresTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        QString whyNot;
        // Without a usable server make() returns null and whyNot holds the reason. The test is
        // then skipped before m_database is dereferenced below.
        m_database = PostgresPlantTestDatabase::make(whyNot);
        if (!m_database)
            GTEST_SKIP() << whyNot.toStdString();
        m_database->configure(m_library.DBXConnection, GetParam());
        m_savedSettings = moduleFormatSettings();
        moduleFormatSettings() = FormatSettings::brazilian();
    }
    void TearDown() override { moduleFormatSettings() = m_savedSettings; }

    std::unique_ptr<PostgresPlantTestDatabase> m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
    TGlobal_Library m_library{std::make_unique<ModuleSessionHook>()};
    FormatSettings m_savedSettings;
};

TEST_P(ModuleSessionHookPostgresTest, EachOpenActivatesTheRoleAndSetsTheCompany) {
    const struct {
        const char* value;
        double company;
    } cases[] = {{"12", 12}, {nullptr, 0}, {"abc", 0}, {"7,5", 7.5}};
    for (const auto& c : cases) {
        if (c.value)
            m_library.DBXConnection.setParam(defaultCompanyParam(), QString::fromUtf8(c.value));
        else
            m_library.DBXConnection.removeParam(defaultCompanyParam());
        m_library.DBXConnection.open();
        EXPECT_EQ(sessionCompany(m_library.DBXConnection), c.company) << (c.value ? c.value : "");
    }
    m_library.SetEmpresa(7);
    EXPECT_EQ(sessionCompany(m_library.DBXConnection), 7);
    // The plant tables are open to the session through the role.
    execute(m_library.DBXConnection, QStringLiteral("SELECT * FROM korva_fis.empresa"));
}

TEST_P(ModuleSessionHookPostgresTest, ARejectedRolePasswordFailsTheOpenWithoutNamingIt) {
    const QString wrong = QStringLiteral("Wr0ngRolePassw0rd");
    ScopedRolePassword rolePassword(wrong);
    try {
        m_library.DBXConnection.open();
        FAIL() << "the server accepted a wrong role password";
    } catch (const DatabaseError& error) {
        // 28P01 is PostgreSQL's SQLSTATE for an invalid password, and it has to arrive unchanged
        // through both drivers.
        EXPECT_EQ(error.sqlState(), QStringLiteral("28P01")) << error.what();
        EXPECT_FALSE(error.message().contains(wrong, Qt::CaseInsensitive));
        EXPECT_FALSE(error.statement().contains(wrong, Qt::CaseInsensitive));
    }
    EXPECT_FALSE(m_library.DBXConnection.connected());
}

// Runs each test once per driver; the generator puts libpq or odbc into the test name in place of
// an index.
INSTANTIATE_TEST_SUITE_P(Drivers, ModuleSessionHookPostgresTest, testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "odbc" : "libpq"; });

} // namespace
