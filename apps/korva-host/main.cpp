// korva-host: plays the plant system around the report module.
#include "HostSettings.h"
#include "HostWindow.h"
#include "ModuleLibrary.h"
#include "platform/core/ProductVersion.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

bool hasArgument(int argc, char* argv[], std::initializer_list<std::string_view> names) {
    return std::any_of(argv + 1, argv + argc, [&names](const char* argument) {
        return std::find(names.begin(), names.end(), argument) != names.end();
    });
}

/// --help and --version answer without a window, so they work where there is no display
/// (and help2man can read them at build time).
int answerWithoutWindow(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"korva-host"_s);
    const QString text = hasArgument(argc, argv, {"--version"})
                             ? korva::programVersionText(u"korva-host"_s)
                             : korva::host::hostUsage();
    std::fputs(qPrintable(text), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (hasArgument(argc, argv, {"--help", "-h", "--version"}))
        return answerWithoutWindow(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"korva-host"_s);
    const QStringList arguments = QApplication::arguments();
    korva::host::HostSettings settings;
    std::unique_ptr<korva::host::ModuleLibrary> module;
    try {
        settings =
            korva::host::readHostSettings(arguments, QProcessEnvironment::systemEnvironment());
        module = std::make_unique<korva::host::ModuleLibrary>(
            korva::host::moduleCandidates(settings.library, QApplication::applicationDirPath()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korva-host: %s\n", error.what());
        return 2;
    }
    int status = 0;
    {
        korva::host::HostWindow window(*module, settings);
        window.show();
        // Connect once the window is up, so an error box has the window behind it.
        QTimer::singleShot(0, &window, [&window] { window.connectModule(); });
        status = QApplication::exec();
    }
    // LibExit and unload (the module's open forms go with it) before the application ends.
    module.reset();
    return status;
}
