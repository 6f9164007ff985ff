// Pictures of both lookup dialogs over a seeded plant database, written beside the test
// program for a person to look at.
#include "LookupTestSupport.h"
#include "MessageCapture.h"
#include "ModalScript.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "plantdb/sqlite/SqliteSeeder.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

class LookupScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(u"plant.db"_s);
        plantdb::seedSqliteDatabase(path, {2000, 1, QDate(2026, 12, 15)},
                                    QUuid::createUuid().toString(QUuid::Id128).toUpper());
        connection.setDatabase(u"sqlite:"_s + path);
    }

    static void save(const QImage& picture, const QString& name) {
        // A picture that cannot be written fails the test without stopping it, so the calling
        // script still reaches the Escape that closes its dialog.
        EXPECT_TRUE(picture.save(QStringLiteral(KORVA_SCREENSHOT_DIR) + u'/' + name));
    }

    // Declared before the connection and so destroyed after it: the database file is removed only
    // once the connection is gone.
    QTemporaryDir m_dir;
    Connection connection;
    test::MessageCapture capture;
};

TEST_F(LookupScreenshot, FamiliesSearchedAndLinesTicked) {
    TF_PesquisaGlobal7 pesquisa(connection);
    // The script is prepared before Open() because it has to act while that call is waiting on the
    // dialog. Its final Escape closes the dialog and lets Open() return, and ran() then confirms
    // that the steps were carried out.
    test::ModalScript families(pesquisa, [&] {
        QTest::keyClicks(pesquisa.Word_Search(), u"traseiro"_s);
        QTest::keyClick(pesquisa.Word_Search(), Qt::Key_Return);
        // The 6 depends on the seeded data, as does the 7 for the production lines below, so a
        // change to the seeding can alter both.
        EXPECT_EQ(pesquisa.DBGrid1()->model()->rowCount(), 6);
        QTest::keyClick(pesquisa.DBGrid1(), Qt::Key_Down);
        save(pesquisa.grab().toImage(), u"lookup-pesquisa.png"_s);
        QTest::keyClick(pesquisa.DBGrid1(), Qt::Key_Escape);
    });
    pesquisa.Open(u"SELECT ROWID, CODIGO_FAMILIA, DESCRICAO, REFERENCIA_RASTREABILIDADE, "
                  "CODIGO_EMPRESA FROM FAMILIA"_s,
                  1, 3, 3, pgWordSearch, u"DESCRICAO"_s);
    EXPECT_TRUE(families.ran());

    TF_PesquisaGlobal7Report report(connection);
    report.parametrosPesquisa.Sql =
        u"SELECT 0 AS SEL, ID_LINHA_PRODUCAO, DESCRICAO, SIF, LOCAL_PRODUCAO, "
        "ATIVA AS ATIVO FROM LINHA_PRODUCAO ORDER BY ID_LINHA_PRODUCAO"_s;
    report.parametrosPesquisa.utilizaMultiplasSelecao = true;
    test::ModalScript lines(report, [&] {
        QTest::mouseClick(report.chkInativos(), Qt::LeftButton);
        EXPECT_EQ(report.cxGrid1()->model()->rowCount(), 7);
        report.cxGrid1()->setFocus();
        // Space ticks the current row, so the starting row and the one four below it are ticked.
        // The step up afterwards moves the cursor off the second ticked row, and the picture shows
        // its tick apart from the cursor.
        QTest::keyClick(report.cxGrid1(), Qt::Key_Space);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(report.cxGrid1(), Qt::Key_Down);
        QTest::keyClick(report.cxGrid1(), Qt::Key_Space);
        QTest::keyClick(report.cxGrid1(), Qt::Key_Up);
        save(report.grab().toImage(), u"lookup-pesquisa-report.png"_s);
        QTest::keyClick(report.cxGrid1(), Qt::Key_Escape);
    });
    report.Open();
    EXPECT_TRUE(lines.ran());
    EXPECT_TRUE(capture.messages().empty());
}

} // namespace
} // namespace korva
