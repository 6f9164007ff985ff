// korva-host's main window: the plant system's menu that opens the report.
#include "HostWindow.h"

#include "ModuleLibrary.h"
#include "platform/data/DriverRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva::host {

// Shows the host's menu window and turns its menu choices into calls on the loaded module. The
// constructor only builds the window; connectModule() is a separate step that main() runs once the
// event loop has started. Both report actions go through openReport() and differ only in the modal
// flag. Failures from either method end in reportFailure(), which fetches the module's own
// message. The settings are copied, but the module is held by reference.
HostWindow::HostWindow(ModuleLibrary& module, const HostSettings& settings)
    : m_module(module)
    , m_settings(settings) {
    setObjectName(u"KorvaHost"_s);
    setWindowTitle(u"Korva - Sistema da Planta"_s);
    resize(640, 400);

    QMenu* file = menuBar()->addMenu(u"&Arquivo"_s);
    QAction* quit = file->addAction(u"&Sair"_s, this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);
    QMenu* reports = menuBar()->addMenu(u"&Relatórios"_s);
    m_modal =
        reports->addAction(u"Mapeamento Desossa (modal)"_s, this, [this] { openReport(true); });
    m_modal->setObjectName(u"ReportModal"_s);
    m_modeless = reports->addAction(u"Mapeamento Desossa (não modal)"_s, this,
                                    [this] { openReport(false); });
    m_modeless->setObjectName(u"ReportModeless"_s);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    auto* title = new QLabel(u"<h2>Sistema da Planta</h2>"
                             "<p>Abra o relatório pelo menu <b>Relatórios</b>.</p>"_s,
                             centre);
    m_status = new QLabel(centre);
    m_status->setObjectName(u"ConnectionDetails"_s);
    // Plain text keeps a "<" in a path or user name from being read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setText(u"Banco de dados: %1\nUsuário: %2\nEmpresa: %3\nMódulo: %4"_s.arg(
        databaseWithoutSecrets(m_settings.database), m_settings.user,
        m_settings.company.isEmpty() ? u"0"_s : m_settings.company, m_module.path()));
    layout->addWidget(title);
    layout->addWidget(m_status);
    layout->addStretch();
    setCentralWidget(centre);
}

bool HostWindow::connectModule() {
    // The connection comes first, and a failure returns before SetEmpresa is tried, so the error
    // box shows the message of the call that failed.
    if (m_module.DBSyncXE(m_settings.connectionText()) != 0) {
        reportFailure(u"Não foi possível conectar ao banco de dados."_s);
        return false;
    }
    // With no company set, SetEmpresa is not called at all, although the window shows the company
    // as 0.
    if (!m_settings.company.isEmpty() && m_module.SetEmpresa(m_settings.company.toDouble()) != 0) {
        reportFailure(u"Não foi possível escolher a empresa."_s);
        return false;
    }
    statusBar()->showMessage(u"Conectado."_s);
    return true;
}

bool HostWindow::openReport(bool modal) {
    if (m_module.Ex_F_RMapeamentoDesossa2(modal) != 0) {
        reportFailure(u"Não foi possível abrir o relatório."_s);
        return false;
    }
    return true;
}

void HostWindow::reportFailure(const QString& what) {
    // The status bar is set before the box because critical() blocks until the user closes it.
    // Call this right after the failed export, before another call can change lastError().
    statusBar()->showMessage(what);
    QMessageBox::critical(this, windowTitle(), what + u"\n\n"_s + m_module.lastError());
}

} // namespace korva::host
