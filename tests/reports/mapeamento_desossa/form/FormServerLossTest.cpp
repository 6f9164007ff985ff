// The report form on the test PostgreSQL server when the server goes away in the middle of a
// run: the run fails with the server's words in the error box, and the form works again once
// the server is back. The server restarts, so these tests run alone.
#include "MessageCapture.h"
#include "ModalWindow.h"
#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "ProgressWindows.h"
#include "forms/TCF_Preview7.h"
#include "host/ConnectionText.h"
#include "host/ModuleLifecycle.h"
#include "host/ReportFormEntry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "reports/mapeamento_desossa/TF_RMapeamentoDesossa2.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

/// Runs `act` once, from the thread's events, when the run's progress window shows.
[[nodiscard]] std::unique_ptr<QTimer> whenProgressShows(std::function<void()> act) {
    auto timer = std::make_unique<QTimer>();
    QTimer* watch = timer.get();
    QObject::connect(watch, &QTimer::timeout, [watch, act = std::move(act)] {
        if (!visibleProgressWindow())
            return;
        watch->stop();
        act();
    });
    timer->start(10);
    return timer;
}

class FormServerLossTest : public testing::Test {
protected:
    void SetUp() override {
        QString whyNot;
        m_database = PostgresPlantTestDatabase::makeRestartable(whyNot);
        if (!m_database)
            GTEST_SKIP() << whyNot.toStdString();
        m_database->allowAllCompanies();
        syncConnection(ConnectionText(
            u"SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1"_s.arg(
                m_database->uri(), m_database->user(), m_database->password())));
        openReportForm(false);
        m_form = F_RMapeamentoDesossa2.data();
        ASSERT_NE(m_form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form));
    }
    void TearDown() override {
        delete F_RMapeamentoDesossa2.data();
        exitModule();
    }

    /// Keeps the table the report reads locked from another session, so that the report's
    /// query waits on the server until that session ends.
    void lockTheReportsTable() {
        m_admin.setDatabase(m_database->superuserUri());
        execute(m_admin, u"BEGIN"_s);
        execute(m_admin, u"LOCK TABLE korva_pcp.quarteio IN ACCESS EXCLUSIVE MODE"_s);
    }

    /// Presses "Visualiza"; true when a preview opened with pages.
    bool previewShowsPages() {
        bool shown = false;
        const auto watch = whenModal<TCF_Preview7>([&shown](TCF_Preview7& preview) {
            PageViewer& viewer = *preview.ppViewer1();
            shown = QTest::qWaitFor(
                [&] { return viewer.pageCount() > 0 && !viewer.isGenerating(); }, 60000);
            preview.close();
        });
        QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);
        return shown;
    }

    std::unique_ptr<PostgresPlantTestDatabase> m_database;
    ScopedRolePassword m_rolePassword{testRolePassword()};
    Connection m_admin;
    TF_RMapeamentoDesossa2* m_form = nullptr;
};

TEST_F(FormServerLossTest, AServerKilledMidRunFailsTheRunAndTheNextRunWorks) {
    ASSERT_TRUE(previewShowsPages()) << "the report runs on the server before it goes";
    lockTheReportsTable();
    MessageCapture messages;
    bool restarted = false;
    // While the report's query waits, the server is stopped (ending every session with a
    // message) and started again.
    const auto restart =
        whenProgressShows([&] { restarted = PostgresPlantTestDatabase::restartServer(); });

    QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);

    ASSERT_TRUE(restarted);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages.messages()[0].text.contains(u"terminating connection"_s))
        << messages.messages()[0].text.toStdString();
    EXPECT_EQ(visibleProgressWindow(), nullptr);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_FALSE(m_form->BotaoClicado());

    // The lock went with the server: the next run opens a new session and shows the report.
    messages.clear();
    EXPECT_TRUE(previewShowsPages());
    EXPECT_TRUE(messages.messages().empty()) << messages.messages()[0].text.toStdString();
}

TEST_F(FormServerLossTest, CancelarEndsTheRunAtOnceWhenTheServerIsFrozen) {
    const QString signal = qEnvironmentVariable("KORVA_TEST_POSTGRES_SIGNAL");
    if (signal.isEmpty())
        GTEST_SKIP() << "KORVA_TEST_POSTGRES_SIGNAL names no command that freezes the server";
    ASSERT_TRUE(previewShowsPages()) << "the report runs on the server before it freezes";
    lockTheReportsTable();
    const auto thaw = qScopeGuard([&] { QProcess::execute(signal, {u"CONT"_s}); });
    const auto pressCancelar = [] {
        QProgressDialog* window = visibleProgressWindow();
        QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
    };
    MessageCapture messages;
    QElapsedTimer sinceCancelar;

    // The report's query waits on a server that stops answering altogether, cancel requests
    // included.
    {
        const auto freezeAndCancel = whenProgressShows([&] {
            ASSERT_EQ(QProcess::execute(signal, {u"STOP"_s}), 0);
            sinceCancelar.start();
            pressCancelar();
        });
        QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);
    }
    ASSERT_TRUE(sinceCancelar.isValid()) << "the progress window never showed";
    // Within a second; the bound leaves room for a busy test machine.
    EXPECT_LT(sinceCancelar.elapsed(), 2000);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_FALSE(m_form->BotaoClicado());

    // The session was given up: the next run connects anew, under the progress window, and
    // its "Cancelar" ends a connection that does not come.
    sinceCancelar.invalidate();
    {
        const auto cancel = whenProgressShows([&] {
            sinceCancelar.start();
            pressCancelar();
        });
        QTest::mouseClick(m_form->B_Visualiza(), Qt::LeftButton);
    }
    ASSERT_TRUE(sinceCancelar.isValid()) << "the progress window never showed";
    EXPECT_LT(sinceCancelar.elapsed(), 2000);
    EXPECT_TRUE(messages.messages().empty()) << messages.messages()[0].text.toStdString();

    // Once the server answers again, so does the form.
    ASSERT_EQ(QProcess::execute(signal, {u"CONT"_s}), 0);
    execute(m_admin, u"ROLLBACK"_s);
    EXPECT_TRUE(previewShowsPages());
    EXPECT_TRUE(messages.messages().empty()) << messages.messages()[0].text.toStdString();
}

} // namespace
} // namespace korva::test
