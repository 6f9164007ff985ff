// The report printed from rows kept in memory and from rows streamed from the statement, read
// on the caller's thread or ahead of it on a worker: the same PDF, byte for byte but for its
// creation date, on SQLite and on PostgreSQL through libpq and through ODBC.
#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "host/connection/ModuleSessionHook.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/OrderedWorkQueue.h"
#include "platform/reporting/devices/DeviceRegistry.h"
#include "platform/reporting/engine/PrintReport.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaReport.h"
#include "session/SessionSetup.h"
#include "session/TGlobal_Library.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

/// A plant whose whole period gives the report a few blocks of streamed rows.
plantdb::GeneratorConfig plantOfSomeBlocks() {
    plantdb::GeneratorConfig config = smallPlant();
    config.weighings = 4000;
    return config;
}

/// The PDF without its creation date, the clock's time when it was written.
QByteArray withoutCreationDate(QByteArray pdf) {
    const qsizetype start = pdf.indexOf("/CreationDate(");
    if (start >= 0)
        pdf.remove(start, pdf.indexOf(')', start) + 1 - start);
    return pdf;
}

enum class Engine { Sqlite, Postgres, PostgresOdbc };

class StreamedRowsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        m_saved = moduleFormatSettings();
        moduleFormatSettings() = FormatSettings::brazilian();
        setClockOverride(encodeDateTime(2024, 3, 9, 10, 30));
        Connection& connection = m_library.DBXConnection;
        if (GetParam() == Engine::Sqlite) {
            m_sqlite = std::make_unique<PlantTestDatabase>(plantOfSomeBlocks(), testRolePassword());
            connection.setDatabase(m_sqlite->uri());
            connection.setUserName(u"KORVA_DEMO"_s);
        } else {
            QString whyNot;
            m_postgres = PostgresPlantTestDatabase::make(whyNot, plantOfSomeBlocks());
            if (!m_postgres)
                GTEST_SKIP() << whyNot.toStdString();
            m_postgres->allowAllCompanies();
            m_postgres->configure(connection, GetParam() == Engine::PostgresOdbc);
        }
        connection.setParam(defaultCompanyParam(), u"1"_s);
    }
    void TearDown() override {
        moduleFormatSettings() = m_saved;
        setClockOverride(std::nullopt);
    }

    /// The PDF of line 1 over the whole period, its rows read as `rows` says, streamed rows on
    /// `reading`; `rowsRead` gets the rows the report read.
    QByteArray printPdf(ReportRows rows, QueueThread reading, ChamberDisplay display,
                        qsizetype& rowsRead) {
        Connection& connection = m_library.DBXConnection;
        MapeamentoDesossaData data(connection);
        data.openLists();
        MapeamentoDesossaReport report(data, connection);
        ReportChoices choices;
        choices.lineKey = 1;
        choices.lineCompany = 1;
        choices.mode = FilterMode::DeboningEntry;
        choices.deboningStart = encodeDateTime(2023, 1, 1);
        choices.deboningEnd = encodeDateTime(2024, 3, 8, 23, 59, 59);
        ReportInstance& output = report.prepareRun(choices, display, rows);
        data.cds_Relatorio().setReadingThread(reading);
        RunInfo info;
        info.documentName = u"Mapeamento Desossa"_s;
        info.runTime = encodeDateTime(2024, 3, 9, 10, 30);
        const QString file = m_folder.filePath(u"report.pdf"_s);
        const auto device = DeviceRegistry::standard().create(u"PDF"_s, {file, 150});
        printReport(output, *device, info);
        // Past the last row, the row number is the rows read, whichever way they were.
        rowsRead = data.cds_Relatorio().recNo();
        QFile pdf(file);
        EXPECT_TRUE(pdf.open(QIODevice::ReadOnly));
        return withoutCreationDate(pdf.readAll());
    }

    QTemporaryDir m_folder;
    ScopedRolePassword m_role{testRolePassword()};
    TGlobal_Library m_library{std::make_unique<ModuleSessionHook>()};
    std::unique_ptr<PlantTestDatabase> m_sqlite;
    std::unique_ptr<PostgresPlantTestDatabase> m_postgres;

private:
    FormatSettings m_saved;
};

TEST_P(StreamedRowsTest, PrintTheSamePdfAsKeptRows) {
    for (const ChamberDisplay display : {ChamberDisplay::Code, ChamberDisplay::Description}) {
        SCOPED_TRACE(display == ChamberDisplay::Code ? "by code" : "by description");
        qsizetype keptRows = 0;
        const QByteArray kept =
            printPdf(ReportRows::Kept, QueueThread::CallerThread, display, keptRows);
        for (const QueueThread reading : {QueueThread::CallerThread, QueueThread::WorkerThread}) {
            SCOPED_TRACE(reading == QueueThread::CallerThread ? "streamed on the caller's thread"
                                                              : "streamed on a worker");
            qsizetype streamedRows = 0;
            const QByteArray streamed =
                printPdf(ReportRows::Streamed, reading, display, streamedRows);
            EXPECT_GT(streamedRows, 2000) << "more than two blocks of rows";
            EXPECT_EQ(streamedRows, keptRows);
            EXPECT_TRUE(streamed == kept)
                << "the PDFs differ: " << kept.size() << " and " << streamed.size() << " bytes";
        }
    }
}

std::string engineName(const ::testing::TestParamInfo<Engine>& engine) {
    switch (engine.param) {
    case Engine::Sqlite:
        return "Sqlite";
    case Engine::Postgres:
        return "Postgres";
    case Engine::PostgresOdbc:
        break;
    }
    return "PostgresOdbc";
}

INSTANTIATE_TEST_SUITE_P(Engines, StreamedRowsTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres, Engine::PostgresOdbc),
                         engineName);

} // namespace
} // namespace korva::test
