// korva-host's main window: the plant system's menu that opens the report.
#pragma once

#include "HostSettings.h"

#include <QMainWindow>

class QAction;
class QLabel;

namespace korva::host {

class ModuleLibrary;

/// Shows where the module is connected and offers "Mapeamento Desossa" modal and modeless
/// in the "Relatórios" menu. A failed export shows the module's message in an error box.
class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    /// The module must outlive the window.
    HostWindow(ModuleLibrary& module, const HostSettings& settings);

    QAction* modalAction() const { return m_modal; }
    QAction* modelessAction() const { return m_modeless; }

    /// DBSyncXE and SetEmpresa with the settings; false (after the error box) when either fails.
    bool connectModule();
    /// Ex_F_RMapeamentoDesossa2; false (after the error box) when it fails.
    bool openReport(bool modal);

private:
    void reportFailure(const QString& what);

    ModuleLibrary& m_module;
    HostSettings m_settings;
    QLabel* m_status = nullptr;
    QAction* m_modal = nullptr;
    QAction* m_modeless = nullptr;
};

} // namespace korva::host
