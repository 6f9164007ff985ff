// The query progress window with real events: it shows for a long query, its "Cancelar" ends
// the query silently, and the connection goes on working.
#include "forms/QueryProgressWindow.h"

#include "ProgressWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/sqlite/SqliteDriver.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

using test::visibleProgressWindow;

class QueryProgressWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        connection.setDatabase(u"sqlite:"_s + m_dir.filePath(u"plant.db"_s));
        connection.setParam(sqlite::openModeParam(), u"Create"_s);
        form.setWindowTitle(u"Mapeamento Desossa"_s);
        form.show();
    }

    qint64 run(const QString& sql) {
        const QueryProgressWindow progress(connection, &form);
        Query query(connection);
        query.setText(sql);
        query.open();
        return query.fieldByName(u"N"_s).asInteger();
    }

    QTemporaryDir m_dir;
    Connection connection;
    QWidget form;
};

TEST_F(QueryProgressWindowTest, LongQueryShowsTheWindowAndCancelarEndsItSilently) {
    QString label;
    Qt::WindowModality modality = Qt::NonModal;
    // Fires while the query runs: the window processes the thread's timers.
    QTimer::singleShot(900, [&] {
        QProgressDialog* window = visibleProgressWindow();
        ASSERT_NE(window, nullptr) << "no progress window after 0.9 s of queries";
        label = window->labelText();
        modality = window->windowModality();
        QPushButton* cancel = window->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), u"Cancelar"_s);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_THROW(run(u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                     u"SELECT count(*) AS N FROM n"_s),
                 StatementCancelled);
    EXPECT_TRUE(label.startsWith(u"Consultando o banco de dados..."_s)) << label.toStdString();
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(visibleProgressWindow(), nullptr) << "the window closes with the run";

    // The next run works, and a short one shows no window.
    EXPECT_EQ(run(u"SELECT 42 AS N"_s), 42);
    EXPECT_EQ(visibleProgressWindow(), nullptr);
}

} // namespace
} // namespace korva
