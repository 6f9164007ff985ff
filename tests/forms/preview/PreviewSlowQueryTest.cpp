// A preview whose summary band runs a long query, with real events: the window answers while
// the query runs, "Cancelar" ends it and keeps the pages, and "Imprime" or closing meanwhile
// wait for it. On SQLite and on the test server through libpq.
#include "MessageCapture.h"
#include "PreviewFixture.h"
#include "PreviewTestSupport.h"
#include "ScratchDatabaseOrSkip.h"
#include "forms/TCF_Preview7.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/sqlite/SqliteDriver.h"
#include "platform/reporting/viewer/PageViewer.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

enum class Driver { Sqlite, Libpq };

/// Counts the paint events of a widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class PreviewSlowQueryTest : public testing::TestWithParam<Driver> {
protected:
    void SetUp() override {
        moduleFormatSettings() = FormatSettings::brazilian();
        if (GetParam() == Driver::Sqlite) {
            ASSERT_TRUE(m_dir.isValid());
            connection.setDatabase(u"sqlite:"_s + m_dir.filePath(u"plant.db"_s));
            connection.setParam(sqlite::openModeParam(), u"Create"_s);
        } else {
            m_database = test::scratchDatabaseOrSkip(connection);
            if (!m_database)
                return;
        }
        // A window that no longer answers fails the test instead of hanging it.
        connection.setParam(Connection::statementTimeoutParam(), u"20"_s);
        // Like the legend of a whole-period report: the summary queries, here without end.
        pieces.report().summary()->setBeforePrint([this](ReportBand&) {
            querying.start();
            const auto ended = qScopeGuard([this] { queryEnded.start(); });
            Query query(connection);
            query.setText(GetParam() == Driver::Sqlite
                              ? u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                u"FROM n) SELECT count(*) AS N FROM n"_s
                              : u"SELECT pg_sleep(30) AS SLEPT"_s);
            query.open();
        });
        window.setQueryConnection(&connection);
        window.ppViewer1()->setPrintSetup([this](QPrinter&, int) {
            ++printSetups;
            return false;
        });
    }

    bool queryRunning() const { return querying.isValid() && !queryEnded.isValid(); }

    /// Every 10 ms: counts the ticks while the query runs and, once it has run for `after` ms,
    /// runs the next of `acts` (each at least `after` ms after the one before). Also brings a
    /// modal window to the front, as a person would, and closes it when the query has ended
    /// before the last act.
    void whileQueryRuns(int after, std::vector<std::function<void()>> acts) {
        auto* ticker = new QTimer(&window);
        QObject::connect(ticker, &QTimer::timeout, [this, ticker, after, acts] {
            if (window.isVisible() && !window.isActiveWindow())
                window.activateWindow();
            if (queryEnded.isValid()) {
                // The window never answered during the query: fail rather than hang.
                ADD_FAILURE() << "the query ended before the test could act";
                ticker->stop();
                window.close();
                return;
            }
            if (!queryRunning())
                return;
            ++ticksDuringQuery;
            if (m_nextAct < acts.size() && querying.elapsed() >= after * qint64(m_nextAct + 1))
                acts[m_nextAct++]();
            if (m_nextAct == acts.size())
                ticker->stop();
        });
        ticker->start(10);
    }

    PageViewer& viewer() { return *window.ppViewer1(); }

    test::MessageCapture capture;
    Connection connection;
    test::PiecesReport pieces{1000};
    TCF_Preview7 window;
    QElapsedTimer querying;
    QElapsedTimer queryEnded;
    int ticksDuringQuery = 0;
    int printSetups = 0;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<test::PostgresScratchDatabase> m_database;
    std::size_t m_nextAct = 0;
};

TEST_P(PreviewSlowQueryTest, TheWindowAnswersWhileTheQueryRunsAndCancelarEndsItKeepingThePages) {
    PaintCounter painting;
    viewer().viewport()->installEventFilter(&painting);
    int pageShown = 0;
    int paintsDuringQuery = 0;
    bool printHeld = false;
    int pagesMade = 0;
    QElapsedTimer sinceCancel;
    whileQueryRuns(
        300, {[&] {
                  painting.paints = 0;
                  QTest::mouseClick(window.SpeedButton6(), Qt::LeftButton);
                  pageShown = viewer().absolutePageNumber();
              },
              [&] {
                  paintsDuringQuery = painting.paints;
                  printHeld = !window.B_Imprime()->isEnabled() && !window.Imprime1()->isEnabled();
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
                  pagesMade = viewer().pageCount();
                  sinceCancel.start();
                  QTest::mouseClick(window.B_Cancelar(), Qt::LeftButton);
              }});
    test::showPreview(window, pieces.report());
    ASSERT_TRUE(test::waitUntil([&] { return queryEnded.isValid() && !viewer().isInsideSlice(); }));
    ASSERT_TRUE(sinceCancel.isValid()) << "the window never answered during the query";
    EXPECT_LT(queryEnded.msecsSinceReference() - sinceCancel.msecsSinceReference(), 1000)
        << "the query ends within a second of Cancelar";
    EXPECT_GE(ticksDuringQuery, 5) << "timers fire while the query runs";
    EXPECT_GE(paintsDuringQuery, 1) << "the page turned to is painted while the query runs";
    EXPECT_EQ(pageShown, pagesMade) << "the last page made shows while the query runs";
    EXPECT_TRUE(printHeld) << "printing waits for the query";
    EXPECT_EQ(printSetups, 0);
    EXPECT_GT(pagesMade, 1);
    EXPECT_FALSE(viewer().isGenerating());
    EXPECT_EQ(viewer().pageCount(), pagesMade) << "the pages made stay";
    EXPECT_EQ(window.L_Status()->text(), u"Página %1 de %1 (geração cancelada)"_s.arg(pagesMade));
    EXPECT_TRUE(window.B_Imprime()->isEnabled() && window.Imprime1()->isEnabled());
    EXPECT_TRUE(capture.messages().empty()) << "a cancelled query says nothing";
}

TEST_P(PreviewSlowQueryTest, ImprimeWaitsAndClosingCancelsTheQueryThenCloses) {
    bool visibleAfterEsc = false;
    QElapsedTimer sinceEsc;
    whileQueryRuns(300, {[&] {
                             QTest::mouseClick(window.B_Imprime(), Qt::LeftButton);
                             window.Imprime1()->trigger();
                         },
                         [&] {
                             sinceEsc.start();
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                             visibleAfterEsc = window.isVisible();
                         }});
    window.Execute(std::make_unique<ReportPageSource>(pieces.report()));

    ASSERT_TRUE(sinceEsc.isValid()) << "the query never ran";
    EXPECT_LT(sinceEsc.elapsed(), 1000) << "the window closes within a second of Esc";
    EXPECT_TRUE(visibleAfterEsc) << "the window stays until the query has returned";
    EXPECT_TRUE(queryEnded.isValid());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(printSetups, 0) << "Imprime waits for the query";
    EXPECT_EQ(viewer().source(), nullptr) << "nothing of the report stays with the window";
    EXPECT_TRUE(capture.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, PreviewSlowQueryTest,
                         testing::Values(Driver::Sqlite, Driver::Libpq),
                         [](const testing::TestParamInfo<Driver>& param) {
                             return param.param == Driver::Sqlite ? "Sqlite" : "Libpq";
                         });

} // namespace
} // namespace korva
