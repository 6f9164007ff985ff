// The module's load, its use by the exports, and its tear-down.
#include "ModuleLifecycle.h"

#include "ConnectionText.h"
#include "ModuleApplication.h"
#include "host/connection/ModuleConnection.h"
#include "host/connection/ModuleSessionHook.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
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
    // The lookup dialogs, after globalLibrary: an unload without LibExit then frees them
    // before the session module too.
    std::unique_ptr<TF_PesquisaGlobal7> pesquisa;
    std::unique_ptr<TF_PesquisaGlobal7Report> pesquisaReport;
    bool loaded = false;

    ~ModuleState() {
        F_PesquisaGlobal7 = nullptr;
        F_PesquisaGlobal7Report = nullptr;
        Global_Library = nullptr;
    }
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
    module.globalLibrary = std::make_unique<TGlobal_Library>(std::make_unique<ModuleSessionHook>());
    Global_Library = module.globalLibrary.get();
    // The lookup dialogs, hidden, after the session module (their queries run on its
    // connection): first F_PesquisaGlobal7, then F_PesquisaGlobal7Report.
    module.pesquisa = std::make_unique<TF_PesquisaGlobal7>(Global_Library->DBXConnection);
    F_PesquisaGlobal7 = module.pesquisa.get();
    module.pesquisaReport =
        std::make_unique<TF_PesquisaGlobal7Report>(Global_Library->DBXConnection);
    F_PesquisaGlobal7Report = module.pesquisaReport.get();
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
    openModuleConnection(Global_Library->DBXConnection,
                         {text.value(u"SERVER NAME"), text.value(u"USER NAME"),
                          text.value(u"PASSWORD"), text.value(defaultCompanyParam())});
}

void setCompany(double code) {
    ensureModuleLoaded();
    Global_Library->SetEmpresa(code);
}

void exitModule() {
    ModuleState& module = state();
    if (!module.loaded)
        return;
    // The lookup dialogs go before the session module: first F_PesquisaGlobal7, then
    // F_PesquisaGlobal7Report, each reference cleared before its object is freed.
    F_PesquisaGlobal7 = nullptr;
    module.pesquisa.reset();
    F_PesquisaGlobal7Report = nullptr;
    module.pesquisaReport.reset();
    Global_Library = nullptr;
    module.globalLibrary.reset();
    module.loaded = false;
}

} // namespace korva
