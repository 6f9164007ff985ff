// mapeamento-desossa run as a program on a small seeded plant database: the totals it prints
// against the database, the form's defaults, each output kind, and its errors.
#include "PlantTestDatabase.h"
#include "PostgresPlantTestDatabase.h"
#include "SpreadsheetFile.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

// Runs the built program as a child process on seeded databases and judges it from outside, by its
// exit status, its two output streams and the files it leaves. In RenderCommandTest, run calls
// runOn, which calls startOn and waits for the end; the signal tests call startOn themselves
// because they need the process while it is still running. PDFs are read back as text through
// external tools and compared with an SQL query, with the spreadsheet outputs or with a second
// run. The test of damaged archives sets up its own process without a database.
struct Outcome {
    // Stays at -1 until a run fills it in; a process that exits reports 0 or more.
    int status = -1;
    QString out;
    QString err;
};

class RenderCommandTest : public ::testing::Test {
protected:
    /// Runs the program as the demo user of company 1 with Brazilian number formats.
    Outcome run(QStringList arguments, const QString& rolePassword = testRolePassword()) {
        return runOn(m_database.uri(), u"KORVA_DEMO"_s, QString(), arguments, rolePassword);
    }

    /// Runs the program on another database as `user` of company 1.
    Outcome runOn(const QString& database, const QString& user, const QString& password,
                  QStringList arguments, const QString& rolePassword = testRolePassword()) {
        // QProcess keeps the two output streams apart by default, which lets tests require exactly
        // one line on standard error.
        QProcess process;
        startOn(process, database, user, password, arguments, rolePassword);
        // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
        // value. After a timeout the failure is recorded and the outcome is still returned.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    /// Starts the program on `database` as `user` of company 1.
    void startOn(QProcess& process, const QString& database, const QString& user,
                 const QString& password, QStringList arguments,
                 const QString& rolePassword = testRolePassword()) {
        // The fixed options come before the caller's, so a run started here always names a
        // database, a user and a company. That rules out --view, which excludes every other
        // option.
        arguments =
            QStringList{u"--database"_s, database, u"--user"_s, user, u"--company"_s, u"1"_s} +
            arguments;
        // Starts from the machine's own environment, so that search paths still work; the values
        // inserted below replace those of the developer's shell.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Both passwords travel in the environment, which keeps them out of the argument list that
        // other processes can see.
        environment.insert(u"KORVA_ROLE_PASSWORD"_s, rolePassword);
        environment.insert(u"KORVA_DB_PASSWORD"_s, password);
        // Fixes the number format whatever the machine's locale is; grandTotal expects a decimal
        // comma.
        environment.insert(u"LC_ALL"_s, u"pt_BR.UTF-8"_s);
        // Lets a Qt program start on a machine without a display.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Qt warns on standard error when a session has no runtime folder.
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_folder.path());
        process.setProcessEnvironment(environment);
        // Returns without waiting for the program. If it can't be started, callers notice only
        // when they wait for it.
        process.start(QStringLiteral(KORVA_MAPEAMENTO_DESOSSA_EXE), arguments);
    }

    /// The text of a PDF as pdftotext lays it out.
    static QString pdfText(const QString& file) {
        QProcess process;
        // The last argument sends the text to standard output. The -layout option keeps columns
        // side by side, as the single-line pattern of grandTotal needs. pdftotext ends each page
        // with a form feed, which the tests use to count and split pages.
        process.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
        EXPECT_TRUE(process.waitForFinished(60000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // A skip in SetUp also skips the test's body. Derived fixtures inherit this, so their tests
    // are skipped as well, even those that read no PDF.
    void SetUp() override {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }

    PlantTestDatabase m_database;
    // Serves as the program's runtime folder as well as the place for its outputs, so files other
    // than reports may appear in it.
    QTemporaryDir m_folder;
};

/// Reads "Total Geral  N Peças  W kg" with W in Brazilian format.
std::pair<qint64, double> grandTotal(const QString& text) {
    // The first group is the count in bare digits, the second the weight with its separators. The
    // first such line in the text is taken.
    static const QRegularExpression line(u"Total Geral\\s+(\\d+)\\s+Peças\\s+([-\\d.,]+)\\s+kg"_s);
    const QRegularExpressionMatch match = line.match(text);
    // A text without the line gives -1 pieces, which fails the callers' checks for more than 0.
    if (!match.hasMatch())
        return {-1, 0.0};
    QString weight = match.captured(2);
    // The points have to go first: "1.234,56" becomes "1234,56" and then "1234.56". In the other
    // order the new decimal point would be removed with the rest.
    weight.remove(u'.').replace(u',', u'.');
    return {match.captured(1).toLongLong(), weight.toDouble()};
}

// The arguments and dayCondition must describe the same day or period; change one without the
// other and the test compares different weighings.
struct TotalCase {
    const char* name;
    QStringList arguments;
    /// The condition on the day or period, over PD (weighing), R (slaughter record) and LE
    /// (entry lot): the test's own statement, written apart from the report's.
    const char* dayCondition;
};

void PrintTo(const TotalCase& value, std::ostream* out) {
    *out << value.name;
}

// The base fixture takes no parameter, so the same helpers serve plain tests and the two
// parameterised suites.
class GrandTotalTest : public RenderCommandTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(GrandTotalTest, PrintedGrandTotalIsTheDatabasesCountAndSum) {
    const QString file = m_folder.filePath(u"report.pdf"_s);
    const Outcome outcome = run(GetParam().arguments + QStringList{u"--output"_s, file});
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    const auto [pieces, kilograms] = grandTotal(pdfText(file));

    // Every weighing of the line's company (slaughter records) or of an order of the line
    // (entry lots weighed by piece) of the chosen day, whatever its family: "<Todas>" takes in
    // the families outside the three quarter kinds too.
    Connection connection;
    // Points the connection at the very database the program has just read.
    m_database.configure(connection);
    Query query(connection);
    query.setText(
        u"SELECT COUNT(*) AS PIECES, SUM(PD.PESO) AS KILOGRAMS "
        "  FROM KORVA_PEC.PESAGEM_DESOSSA PD "
        "  JOIN KORVA_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO "
        "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP "
        "  JOIN KORVA_PCP.FAMILIA F ON F.ID_FAMILIA = T.ID_FAMILIA "
        "  LEFT JOIN KORVA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE "
        "  LEFT JOIN KORVA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA "
        " WHERE %1 "
        "   AND (R.CODIGO_EMPRESA = (SELECT CODIGO_EMPRESA FROM KORVA_PCP.LINHA_PRODUCAO "
        "                             WHERE ID_LINHA_PRODUCAO = 1) "
        "        OR (PD.ID_REGISTRO_ABATE IS NULL AND T.ID_LINHA_PRODUCAO = 1 "
        "            AND LE.ID_ENDERECO_ALMOXARIFADO IS NOT NULL))"_s.arg(
            QString::fromUtf8(GetParam().dayCondition)));
    query.open();
    EXPECT_GT(pieces, 0);
    EXPECT_EQ(pieces, query.fieldByName(u"PIECES"_s).asInteger());
    // The count has to match exactly; the weight gets a tolerance because it is read back from
    // printed text.
    EXPECT_NEAR(kilograms, query.fieldByName(u"KILOGRAMS"_s).asFloat(), 0.005);
}

// SlaughterDate takes the day from whichever record the weighing has. In DeboningPeriod the end is
// given without a time and so means midnight at the start of 8 March: the period covers 36 hours,
// and weighings later on that day fall outside. That case also prints chambers by description,
// while the first uses the default, by code.
INSTANTIATE_TEST_SUITE_P(
    Modes, GrandTotalTest,
    ::testing::Values(
        TotalCase{"SlaughterDate",
                  {u"--line"_s, u"1"_s, u"--slaughter-date"_s, u"2024-03-08"_s},
                  "COALESCE(R.DATA_ABATE, LE.DATA_ABATE) = '2024-03-08 00:00:00'"},
        TotalCase{"DeboningPeriod",
                  {u"--line"_s, u"1"_s, u"--from"_s, u"2024-03-06 12:00"_s, u"--to"_s,
                   u"2024-03-08"_s, u"--chamber"_s, u"description"_s},
                  "PD.DATA_MOVIMENTO BETWEEN '2024-03-06 12:00:00' AND '2024-03-08 00:00:00'"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RenderCommandTest, WithoutChoicesPrintsTheFormsDefaultsOnTheServersDate) {
    {
        // The inner block ends this connection's life before the program opens the same database.
        Connection connection;
        m_database.configure(connection);
        // This row sets the date that the program takes as today, which makes the expected header
        // text independent of the day the test runs.
        execute(connection, u"INSERT INTO KORVA.CONFIGURACAO (CHAVE, VALOR) VALUES ('SYSDATE', "
                            "'2024-03-08 16:45:00')"_s);
    }
    const QString file = m_folder.filePath(u"defaults.pdf"_s);
    const Outcome outcome = run({u"--output"_s, file});
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(file)) << outcome.out.toStdString();

    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(u"Data do Abate: 08/03/2024"_s)) << text.toStdString();
    // Family and market both default to "<Todas>" and each page repeats them, so three pages, with
    // three form feeds, must show the label six times.
    EXPECT_EQ(text.count(u"<Todas>"_s), 2 * text.count(u'\f'));
    EXPECT_GT(grandTotal(text).first, 0);

    // The document's properties: the form's caption and the run's choices.
    QProcess pdfinfo;
    pdfinfo.start(u"pdfinfo"_s, {file});
    ASSERT_TRUE(pdfinfo.waitForFinished(60000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // The line break at the end of the pattern makes sure that nothing follows the caption in the
    // title.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Mapeamento Desossa\n"_s)))
        << info.toStdString();
    // The default line's name is left open, as the test does not choose a line; the family, market
    // and date have known defaults.
    EXPECT_TRUE(info.contains(QRegularExpression(
        u"Subject:\\s+Linha Produção: .+; Familia: <Todas>; .*Data do Abate: 08/03/2024"_s)))
        << info.toStdString();
}

TEST_F(RenderCommandTest, WritesPngPagesAndAPageArchive) {
    const QStringList day{u"--line"_s, u"1"_s, u"--slaughter-date"_s, u"2024-03-08"_s};
    const QString png = m_folder.filePath(u"page.png"_s);
    ASSERT_EQ(run(day + QStringList{u"--output"_s, png}).status, 0);
    // Pages are numbered in the file names: page.png as the output gives page-1.png for the first
    // page.
    EXPECT_TRUE(QFile::exists(m_folder.filePath(u"page-1.png"_s)));

    const QString archive = m_folder.filePath(u"report.raf"_s);
    ASSERT_EQ(run(day + QStringList{u"--output"_s, archive}).status, 0);
    EXPECT_GT(QFileInfo(archive).size(), 0);
}

/// One bookmark of a PDF as pdftohtml lists it.
struct Bookmark {
    // 0 for the top level, one more for each level beneath it.
    int depth = 0;
    int page = 0;
    QString text;
};

/// The bookmarks of a PDF in order, with their depth in the tree.
std::vector<Bookmark> bookmarks(const QString& file) {
    QProcess process;
    // With -xml the tool writes the bookmarks as nested outline elements, and -i leaves out the
    // images.
    process.start(u"pdftohtml"_s, {u"-xml"_s, u"-stdout"_s, u"-i"_s, file});
    EXPECT_TRUE(process.waitForFinished(60000));
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    // Matches just the three tags that matter, so the page text in the same XML is passed over.
    // Taking them in document order is what makes it possible to follow the depth.
    static const QRegularExpression tag(
        u"<outline>|</outline>|<item page=\"(\\d+)\">([^<]*)</item>"_s);
    std::vector<Bookmark> result;
    // Starts at -1 so that the first opening tag gives depth 0. A date is then listed at 0, a
    // nested outline raises the depth to 1 for its OPs, and the closing tag brings it back to 0
    // for the next date.
    int depth = -1;
    for (const QRegularExpressionMatch& match : tag.globalMatch(xml)) {
        if (match.captured(0) == u"<outline>"_s)
            ++depth;
        else if (match.captured(0) == u"</outline>"_s)
            --depth;
        else
            result.push_back({depth, match.captured(1).toInt(), match.captured(2)});
    }
    return result;
}

TEST_F(RenderCommandTest, PdfBookmarksEachEntryDateAndEachOpOnThePageItStarts) {
    if (QStandardPaths::findExecutable(u"pdftohtml"_s).isEmpty())
        GTEST_SKIP() << "pdftohtml (poppler-utils) is not installed";
    const QString pdf = m_folder.filePath(u"report.pdf"_s);
    ASSERT_EQ(run({u"--line"_s, u"1"_s, u"--from"_s, u"2024-03-06 12:00"_s, u"--to"_s,
                   u"2024-03-08"_s, u"--output"_s, pdf})
                  .status,
              0);
    // The element at index 0 is page 1. The form feed after the last page leaves one empty element
    // at the end.
    const QStringList pages = pdfText(pdf).split(u'\f');
    // Gives the page number counted from 1, or 0 when no page has the text. A bookmark's page must
    // be at least 1, so 0 can't pass as a match.
    const auto firstPageWith = [&pages](const QString& text) {
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (pages[i].contains(text))
                return int(i + 1);
        }
        return 0;
    };

    // Dates at the top, the OPs of each date beneath it; each entry date starts a page.
    QSet<QString> printedDates;
    // The colon must follow "Data" directly, so "Data do Abate:" and "Data Abate:" are not taken
    // for the date of an OP.
    static const QRegularExpression dateOfOp(u"Data:\\s+(\\d\\d/\\d\\d/\\d{4})"_s);
    for (const QRegularExpressionMatch& match : dateOfOp.globalMatch(pages.join(u'\f')))
        printedDates.insert(match.captured(1));
    QSet<QString> dates;
    int ops = 0;
    // Bookmarks may share a page but must not go back to an earlier one; starting at 1 also
    // catches a bookmark without a valid page.
    int lastPage = 1;
    for (const Bookmark& bookmark : bookmarks(pdf)) {
        EXPECT_GE(bookmark.page, lastPage) << bookmark.text.toStdString();
        lastPage = bookmark.page;
        if (bookmark.depth == 0) {
            ASSERT_TRUE(bookmark.text.startsWith(u"Entrada Desossa: "_s))
                << bookmark.text.toStdString();
            // "Entrada Desossa: " is 17 characters long, so the rest is the date. The 4 used below
            // is the length of "OP: ".
            const QString date = bookmark.text.mid(17);
            dates.insert(date);
            EXPECT_EQ(bookmark.page, firstPageWith(u"Data: "_s + date)) << date.toStdString();
        } else {
            ASSERT_EQ(bookmark.depth, 1);
            ASSERT_TRUE(bookmark.text.startsWith(u"OP: "_s)) << bookmark.text.toStdString();
            ++ops;
            // value() gives an empty string for a page out of range, so a wrong page number fails
            // the check instead of reading past the list.
            EXPECT_TRUE(pages.value(bookmark.page - 1).contains(bookmark.text.mid(4)))
                << bookmark.text.toStdString() << " on page " << bookmark.page;
        }
    }
    // With fewer than two dates and two OPs, the checks of order and depth above would prove
    // little.
    EXPECT_GE(dates.size(), 2);
    EXPECT_GE(ops, 2);
    // Equal in both directions: no printed date lacks a bookmark, and no bookmark names a date
    // that is not printed.
    EXPECT_EQ(dates, printedDates);
    EXPECT_EQ(ops, pages.join(u'\f').count(u"Total OP"_s));
}

TEST_F(RenderCommandTest, SpreadsheetAndCsvHoldThePrintedRowsAndGrandTotal) {
    if (QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // Shared by the three runs below, since their totals can be compared only if they cover the
    // same weighings.
    const QStringList period{u"--line"_s,           u"1"_s,    u"--from"_s,
                             u"2024-03-06 12:00"_s, u"--to"_s, u"2024-03-08"_s};
    const QString pdf = m_folder.filePath(u"report.pdf"_s);
    ASSERT_EQ(run(period + QStringList{u"--output"_s, pdf}).status, 0);
    // The totals printed in the PDF are the reference for both other formats.
    const auto [pieces, kilograms] = grandTotal(pdfText(pdf));
    ASSERT_GT(pieces, 0);

    const QString xlsx = m_folder.filePath(u"report.xlsx"_s);
    const Outcome outcome = run(period + QStringList{u"--output"_s, xlsx});
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // The number in the message counts the weighings and leaves out the heading row.
    EXPECT_EQ(outcome.out.trimmed(), u"%1 rows written to %2"_s.arg(pieces).arg(xlsx));
    // Sheet 1 holds one row per weighing under a heading row, sheet 2 the totals and sheet 3 the
    // legend. Cells are counted from 0, so 12 is the thirteenth column.
    const XlsxSheet rows = readXlsxSheet(xlsx, 1);
    ASSERT_EQ(rows.cell(0, 12).text, u"Peso (kg)"_s);
    double sheetSum = 0.0;
    for (std::size_t row = 1; row < rows.rows.size(); ++row)
        sheetSum += rows.cell(row, 12).text.toDouble();
    EXPECT_EQ(qint64(rows.rows.size()) - 1, pieces);
    EXPECT_NEAR(sheetSum, kilograms, 0.005);
    const XlsxSheet totals = readXlsxSheet(xlsx, 2);
    ASSERT_FALSE(totals.rows.empty());
    // The grand total must be the last row of its sheet, with the pieces and the weight in its
    // last two cells.
    const std::vector<SheetCell>& grand = totals.rows.back();
    ASSERT_EQ(grand.size(), 7u);
    EXPECT_EQ(grand[0].text, u"Total Geral"_s);
    EXPECT_EQ(grand[5].text.toLongLong(), pieces);
    EXPECT_NEAR(grand[6].text.toDouble(), kilograms, 0.005);
    EXPECT_GT(readXlsxSheet(xlsx, 3).rows.size(), 1u) << "the legend";

    const QString csv = m_folder.filePath(u"report.csv"_s);
    ASSERT_EQ(run(period + QStringList{u"--output"_s, csv}).status, 0);
    // Fields are separated by semicolons because the weights contain a decimal comma.
    const std::vector<QStringList> records = readCsv(csv, u';');
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].value(12), u"Peso (kg)"_s);
    double csvSum = 0.0;
    for (std::size_t record = 1; record < records.size(); ++record)
        csvSum += QString(records[record].value(12)).replace(u',', u'.').toDouble();
    EXPECT_EQ(qint64(records.size()) - 1, pieces);
    EXPECT_NEAR(csvSum, kilograms, 0.005);
}

TEST_F(RenderCommandTest, RendersTheSameReportThroughOdbcAsThroughLibpq) {
    QString whyNot;
    const auto server = PostgresPlantTestDatabase::make(whyNot);
    // Without a usable server the test is skipped, not failed, and shows the reason that make left
    // in whyNot.
    if (!server)
        GTEST_SKIP() << whyNot.toStdString();
    server->allowAllCompanies();
    const QStringList day{u"--line"_s, u"1"_s, u"--slaughter-date"_s, u"2024-03-08"_s};
    QStringList texts;
    // Both runs write the same file name, so the text of the first is taken before the second
    // replaces it.
    for (const QString& database : {server->uri(), server->odbcUri()}) {
        SCOPED_TRACE(database.toStdString());
        const QString file = m_folder.filePath(u"report.pdf"_s);
        const Outcome outcome = runOn(database, server->user(), server->password(),
                                      day + QStringList{u"--output"_s, file});
        ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
        // The emission time is the only text that may differ between two runs.
        static const QRegularExpression clock(u"\\d\\d:\\d\\d(:\\d\\d)?"_s);
        // The seconds are optional in the pattern: "10:30" and "10:30:05" both become "hh:mm".
        texts.append(pdfText(file).replace(clock, u"hh:mm"_s));
    }
    EXPECT_GT(grandTotal(texts[0]).first, 0);
    // The checks go from coarse to fine, so that a failure shows whether totals, page count or
    // just some text differs.
    EXPECT_EQ(grandTotal(texts[1]), grandTotal(texts[0]));
    EXPECT_EQ(texts[1].count(u'\f'), texts[0].count(u'\f'));
    EXPECT_EQ(texts[1].toStdString(), texts[0].toStdString());
}

/// Waits until the process has a file open in `folder`, other than `kept`, that has grown past
/// `bytes`; false when the process ended first. The output's temporary may have no name
/// (O_TMPFILE), so it is found among the process's open files.
bool waitForGrowingOutput(QProcess& process, const QDir& folder, const QString& kept,
                          qint64 bytes) {
    // On Linux this folder holds one link for each file the process has open.
    const QDir openFiles(u"/proc/%1/fd"_s.arg(process.processId()));
    // The short wait paces the polling and also notices the end of the process. There is no other
    // time limit.
    while (!process.waitForFinished(20)) {
        for (const QFileInfo& link : openFiles.entryInfoList(QDir::System | QDir::Files)) {
            const QString target = link.symLinkTarget();
            // The slash keeps a neighbouring folder such as "out2" from matching "out". The size
            // is read through the link itself, so it is also right for a file without a name.
            if (target.startsWith(folder.absolutePath() + u'/') &&
                QFileInfo(target).fileName() != kept && link.size() > bytes)
                return true;
        }
    }
    return false;
}

TEST_F(RenderCommandTest, SignalHalfwayKeepsTheEarlierFileAndLeavesNoTemporary) {
    // The expected statuses follow the shell's convention of 128 plus the signal's number: 2 for
    // SIGINT gives 130, 15 for SIGTERM gives 143.
    const struct {
        int signal;
        int status;
        const char* name;
    } cases[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}};
    // A plant of a few days, whose report runs to many pages.
    plantdb::GeneratorConfig config;
    config.weighings = 20000;
    config.endDate = QDate(2024, 3, 8);
    const PlantTestDatabase plant(config, testRolePassword());
    // A folder of its own, because m_folder is also the program's runtime folder and the last
    // check requires the report to be the only file listed.
    const QDir folder(m_folder.filePath(u"out"_s));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const QString file = folder.filePath(u"report.pdf"_s);
    const QByteArray earlier = "%PDF-1.4 the report of an earlier run\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block closes the file, so its content is written out before the program starts.
            // It is rewritten for each signal.
            QFile write(file);
            ASSERT_TRUE(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
            write.write(earlier);
        }
        QProcess process;
        startOn(process, plant.uri(), u"KORVA_DEMO"_s, QString(),
                {u"--from"_s, u"2024-03-01"_s, u"--to"_s, u"2024-03-09"_s, u"--output"_s, file});
        // Halfway: pages of the new PDF are being written beside the earlier one.
        ASSERT_TRUE(waitForGrowingOutput(process, folder, u"report.pdf"_s, 32 * 1024))
            << "the run ended before it could be interrupted: "
            << process.readAllStandardError().toStdString()
            << process.readAllStandardOutput().toStdString();
        ::kill(pid_t(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        // A process killed by the signal's default action would count as a crash here. NormalExit
        // shows that the program caught the signal and ended by itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.status);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.name))) << err.toStdString();
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), earlier);
        EXPECT_EQ(folder.entryList(QDir::Files), QStringList{u"report.pdf"_s});
    }
}

TEST_F(RenderCommandTest, SigintCancelsAQueryThatWaitsOnTheServer) {
    QString whyNot;
    const auto server = PostgresPlantTestDatabase::make(whyNot);
    if (!server)
        GTEST_SKIP() << whyNot.toStdString();
    server->allowAllCompanies();
    // The report's query waits for a table that another session keeps locked.
    Connection admin;
    admin.setDatabase(server->superuserUri());
    // The open transaction holds the lock until the ROLLBACK at the end. ACCESS EXCLUSIVE blocks
    // even plain reads of the table.
    execute(admin, u"BEGIN"_s);
    execute(admin, u"LOCK TABLE korva_pcp.quarteio IN ACCESS EXCLUSIVE MODE"_s);
    // Read outside the lock's transaction, which would keep one snapshot of the activity.
    Connection monitor;
    monitor.setDatabase(server->superuserUri());
    // Counts the sessions of this database that wait for a lock. Neither the monitor nor the
    // session holding the lock waits for one, so the count rises only when the program's query
    // gets stuck.
    const auto waitingStatements = [&] {
        Query query(monitor);
        query.setText(u"SELECT count(*) AS N FROM pg_stat_activity "
                      u"WHERE datname = current_database() AND wait_event_type = 'Lock'"_s);
        query.open();
        return query.fieldByName(u"N"_s).asInteger();
    };

    const QString file = m_folder.filePath(u"report.pdf"_s);
    QProcess process;
    startOn(process, server->uri(), server->user(), server->password(),
            {u"--line"_s, u"1"_s, u"--slaughter-date"_s, u"2024-03-08"_s, u"--output"_s, file});
    // The signal must not be sent before the query is really waiting. If the program ends first,
    // the assertion stops the test instead of polling for ever.
    while (waitingStatements() == 0)
        ASSERT_FALSE(process.waitForFinished(50)) << process.readAllStandardError().toStdString();
    QElapsedTimer sinceSignal;
    // Started before the signal is sent, so the measured time includes its delivery.
    sinceSignal.start();
    ::kill(pid_t(process.processId()), SIGINT);
    // This longer limit only keeps a hanging program from blocking the test; how fast it must
    // react is checked next.
    ASSERT_TRUE(process.waitForFinished(10000));
    // Within a second of the signal; the bound leaves room for a busy test machine.
    EXPECT_LT(sinceSignal.elapsed(), 2000);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardError().contains("interrupted by SIGINT"));
    // The end of the client would not prove this: a server process waiting for a lock can outlive
    // its client unless the statement is cancelled.
    EXPECT_EQ(waitingStatements(), 0) << "the server still runs the cancelled statement";
    // The run was stopped before it had any rows, so not even an empty report may be left.
    EXPECT_FALSE(QFile::exists(file));
    execute(admin, u"ROLLBACK"_s);
}

struct FailureCase {
    const char* name;
    /// The choices; a PDF output is added unless they print.
    QStringList arguments;
    // In the table below, 2 stands for choices that are refused and 1 for an error from the
    // database.
    int status;
    const char* says;
    // Off by default, so that a case has to ask for it; only the last one does.
    bool wrongRolePassword = false;
};

void PrintTo(const FailureCase& value, std::ostream* out) {
    *out << value.name;
}

class CommandFailureTest : public RenderCommandTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CommandFailureTest, EndsWithOneLineAndANonZeroStatus) {
    const QString file = m_folder.filePath(u"report.pdf"_s);
    QStringList arguments = GetParam().arguments;
    // --output and --print exclude each other, so adding a file to a printing case would bring up
    // that refusal and hide the one under test.
    if (!arguments.contains(u"--print"_s))
        arguments << u"--output"_s << file;
    const Outcome outcome =
        run(arguments, GetParam().wrongRolePassword ? u"not-the-password"_s : testRolePassword());
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(GetParam().says)))
        << outcome.err.toStdString();
    // A failed run must not leave a report behind, not even a partial one.
    EXPECT_FALSE(QFile::exists(file));
}

// A plain test without the fixture: viewing an archive needs neither a database nor pdftotext.
TEST(ViewCommandTest, HostileArchivesAreRefusedWithOneLineAndStatusOne) {
    const QDir corpus(QStringLiteral(KORVA_ARCHIVE_CORPUS));
    const QStringList hostile = corpus.entryList({u"regress-*.kpa"_s}, QDir::Files);
    // With a wrong folder or an empty one, the loop would run zero times and the test would pass
    // without checking anything.
    ASSERT_FALSE(hostile.isEmpty());
    const QTemporaryDir runtime;
    for (const QString& name : hostile) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Qt warns on standard error when a session has no runtime folder.
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KORVA_MAPEAMENTO_DESOSSA_EXE),
                      {u"--view"_s, corpus.filePath(name)});
        // A program that hangs ends the whole test, while the other mismatches are recorded and
        // the loop goes on to the next archive.
        ASSERT_TRUE(process.waitForFinished(60000)) << name.toStdString();
        const QString error = QString::fromUtf8(process.readAllStandardError());
        // Tells a refusal from a crash, for which the exit code alone would mean little.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << name.toStdString();
        EXPECT_EQ(process.exitCode(), 1) << name.toStdString();
        // Only the beginning is fixed, with the program's name and the archive's path; the reason
        // after it depends on the archive.
        EXPECT_TRUE(error.startsWith(u"mapeamento-desossa: Cannot read the page archive \""_s +
                                     corpus.filePath(name) + u"\": "_s))
            << error.toStdString();
        EXPECT_EQ(error.count(u'\n'), 1) << error.toStdString();
    }
}

// 999 is a well-formed number, so those two cases are refused only once the key is looked up,
// whereas the bad dates fail on the command line itself. WrongRolePassword passes no choices, so
// nothing but the password can make it fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandFailureTest,
    ::testing::Values(
        FailureCase{"UnknownLine", {u"--line"_s, u"999"_s}, 2, "no production line 999"},
        FailureCase{"UnknownFamily", {u"--family"_s, u"999"_s}, 2, "no family 999"},
        FailureCase{"BadDate", {u"--slaughter-date"_s, u"2024-13-01"_s}, 2, "no valid date"},
        FailureCase{"StartAfterEnd",
                    {u"--from"_s, u"2024-03-09"_s, u"--to"_s, u"2024-03-08"_s},
                    2,
                    "later than its end"},
        FailureCase{"UnknownPrinter",
                    {u"--print"_s, u"No Such Printer 42"_s},
                    2,
                    "no printer named \"No Such Printer 42\""},
        FailureCase{"WrongRolePassword", {}, 1, "database error:", true}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace

} // namespace korva::test
