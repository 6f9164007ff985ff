/*
 * Runs the module's cycle of load, connect and exit inside a program that already has a
 * QApplication. Lines of NAME=value text go through syncConnection into the connection of
 * Global_Library, and the tests read the outcome back from that connection and from the company
 * its session reports. Global_Library is shared by the whole process, so the fixture ends each
 * test with exitModule() and the next one starts unloaded.
 */
#include "host/ModuleLifecycle.h"

#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "host/ConnectionText.h"
#include "host/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/PrintQString.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korva;
using namespace korva::test;

namespace {

/// The module as a host with its own QApplication uses it (the test program makes one).
class ModuleLifecycleTest : public testing::Test {
protected:
    // This runs before the fixture's members are destroyed, so the session module is freed while
    // the test database still exists.
    void TearDown() override { exitModule(); }

    QString text(const char* lines) const {
        return QString::fromUtf8(lines).replace(QStringLiteral("$URI"), m_database.uri());
    }
    void sync(const char* lines) { syncConnection(ConnectionText(text(lines))); }
    Connection& connection() const { return Global_Library->DBXConnection; }
    // Hidden windows are searched too, so a caller can check both that the window exists and that
    // it is not visible; null means there is none.
    static QWidget* ownerWindowShown() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("ModuleOwnerWindow"))
                return window;
        }
        return nullptr;
    }

    PlantTestDatabase m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
};

TEST_F(ModuleLifecycleTest, TheLoadMakesTheSessionModuleAndSetsTheModulesDatePattern) {
    // A different pattern is set first, so the dd/mm/yyyy expected below can only come from the
    // load.
    moduleFormatSettings().shortDatePattern = QStringLiteral("m/d/yy");
    ASSERT_FALSE(moduleLoaded());
    ensureModuleLoaded();
    ASSERT_NE(Global_Library, nullptr);
    EXPECT_FALSE(connection().connected());
    EXPECT_EQ(moduleFormatSettings().shortDatePattern, QStringLiteral("dd/mm/yyyy"));
    EXPECT_TRUE(moduleApplication().isHostApplication());
    EXPECT_EQ(moduleApplication().application(), qApp);
}

TEST_F(ModuleLifecycleTest, SyncConnectionAppliesTheTextAndOpensANewSession) {
    // CRLF, LF and a bare CR all end a line, and the last line needs no end. A missing DEFAULT
    // COMPANY gives company 0, a missing USER NAME an empty user, and of two PASSWORD lines the
    // first counts.
    const struct {
        const char* name;
        const char* text;
        double company;
        const char* user;
        const char* password;
    } cases[] = {
        {"four keys",
         "SERVER NAME=$URI\r\nUSER NAME=korva\r\nPASSWORD=segredo\r\nDEFAULT COMPANY=3\r\n", 3,
         "korva", "segredo"},
        {"lower-case keys",
         "server name=$URI\r\nuser name=korva\r\npassword=segredo\r\ndefault company=3", 3, "korva",
         "segredo"},
        {"no company", "SERVER NAME=$URI\nUSER NAME=korva\nPASSWORD=segredo", 0, "korva",
         "segredo"},
        {"two passwords", "SERVER NAME=$URI\rPASSWORD=first\rPASSWORD=second\rDEFAULT COMPANY=2", 2,
         "", "first"},
    };
    // The cases share one loaded module, so each sync must also replace what the one before left:
    // the user korva of the third text has to be gone after the fourth.
    for (const auto& c : cases) {
        sync(c.text);
        EXPECT_TRUE(connection().connected()) << c.name;
        EXPECT_EQ(sessionCompany(connection()), c.company) << c.name;
        EXPECT_EQ(connection().userName(), QString::fromUtf8(c.user)) << c.name;
        EXPECT_EQ(connection().password(), QString::fromUtf8(c.password)) << c.name;
    }
    ASSERT_NE(ownerWindowShown(), nullptr);
    EXPECT_FALSE(ownerWindowShown()->isVisible());
}

TEST_F(ModuleLifecycleTest, ASecondSyncBuildsANewSessionFromTheText) {
    sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=3");
    setCompany(7);
    EXPECT_EQ(sessionCompany(connection()), 7);
    // The text is the same as before, so getting 3 back instead of 7 shows that a new session was
    // made and the old one not kept.
    sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=3");
    EXPECT_EQ(sessionCompany(connection()), 3);
}

TEST_F(ModuleLifecycleTest, AFailedSyncKeepsTheParametersItSetAndTheNextOneMaySucceed) {
    sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=3");
    const char* const failing[] = {
        "SERVER NAME =$URI\r\nDEFAULT COMPANY=2", // blank before "=": no database
        "",
    };
    for (const char* lines : failing) {
        EXPECT_THROW(sync(lines), DatabaseError) << lines;
        EXPECT_FALSE(connection().connected());
        EXPECT_EQ(connection().database(), QString());
    }
    // The empty text came last, so neither the 3 of the good sync nor the 2 of the first failing
    // text is left.
    EXPECT_EQ(connection().param(QStringLiteral("DEFAULT COMPANY")), QString());
    sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=2");
    EXPECT_EQ(sessionCompany(connection()), 2);
}

TEST_F(ModuleLifecycleTest, ExitFreesTheSessionModuleAndASecondExitDoesNoHarm) {
    sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=3");
    exitModule();
    EXPECT_EQ(Global_Library, nullptr);
    EXPECT_FALSE(moduleLoaded());
    exitModule();
    EXPECT_FALSE(moduleLoaded());
}

TEST_F(ModuleLifecycleTest, SyncConnectionOnPostgres) {
    QString whyNot;
    const auto database = PostgresPlantTestDatabase::make(whyNot);
    if (!database)
        GTEST_SKIP() << whyNot.toStdString();
    const QString text = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                             .arg(database->uri(), database->user(), database->password());
    syncConnection(ConnectionText(text + QStringLiteral("DEFAULT COMPANY=3")));
    EXPECT_EQ(sessionCompany(connection()), 3);
    setCompany(7);
    EXPECT_EQ(sessionCompany(connection()), 7);
    // toLower() changes the values as well as the keys, so address, user and password have to work
    // in lower case too.
    syncConnection(ConnectionText(text.toLower() + QStringLiteral("default company=3")));
    EXPECT_EQ(sessionCompany(connection()), 3);
    // Without a company line the 3 of the previous sync must not carry over.
    syncConnection(ConnectionText(text));
    EXPECT_EQ(sessionCompany(connection()), 0);
}

} // namespace
