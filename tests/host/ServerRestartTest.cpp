// The module's session across a restart of the test server: the next use opens a new session
// set up as the lost one was (role, company chosen by SetEmpresa), without a new DBSyncXE.
#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "host/connection/ModuleSessionHook.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"
#include "session/SessionSetup.h"
#include "session/TGlobal_Library.h"

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;

namespace {

/// On the test server through libpq (false) and through the ODBC driver (true). The server
/// restarts, so these tests run alone.
class ServerRestartTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        QString whyNot;
        m_database = PostgresPlantTestDatabase::makeRestartable(whyNot);
        if (!m_database)
            GTEST_SKIP() << whyNot.toStdString();
        m_database->configure(connection(), GetParam());
        m_savedSettings = moduleFormatSettings();
        moduleFormatSettings() = FormatSettings::brazilian();
    }
    void TearDown() override {
        if (m_database)
            moduleFormatSettings() = m_savedSettings;
    }

    Connection& connection() { return m_library.DBXConnection; }

    void restartServer() {
        ASSERT_TRUE(PostgresPlantTestDatabase::restartServer()) << "the server did not restart";
    }

    QString sessionRole() {
        Query query(connection());
        query.setText(QStringLiteral("SELECT CAST(current_role AS text) AS ROLE_NAME"));
        query.open();
        return query.fieldByName(QStringLiteral("ROLE_NAME")).asString();
    }

    /// psqlODBC learns that the server went away only from a failed call: the first use after
    /// the restart fails with the driver's words, the next one opens a new session.
    void firstUseAfterTheRestart() {
        if (!GetParam())
            return;
        EXPECT_THROW(sessionCompany(connection()), DatabaseError);
    }

    std::unique_ptr<PostgresPlantTestDatabase> m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
    TGlobal_Library m_library{std::make_unique<ModuleSessionHook>()};
    FormatSettings m_savedSettings;
};

TEST_P(ServerRestartTest, NextUseAfterARestartHasTheRoleAndTheChosenCompany) {
    connection().setParam(defaultCompanyParam(), QStringLiteral("12"));
    connection().open();
    m_library.SetEmpresa(7);
    ASSERT_EQ(sessionRole(), QStringLiteral("korva_user"));

    restartServer();
    firstUseAfterTheRestart();
    EXPECT_EQ(sessionCompany(connection()), 7);
    EXPECT_EQ(sessionRole(), QStringLiteral("korva_user"));

    // New parameters, as DBSyncXE sets them, start a new session with "DEFAULT COMPANY".
    connection().setParam(defaultCompanyParam(), QStringLiteral("12"));
    EXPECT_EQ(sessionCompany(connection()), 12);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ServerRestartTest, testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "odbc" : "libpq"; });

} // namespace
