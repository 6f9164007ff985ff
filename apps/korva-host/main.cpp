// korva-host: plays the plant system around the report module.
#include "HostSettings.h"
#include "HostWindow.h"
#include "ModuleLibrary.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"korva-host"_s);
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s)) {
        std::fputs(qPrintable(korva::host::hostUsage()), stdout);
        return 0;
    }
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
