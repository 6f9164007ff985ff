// Ex_F_RMapeamentoDesossa2 as a host calls it: the library loaded with dlopen, driven through
// its exports only. This program has no QApplication of its own, so the module makes one.
#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "platform/data/Connection.h"
#include "reports/mapeamento_desossa/form/ModalWindow.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <dlfcn.h>

using namespace korva::test;

namespace {

struct Module {
    void* handle = nullptr;
    int (*DBSyncXE)(std::uintptr_t, std::uintptr_t, const char*) = nullptr;
    int (*Ex_F_RMapeamentoDesossa2)(std::uintptr_t, std::uintptr_t) = nullptr;
    int (*LibExit)() = nullptr;
    const char* (*GetLastErrorText)() = nullptr;
};

template <typename Function> void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    ASSERT_NE(function, nullptr) << name << ": " << dlerror();
}

/// The visible top-level windows with that title.
int windowsShown(const QString& title) {
    int count = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        count += window->isVisible() && window->windowTitle() == title ? 1 : 0;
    return count;
}

void load(Module& m) {
    m.handle = dlopen(KORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m.handle, nullptr) << dlerror();
    resolve(m.handle, "DBSyncXE", m.DBSyncXE);
    resolve(m.handle, "Ex_F_RMapeamentoDesossa2", m.Ex_F_RMapeamentoDesossa2);
    resolve(m.handle, "LibExit", m.LibExit);
    resolve(m.handle, "GetLastErrorText", m.GetLastErrorText);
}

TEST(ReportFormExport, OpensModelessFormsOrRefusesAModalOneWhenTheClocksDisagree) {
    PlantTestDatabase database;
    ScopedRolePassword rolePassword{testRolePassword()};
    Module m;
    ASSERT_NO_FATAL_FAILURE(load(m));
    const auto lastError = [&m] { return std::string(m.GetLastErrorText()); };

    // A modal call reads the server's clock first: without a connection it fails.
    EXPECT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 1), 1);
    EXPECT_EQ(lastError(), "No database is given to connect to");

    const QByteArray text = "SERVER NAME=" + database.uri().toUtf8() + "\r\nDEFAULT COMPANY=1";
    ASSERT_EQ(m.DBSyncXE(0, 0, text.constData()), 0) << lastError();
    // Only the lowest byte of the second argument says modal: both calls are modeless.
    EXPECT_EQ(m.Ex_F_RMapeamentoDesossa2(0xDEADBEEF, 0x100), 0) << lastError();
    EXPECT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 0), 0) << lastError();
    const QString form = QStringLiteral("Mapeamento Desossa");
    EXPECT_EQ(windowsShown(form), 2);

    // A server clock years away from the local one: the warning, and no further form.
    {
        korva::Connection connection;
        database.configure(connection);
        execute(connection, QStringLiteral("INSERT INTO KORVA.CONFIGURACAO (CHAVE, VALOR) "
                                           "VALUES ('SYSDATE', '2001-01-01 10:00:00')"));
    }
    QString warning;
    {
        const auto watch = whenModalWidget("QMessageBox", [&warning](QWidget& box) {
            warning = static_cast<QMessageBox&>(box).text();
            box.close();
        });
        EXPECT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 1), 0) << lastError();
        EXPECT_EQ(warning,
                  QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    }
    EXPECT_EQ(windowsShown(form), 2);

    // The open forms go with the library.
    EXPECT_EQ(m.LibExit(), 0);
    EXPECT_EQ(dlclose(m.handle), 0);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ReportFormExport, OpensTheFormOnAPlantDatabaseReachedThroughOdbc) {
    QString whyNot;
    const auto database = PostgresPlantTestDatabase::make(whyNot);
    if (!database)
        GTEST_SKIP() << whyNot.toStdString();
    ScopedRolePassword rolePassword{testRolePassword()};
    Module m;
    ASSERT_NO_FATAL_FAILURE(load(m));
    const QByteArray text = "SERVER NAME=" + database->odbcUri().toUtf8() +
                            "\r\nUSER NAME=" + database->user().toUtf8() +
                            "\r\nPASSWORD=" + database->password().toUtf8() +
                            "\r\nDEFAULT COMPANY=1";
    ASSERT_EQ(m.DBSyncXE(0, 0, text.constData()), 0) << m.GetLastErrorText();
    EXPECT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 0), 0) << m.GetLastErrorText();
    EXPECT_EQ(windowsShown(QStringLiteral("Mapeamento Desossa")), 1);
    EXPECT_EQ(m.LibExit(), 0);
    EXPECT_EQ(dlclose(m.handle), 0);
}

} // namespace
