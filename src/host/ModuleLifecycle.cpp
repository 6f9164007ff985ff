// The module's load, its use by the exports, and its tear-down.
#include "ModuleLifecycle.h"

#include "ConnectionText.h"
#include "ModuleApplication.h"
#include "forms/TCF_Print_Form7.h"
#include "host/connection/ModuleConnection.h"
#include "host/connection/ModuleSessionHook.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "session/SessionSetup.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QWidget>

#include <clocale>
#include <memory>
#include <string>

namespace korva {

namespace {

/// What lives from the load to LibExit, and the application object that lives to the unload.
struct ModuleState {
    std::unique_ptr<ModuleApplication> application;
    std::unique_ptr<TGlobal_Library> globalLibrary;
    std::unique_ptr<TF_PesquisaGlobal7> pesquisa;
    std::unique_ptr<TF_PesquisaGlobal7Report> pesquisaReport;
    bool loaded = false;

    // An unload without LibExit tears the module down in the same order LibExit does, while
    // the application still exists (when the host's application went first, its going has
    // torn the module down already).
    ~ModuleState();
};

ModuleState& state() {
    static ModuleState module;
    return module;
}

/// Whether `widget` is `owner` or lies under it, through child windows too.
bool ownedBy(const QWidget* widget, const QWidget* owner) {
    for (; widget; widget = widget->parentWidget()) {
        if (widget == owner)
            return true;
    }
    return false;
}

/// Whether module code waits lower on this thread's stack: a modal window of the module runs
/// its nested event loop, or a print form runs a report. Freeing the module under it would
/// leave that code running on freed objects.
bool moduleBusy(ModuleState& module) {
    const QWidget* owner = module.application->ownerWindow();
    const auto isLookupDialog = [&module](const QWidget* window) {
        return window == module.pesquisa.get() || window == module.pesquisaReport.get();
    };
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!ownedBy(window, owner) && !isLookupDialog(window))
            continue;
        if (window->isVisible() && window->isModal())
            return true;
        const auto* form = qobject_cast<const TCF_Print_Form7*>(window);
        if (form && form->BotaoClicado())
            return true;
    }
    return false;
}

/// Frees what the load made, in LibExit's order: first the forms still open (their queries
/// run on the session's connection), then the lookup dialogs, F_PesquisaGlobal7 first and
/// then F_PesquisaGlobal7Report, each reference cleared before its object is freed, and last
/// the session module. The application object and its owner window stay.
void tearDown(ModuleState& module) {
    if (!module.loaded)
        return;
    const QList<QWidget*> forms =
        module.application->ownerWindow()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(forms);
    F_PesquisaGlobal7 = nullptr;
    module.pesquisa.reset();
    F_PesquisaGlobal7Report = nullptr;
    module.pesquisaReport.reset();
    Global_Library = nullptr;
    module.globalLibrary.reset();
    module.loaded = false;
}

ModuleState::~ModuleState() {
    tearDown(*this);
}

/// The host's application, or a new one. Qt sets the C locale from the environment when it
/// makes an application; a host that is no Qt program keeps the locale it had.
void makeApplication(ModuleState& module) {
    if (module.application && module.application->alive())
        return;
    module.application.reset();
    const std::string hostLocale = std::setlocale(LC_ALL, nullptr);
    // When the host destroys its application with the module still loaded (it forgot LibExit,
    // or quits before it), the module goes while widgets can still be freed.
    module.application = std::make_unique<ModuleApplication>([] { tearDown(state()); });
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
    if (moduleBusy(module))
        throw Error(QStringLiteral(
            "LibExit was called while a window of the module is busy (a modal window or a "
            "report run is open); nothing was freed: close it and call LibExit again"));
    tearDown(module);
}

} // namespace korva
