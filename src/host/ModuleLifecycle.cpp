// The module's load, its use by the exports, and its tear-down.
#include "ModuleLifecycle.h"

#include "ConnectionText.h"
#include "ModuleApplication.h"
#include "platform/core/FormatSettings.h"
#include "session/SessionSetup.h"
#include "session/TGlobal_Library.h"

#include <clocale>
#include <memory>
#include <string>

namespace korva {

namespace {

/// What lives from the load to LibExit, and the application object that lives to the unload.
struct ModuleState {
    // Declared first so that it is destroyed last, at the library's unload: the forms it owns
    // go with it, after everything below.
    std::unique_ptr<ModuleApplication> application;
    std::unique_ptr<TGlobal_Library> globalLibrary;
    // The lookup dialogs belong here, after globalLibrary: an unload without LibExit then
    // frees them before the session module too.
    bool loaded = false;

    ~ModuleState() { Global_Library = nullptr; }
};

ModuleState& state() {
    static ModuleState module;
    return module;
}

/// The host's application, or a new one. Qt sets the C locale from the environment when it
/// makes an application; a host that is no Qt program keeps the locale it had.
void makeApplication(ModuleState& module) {
    if (module.application && module.application->alive())
        return;
    module.application.reset();
    const std::string hostLocale = std::setlocale(LC_ALL, nullptr);
    module.application = std::make_unique<ModuleApplication>();
    std::setlocale(LC_ALL, hostLocale.c_str());
}

} // namespace

// The load sequence runs on the first export call rather than when the library is loaded:
// a library constructor runs before the host has made its QApplication (and before it can
// handle an error), and Qt code there is fragile. Nothing outside can tell the difference,
// since the host calls no export before it has loaded the library. A call after LibExit,
// which the host never makes, loads the module again instead of failing.
void ensureModuleLoaded() {
    ModuleState& module = state();
    if (module.loaded)
        return;
    makeApplication(module);
    module.globalLibrary = std::make_unique<TGlobal_Library>();
    Global_Library = module.globalLibrary.get();
    // The lookup dialogs are made here, hidden, after the session module (their queries run
    // on its connection): first F_PesquisaGlobal7, then F_PesquisaGlobal7Report.
    moduleFormatSettings().shortDatePattern = QStringLiteral("dd/mm/yyyy");
    module.loaded = true;
}

bool moduleLoaded() {
    return state().loaded;
}

ModuleApplication& moduleApplication() {
    ensureModuleLoaded();
    return *state().application;
}

QWidget* moduleOwnerWindow() {
    return moduleApplication().ownerWindow();
}

void syncConnection(const ConnectionText& text) {
    moduleOwnerWindow();
    Connection& connection = Global_Library->DBXConnection;
    connection.setDatabase(text.value(u"SERVER NAME"));
    connection.setUserName(text.value(u"USER NAME"));
    connection.setPassword(text.value(u"PASSWORD"));
    const QString company = text.value(defaultCompanyParam());
    if (company.isEmpty())
        connection.removeParam(defaultCompanyParam());
    else
        connection.setParam(defaultCompanyParam(), company);
    connection.open();
}

void setCompany(double code) {
    ensureModuleLoaded();
    Global_Library->SetEmpresa(code);
}

void exitModule() {
    ModuleState& module = state();
    if (!module.loaded)
        return;
    // The lookup dialogs are freed here, before the session module: first F_PesquisaGlobal7,
    // then F_PesquisaGlobal7Report, each reference cleared before its object is freed.
    Global_Library = nullptr;
    module.globalLibrary.reset();
    module.loaded = false;
}

} // namespace korva
