// The library as a host uses it: loaded with dlopen, driven through its exports only. This
// program has no QApplication of its own, so the module makes one.
#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include <dlfcn.h>

using namespace korva::test;

namespace {

const char* const modulePath = KORVA_MODULE_PATH;

/// The exports, resolved by name as a host resolves them.
struct Module {
    void* handle = nullptr;
    int (*DBSyncXE)(std::uintptr_t, std::uintptr_t, const char*) = nullptr;
    int (*SetEmpresa)(double) = nullptr;
    int (*LibExit)() = nullptr;
    const char* (*GetLastErrorText)() = nullptr;
};

template <typename Function> void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    ASSERT_NE(function, nullptr) << name << ": " << dlerror();
}

class ExportsTest : public testing::Test {
protected:
    void SetUp() override {
        m.handle = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m.handle, nullptr) << dlerror();
        resolve(m.handle, "DBSyncXE", m.DBSyncXE);
        resolve(m.handle, "SetEmpresa", m.SetEmpresa);
        resolve(m.handle, "LibExit", m.LibExit);
        resolve(m.handle, "GetLastErrorText", m.GetLastErrorText);
    }
    void TearDown() override {
        if (!m.handle)
            return;
        if (m.LibExit) {
            EXPECT_EQ(m.LibExit(), 0);
        }
        EXPECT_EQ(dlclose(m.handle), 0);
    }

    /// The connection text in the host's code page, "$URI" standing for the database.
    QByteArray text(const char* lines, const QString& uri) const {
        QByteArray bytes(lines);
        return bytes.replace("$URI", uri.toLatin1());
    }
    int sync(const char* lines) {
        return m.DBSyncXE(0xDEADBEEF, 7, text(lines, m_database.uri()).constData());
    }
    std::string lastError() const { return m.GetLastErrorText(); }

    Module m;
    PlantTestDatabase m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
};

TEST(ModuleSymbols, OnlyTheExportsAreVisible) {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QString::fromUtf8(modulePath)});
    ASSERT_TRUE(nm.waitForFinished()) << "nm did not run";
    std::set<std::string> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A lower-case type is a local symbol that the linker kept in the dynamic table;
        // only global ones are exports.
        const bool global = fields.size() == 3 && fields[1].size() == 1 &&
                            (QChar::fromLatin1(fields[1][0]).isUpper() || fields[1] == "u");
        if (global)
            names.insert(fields[2].toStdString());
    }
    EXPECT_EQ(names, (std::set<std::string>{"DBSyncXE", "Ex_F_RMapeamentoDesossa2",
                                            "GetLastErrorText", "LibExit", "SetEmpresa"}));
}

TEST_F(ExportsTest, ConnectionTextsOnSqlite) {
    const struct {
        const char* name;
        const char* text;
        int status;
        const char* error;
    } cases[] = {
        {"four keys", "SERVER NAME=$URI\r\nUSER NAME=korva\r\nPASSWORD=x\r\nDEFAULT COMPANY=3", 0,
         ""},
        {"lower-case keys", "server name=$URI\r\nuser name=korva\r\ndefault company=3", 0, ""},
        {"no company", "SERVER NAME=$URI\nUSER NAME=korva", 0, ""},
        {"blanks before =", "SERVER NAME =$URI\r\nDEFAULT COMPANY=3", 1,
         "No database is given to connect to"},
        {"malformed PostgreSQL URI", "SERVER NAME=postgresql://korva:s3c%zzret@host/plant", 1,
         "The PostgreSQL URI of the database is malformed: invalid percent-encoded token"},
        {"unknown driver", "SERVER NAME=mysql://korva:s3cret@host/plant", 1,
         "No database driver handles the scheme 'mysql:' of the database"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sync(c.text), c.status) << c.name;
        EXPECT_EQ(lastError(), c.error) << c.name;
    }
    EXPECT_EQ(m.DBSyncXE(0, 0, nullptr), 1);
    EXPECT_EQ(lastError(), "No database is given to connect to");
    EXPECT_EQ(sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=3"), 0);
    EXPECT_EQ(m.SetEmpresa(7), 0);
    EXPECT_EQ(sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=3"), 0);
    EXPECT_EQ(lastError(), "");
}

TEST_F(ExportsTest, TheConnectionTextIsInTheHostsCodePage) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Produção.db"));
    ASSERT_TRUE(QFile::copy(m_database.path(), path));
    const QByteArray lines = "SERVER NAME=sqlite:" + QFile::encodeName(folder.path()) +
                             "/Produ\xE7\xE3o.db\r\nDEFAULT COMPANY=3";
    EXPECT_EQ(m.DBSyncXE(0, 0, lines.constData()), 0) << lastError();
}

TEST_F(ExportsTest, SetEmpresaWithoutAConnectionFailsWithTheDatabaseLayersMessage) {
    EXPECT_EQ(m.SetEmpresa(3), 1);
    EXPECT_EQ(lastError(), "No database is given to connect to");
}

TEST_F(ExportsTest, TheRolePasswordAppearsInNoOutput) {
    const QString wrong = QStringLiteral("Qx4Wrong7RolePassword2Zk");
    ScopedRolePassword rolePassword(wrong);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sync("SERVER NAME=$URI\r\nDEFAULT COMPANY=3"), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string error = lastError();
    EXPECT_NE(error.find("KORVA_USER"), std::string::npos) << error;
    EXPECT_NE(printed.find(error), std::string::npos) << printed;
    for (const std::string& output : {printed, error})
        EXPECT_FALSE(QString::fromStdString(output).contains(wrong, Qt::CaseInsensitive)) << output;
}

TEST_F(ExportsTest, TheModuleMakesItsApplicationAndLibExitMayComeTwice) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(sync("SERVER NAME=$URI"), 0);
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(QCoreApplication::instance()->inherits("QApplication"));
    EXPECT_EQ(m.LibExit(), 0);
    EXPECT_EQ(m.LibExit(), 0);
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(dlclose(m.handle), 0);
    m.handle = nullptr;
    // Unloaded, the library takes its application object with it.
    EXPECT_EQ(dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(ExportsTest, ConnectionTextsOnPostgres) {
    QString whyNot;
    const auto database = PostgresPlantTestDatabase::make(whyNot);
    if (!database)
        GTEST_SKIP() << whyNot.toStdString();
    const QByteArray login = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
                                 .arg(database->uri(), database->user(), database->password())
                                 .toUtf8();
    const struct {
        const char* name;
        QByteArray text;
        int status;
    } cases[] = {
        {"four keys", login + "DEFAULT COMPANY=3", 0},
        {"lower-case keys", login.toLower() + "default company=3", 0},
        {"no company", login, 0},
        {"wrong login password", login + "PASSWORD=wrong", 0}, // the first PASSWORD counts
        {"unknown user", "SERVER NAME=" + database->uri().toUtf8() + "\r\nUSER NAME=nobody", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.DBSyncXE(0, 0, c.text.constData()), c.status) << c.name << lastError();
    }
    EXPECT_EQ(m.SetEmpresa(7), 1) << "the failed sync's parameters stay";
    EXPECT_EQ(m.DBSyncXE(0, 0, login.constData()), 0);
    EXPECT_EQ(m.SetEmpresa(7), 0) << lastError();

    const QString wrong = QStringLiteral("Qx4Wrong7RolePassword2Zk");
    ScopedRolePassword rolePassword(wrong);
    testing::internal::CaptureStderr();
    EXPECT_EQ(m.DBSyncXE(0, 0, login.constData()), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    for (const std::string& output : {printed, lastError()}) {
        EXPECT_FALSE(QString::fromStdString(output).contains(wrong, Qt::CaseInsensitive)) << output;
    }
}

TEST_F(ExportsTest, ConnectionTextsThroughOdbc) {
    QString whyNot;
    const auto database = PostgresPlantTestDatabase::make(whyNot);
    if (!database)
        GTEST_SKIP() << whyNot.toStdString();
    const QByteArray password = database->password().toUtf8();
    const QByteArray login = "USER NAME=" + database->user().toUtf8() + "\r\nPASSWORD=" + password;
    const QByteArray odbc = database->odbcUri().toUtf8();
    const QByteArray text = "SERVER NAME=" + odbc + "\r\n" + login + "\r\nDEFAULT COMPANY=3";
    EXPECT_EQ(m.DBSyncXE(0, 0, text.constData()), 0) << lastError();
    EXPECT_EQ(m.SetEmpresa(7), 0) << lastError();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each failure is one line, the same on standard error and through GetLastErrorText,
    // without the password or the connection string.
    const struct {
        const char* name;
        QByteArray server;
        QByteArray login;
        const char* words;
    } failures[] = {
        {"wrong driver name", QByteArray(odbc).replace("PostgreSQL Unicode", "No Such Driver"),
         login, "No Such Driver"},
        {"unreachable server",
         QByteArray(odbc).replace(
             QByteArray("Port=" + QByteArray::number(QUrl(database->uri()).port())), "Port=1"),
         login, "Connection refused"},
        {"wrong password", odbc, login + "x", "password authentication failed"},
        {"unsupported server",
         "odbc:DRIVER={SQLite3};Database=" +
             QFile::encodeName(folder.filePath(QStringLiteral("x.db"))),
         login, "\"SQLite\" server"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        testing::internal::CaptureStderr();
        const QByteArray failing = "SERVER NAME=" + failure.server + "\r\n" + failure.login;
        EXPECT_EQ(m.DBSyncXE(0, 0, failing.constData()), 1);
        const std::string printed = testing::internal::GetCapturedStderr();
        const std::string error = lastError();
        EXPECT_NE(error.find(failure.words), std::string::npos) << error;
        EXPECT_EQ(printed, "mapeamento_desossa: DBSyncXE failed: " + error + "\n");
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find(password.constData()), std::string::npos) << error;
        EXPECT_EQ(error.find("Server="), std::string::npos) << error;
    }
}

} // namespace
