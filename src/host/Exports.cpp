// The functions the host calls, by these exact names. Only these leave the library.
#include "ConnectionText.h"
#include "ExportBoundary.h"
#include "ModuleLifecycle.h"
#include "ReportFormEntry.h"

#include <cstdint>

#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))

/// Configures the module's connection from the host's connection text and opens it. The two
/// leading machine words carry nothing for the module. Returns 0, or 1 on failure.
KORVA_EXPORT int DBSyncXE(std::uintptr_t, std::uintptr_t, const char* connectionText) {
    return korva::runExport("DBSyncXE", [connectionText] {
        korva::syncConnection(korva::ConnectionText::fromHost(connectionText));
    });
}

/// Makes the company the current company of the open session. Returns 0, or 1 on failure.
KORVA_EXPORT int SetEmpresa(double codigo_empresa) {
    return korva::runExport("SetEmpresa", [codigo_empresa] { korva::setCompany(codigo_empresa); });
}

/// Shows a new "Mapeamento Desossa" form: modal (after the clock check) when the lowest byte of
/// the second argument is nonzero, else modeless. The first argument carries nothing for the
/// module. Returns 0, or 1 on failure.
KORVA_EXPORT int Ex_F_RMapeamentoDesossa2(std::uintptr_t, std::uintptr_t modal) {
    return korva::runExport("Ex_F_RMapeamentoDesossa2", [modal] {
        korva::ensureModuleLoaded();
        korva::openReportForm((modal & 0xFFu) != 0);
    });
}

/// Tears the module down before the host unloads it. Returns 0, or 1 on failure.
KORVA_EXPORT int LibExit() {
    return korva::runExport("LibExit", [] { korva::exitModule(); });
}

/// The message of the last failed export call (UTF-8, owned by the library, valid until the
/// next export call); empty after a successful one.
KORVA_EXPORT const char* GetLastErrorText() {
    return korva::lastExportError();
}
