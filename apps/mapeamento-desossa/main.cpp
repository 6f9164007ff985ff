// mapeamento-desossa: renders the deboning mapping report without a window.
#include "CommandOptions.h"
#include "DatabasePassword.h"
#include "RenderCommand.h"
#include "platform/core/Errors.h"
#include "platform/reporting/ReportError.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

/// Errors are one line: driver messages may hold line breaks.
int fail(const QString& message, int status) {
    QString line = message.simplified();
    QTextStream(stderr) << "mapeamento-desossa: " << line << Qt::endl;
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    // No window is ever shown; text measurement and rendering need only a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"mapeamento-desossa"_s);

    korva::CommandOptions options;
    try {
        options = korva::parseCommandLine(QGuiApplication::arguments());
    } catch (const korva::UsageError& error) {
        return fail(error.message() + u" (see --help)"_s, 2);
    }
    if (options.help) {
        QTextStream(stdout) << korva::commandHelp();
        return 0;
    }
    try {
        const korva::RenderResult result =
            korva::renderReport(options, korva::databasePassword(options.passwordFile));
        QTextStream(stdout) << u"%1 rows, %2 page(s) written to %3"_s.arg(result.rows)
                                   .arg(result.pages)
                                   .arg(result.destination)
                            << Qt::endl;
        return 0;
    } catch (const korva::UsageError& error) {
        return fail(error.message(), 2);
    } catch (const korva::DatabaseError& error) {
        return fail(u"database error: "_s + error.message(), 1);
    } catch (const korva::ReportError& error) {
        return fail(error.message(), 1);
    } catch (const korva::IoError& error) {
        return fail(error.message(), 1);
    } catch (const std::exception& error) {
        return fail(QString::fromLocal8Bit(error.what()), 1);
    }
}
