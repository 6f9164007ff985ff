/*
 * Prints a small grouped report to a PDF file through the printer device and reads the text back
 * with the external pdftotext tool, which covers the path from rows to printed pages.
 */
#include "platform/reporting/devices/print/PrinterDevice.h"

#include "ReportFixtures.h"
#include "ReportPages.h"
#include "platform/reporting/engine/PrintReport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

TEST(PrinterDeviceTest, PrintsEveryPageThroughQPrinter) {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    ReportInstance report(loadFixture(u"grouped.json"_s));
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1}, {"a2", "b2", "n2", 2}});
    report.setPipeline(u"rows"_s, &rows);
    DeviceRegistry registry = DeviceRegistry::standard();
    // The device has to be registered before create can find it by name.
    addPrinterDevice(registry);
    const QString file = dir.filePath(u"printed.pdf"_s);

    const int pages = printReport(report, *registry.create(u"Printer"_s, {file, 150}), {});

    QProcess process;
    process.start(u"pdftotext"_s, {file, u"-"_s});
    process.waitForFinished(30000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(pages, 2);
    // The tool ends each page with a form feed, so this counts the pages that are really in the
    // file.
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_TRUE(text.contains(u"Total A"_s)) << text.toStdString();
}

} // namespace
