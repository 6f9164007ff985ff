// mapeamento-desossa: renders the deboning mapping report without a window, or shows a page
// archive written earlier in the preview window.
#include "CommandOptions.h"
#include "CommandProgress.h"
#include "DatabasePassword.h"
#include "Interruption.h"
#include "RenderCommand.h"
#include "forms/TCF_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/core/ProductVersion.h"
#include "platform/reporting/devices/archive/IndexedPageArchive.h"
#include "platform/reporting/devices/archive/PageArchiveReader.h"
#include "platform/reporting/export/TableExport.h"
#include "platform/reporting/template/ReportError.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <string_view>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// Errors are one line: driver messages may hold line breaks.
int fail(const QString& message, int status) {
    QString line = message.simplified();
    QTextStream(stderr) << "mapeamento-desossa: " << line << Qt::endl;
    return status;
}

/// Drops the pages: reading an archive once through checks all of it.
class DiscardPages : public korva::PageSink {
public:
    void addPage(korva::Page) override {}
};

/// Shows the archive in the preview window. An archive with a page index opens at once: its end
/// record, run and index are checked before any window opens, and a damaged page is refused by
/// the window when it is read. An older archive is read through once first. Either way a file
/// that cannot be read is refused with the reader's reason and status 1.
int viewArchive(const QString& fileName) {
    if (!QFileInfo(fileName).isReadable())
        return fail(u"cannot read the page archive "_s + fileName, 1);
    try {
        if (!korva::IndexedPageArchive::open(fileName)) {
            DiscardPages discard;
            korva::PageArchiveReader::readInto(fileName, discard);
        }
    } catch (const korva::ReportError& error) {
        return fail(error.message(), 1);
    }
    korva::TCF_Preview7 window;
    window.ExecuteArchive(fileName);
    return 0;
}

/// Runs the report with the progress line when standard error is a terminal; the line is gone
/// before anything else is printed, also when the run fails.
korva::RenderResult render(const korva::CommandOptions& options) {
    korva::CommandProgress progress(!options.quiet && isatty(STDERR_FILENO));
    return korva::renderReport(options, korva::databasePassword(options.passwordFile), progress);
}

/// Whether the arguments ask for the preview window (it needs the real display).
bool asksForWindow(int argc, char* argv[]) {
    return std::any_of(argv + 1, argv + argc, [](const char* argument) {
        const std::string_view text(argument);
        return text == "--view" || text == "-view" || text.starts_with("--view=") ||
               text.starts_with("-view=");
    });
}

} // namespace

int main(int argc, char* argv[]) {
    // Rendering shows no window: text measurement and drawing need only the offscreen platform.
    if (!asksForWindow(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"mapeamento-desossa"_s);

    korva::CommandOptions options;
    try {
        options = korva::parseCommandLine(QApplication::arguments());
    } catch (const korva::UsageError& error) {
        return fail(error.message() + u" (see --help)"_s, 2);
    }
    if (options.help) {
        QTextStream(stdout) << korva::commandHelp();
        return 0;
    }
    if (options.version) {
        QTextStream(stdout) << korva::programVersionText(u"mapeamento-desossa"_s);
        return 0;
    }
    if (!options.view.isEmpty())
        return viewArchive(options.view);
    korva::catchInterruptions();
    try {
        const korva::RenderResult result = render(options);
        // A table export writes rows, not pages.
        const bool table = !korva::tableKindForFile(options.output).isEmpty();
        const QString pages = table ? QString() : u", %1 page(s)"_s.arg(result.pages);
        QTextStream(stdout) << u"%1 rows%2 written to %3"_s.arg(QString::number(result.rows), pages,
                                                                result.destination)
                            << Qt::endl;
        return 0;
    } catch (const korva::SilentAbort&) {
        // The output was dropped before it replaced anything: the earlier file stays.
        const char* name = korva::interruptionSignal() == SIGTERM ? "SIGTERM" : "SIGINT";
        return fail(u"interrupted by %1; no output was written"_s.arg(QLatin1StringView(name)),
                    korva::interruptedExitStatus());
    } catch (const korva::UsageError& error) {
        return fail(error.message(), 2);
    } catch (const korva::DatabaseError& error) {
        return fail(u"database error: "_s + error.message(), 1);
    } catch (const korva::Error& error) {
        return fail(error.message(), 1);
    } catch (const std::exception& error) {
        return fail(QString::fromLocal8Bit(error.what()), 1);
    }
}
