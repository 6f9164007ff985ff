// A careless host: the exports called out of order, LibExit with forms open or from inside a
// modal form, an unload without LibExit, before or after the host's own application goes. The
// library is loaded with dlopen; every case ends with messages, never with a crash.
#include "PlantTestDatabase.h"
#include "reports/mapeamento_desossa/form/ModalWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <dlfcn.h>

using namespace korva::test;

namespace {

const QString formTitle = QStringLiteral("Mapeamento Desossa");

/// The library and its exports, resolved by name as a host resolves them.
struct Module {
    Module() {
        handle = dlopen(KORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        resolve("DBSyncXE", DBSyncXE);
        resolve("SetEmpresa", SetEmpresa);
        resolve("Ex_F_RMapeamentoDesossa2", Ex_F_RMapeamentoDesossa2);
        resolve("LibExit", LibExit);
        resolve("GetLastErrorText", GetLastErrorText);
    }
    template <typename Function> void resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(dlsym(handle, name));
    }
    bool usable() const {
        return handle && DBSyncXE && SetEmpresa && Ex_F_RMapeamentoDesossa2 && LibExit &&
               GetLastErrorText;
    }
    int sync(const QString& uri) const {
        const QByteArray text = "SERVER NAME=" + uri.toUtf8() + "\r\nDEFAULT COMPANY=1";
        return DBSyncXE(0, 0, text.constData());
    }
    std::string lastError() const { return GetLastErrorText(); }
    /// Unloads the library as a host does, whatever state it was left in.
    bool unload() {
        const bool unloaded = dlclose(handle) == 0;
        handle = nullptr;
        return unloaded;
    }

    void* handle = nullptr;
    int (*DBSyncXE)(std::uintptr_t, std::uintptr_t, const char*) = nullptr;
    int (*SetEmpresa)(double) = nullptr;
    int (*Ex_F_RMapeamentoDesossa2)(std::uintptr_t, std::uintptr_t) = nullptr;
    int (*LibExit)() = nullptr;
    const char* (*GetLastErrorText)() = nullptr;
};

/// The report form shown most recently, or null.
QWidget* shownForm() {
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == formTitle)
            found = window;
    }
    return found;
}

QToolButton* previewButton(QWidget& form) {
    for (QToolButton* button : form.findChildren<QToolButton*>()) {
        if (button->text() == QStringLiteral("&Visualiza"))
            return button;
    }
    return nullptr;
}

class HostMisuseTest : public testing::Test {
protected:
    /// An application object that the host owns, as a host program does.
    std::unique_ptr<QApplication> makeHostApplication() {
        return std::make_unique<QApplication>(m_argc, m_argv);
    }

    PlantTestDatabase m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};

private:
    // QApplication keeps references to these for its whole life.
    int m_argc = 1;
    char m_name[5] = "host";
    char* m_argv[2] = {m_name, nullptr};
};

TEST_F(HostMisuseTest, ExportsOutOfOrderFailWithAMessageOrWork) {
    Module m;
    ASSERT_TRUE(m.usable()) << dlerror();
    const struct {
        const char* name;
        std::function<int()> call;
        int status;
        const char* error;
    } steps[] = {
        {"LibExit before anything", [&] { return m.LibExit(); }, 0, ""},
        {"SetEmpresa before DBSyncXE", [&] { return m.SetEmpresa(3); }, 1,
         "No database is given to connect to"},
        {"modal form before DBSyncXE", [&] { return m.Ex_F_RMapeamentoDesossa2(0, 1); }, 1,
         "No database is given to connect to"},
        {"DBSyncXE", [&] { return m.sync(m_database.uri()); }, 0, ""},
        {"LibExit", [&] { return m.LibExit(); }, 0, ""},
        {"SetEmpresa after LibExit", [&] { return m.SetEmpresa(3); }, 1,
         "No database is given to connect to"},
        {"LibExit again", [&] { return m.LibExit(); }, 0, ""},
        {"DBSyncXE after LibExit loads the module again", [&] { return m.sync(m_database.uri()); },
         0, ""},
        {"SetEmpresa on the new session", [&] { return m.SetEmpresa(3); }, 0, ""},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step.call(), step.status) << step.name;
        EXPECT_EQ(m.lastError(), step.error) << step.name;
    }
    EXPECT_TRUE(m.unload());
}

TEST_F(HostMisuseTest, LibExitClosesAModelessFormSoThatItCannotRunAgain) {
    Module m;
    ASSERT_TRUE(m.usable()) << dlerror();
    ASSERT_EQ(m.sync(m_database.uri()), 0) << m.lastError();
    ASSERT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 0), 0) << m.lastError();
    const QPointer<QWidget> form = shownForm();
    ASSERT_FALSE(form.isNull());

    EXPECT_EQ(m.LibExit(), 0) << m.lastError();
    EXPECT_TRUE(form.isNull()) << "the form outlived the session it queries";
    // The user's next click on a form that survived would run a report on a freed session.
    if (form)
        QTest::mouseClick(previewButton(*form), Qt::LeftButton);
    EXPECT_TRUE(m.unload());
}

TEST_F(HostMisuseTest, LibExitFromInsideAModalFormIsRefusedUntilTheFormCloses) {
    Module m;
    ASSERT_TRUE(m.usable()) << dlerror();
    ASSERT_EQ(m.sync(m_database.uri()), 0) << m.lastError();
    int statusInside = -1;
    std::string errorInside;
    {
        // The host's timer fires inside the form's nested event loop and tears the module down.
        const auto watch = whenModalWidget("korva::TF_RMapeamentoDesossa2", [&](QWidget& form) {
            statusInside = m.LibExit();
            errorInside = m.lastError();
            form.close();
        });
        EXPECT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 1), 0) << m.lastError();
    }
    EXPECT_EQ(statusInside, 1);
    EXPECT_NE(errorInside.find("LibExit was called while a window of the module is busy"),
              std::string::npos)
        << errorInside;
    EXPECT_EQ(m.SetEmpresa(3), 0) << "the refused LibExit freed the session: " << m.lastError();
    EXPECT_EQ(m.LibExit(), 0) << m.lastError();
    EXPECT_TRUE(m.unload());
}

TEST_F(HostMisuseTest, AnUnloadWithoutLibExitFreesTheFormsAndTheSession) {
    const auto host = makeHostApplication();
    Module m;
    ASSERT_TRUE(m.usable()) << dlerror();
    ASSERT_EQ(m.sync(m_database.uri()), 0) << m.lastError();
    ASSERT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 0), 0) << m.lastError();
    const QPointer<QWidget> form = shownForm();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(m.unload());
    EXPECT_TRUE(form.isNull());
}

TEST_F(HostMisuseTest, TheHostsApplicationGoingFirstTakesTheModuleDownBeforeTheUnload) {
    auto host = makeHostApplication();
    Module m;
    ASSERT_TRUE(m.usable()) << dlerror();
    ASSERT_EQ(m.sync(m_database.uri()), 0) << m.lastError();
    ASSERT_EQ(m.Ex_F_RMapeamentoDesossa2(0, 0), 0) << m.lastError();
    const QPointer<QWidget> form = shownForm();
    host.reset();
    EXPECT_TRUE(form.isNull());
    // The lookup dialogs and the session went with the application; no LibExit follows.
    EXPECT_TRUE(m.unload());
}

TEST_F(HostMisuseTest, LibExitAfterTheHostsApplicationWentDoesNothing) {
    auto host = makeHostApplication();
    Module m;
    ASSERT_TRUE(m.usable()) << dlerror();
    ASSERT_EQ(m.sync(m_database.uri()), 0) << m.lastError();
    host.reset();
    EXPECT_EQ(m.LibExit(), 0) << m.lastError();
    EXPECT_TRUE(m.unload());
}

} // namespace
