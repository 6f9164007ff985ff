// The module's application object and the hidden window that owns its forms.
#include "ModuleApplication.h"

#include "platform/core/Errors.h"

#include <QApplication>
#include <QWidget>

namespace korva {

namespace {

// QApplication keeps references to argc and argv: they must outlive it.
int applicationArgc = 1;
char applicationName[] = "mapeamento_desossa";
char* applicationArgv[] = {applicationName, nullptr};

/// The one instance, for the routine that the host's application runs as it is destroyed.
ModuleApplication* current = nullptr;

} // namespace

ModuleApplication::ModuleApplication(std::function<void()> beforeHostApplicationGoes)
    : m_beforeHostApplicationGoes(std::move(beforeHostApplicationGoes)) {
    QCoreApplication* host = QCoreApplication::instance();
    if (host) {
        m_application = qobject_cast<QApplication*>(host);
        if (!m_application)
            throw Error(QStringLiteral(
                "The host runs a Qt application without widgets (not a QApplication); the "
                "module's forms need one"));
        // The forms must go while the host's application still exists.
        qAddPostRoutine(&ModuleApplication::hostApplicationGoing);
    } else {
        m_ownApplication = std::make_unique<QApplication>(applicationArgc, applicationArgv);
        m_application = m_ownApplication.get();
    }
    current = this;
}

ModuleApplication::~ModuleApplication() {
    current = nullptr;
    if (!m_ownApplication)
        qRemovePostRoutine(&ModuleApplication::hostApplicationGoing);
    // When the host's application is gone, its post routine has freed the window already.
    m_ownerWindow.reset();
    m_ownApplication.reset();
}

QApplication* ModuleApplication::application() const {
    return m_application.data();
}

QWidget* ModuleApplication::ownerWindow() {
    if (!m_ownerWindow) {
        m_ownerWindow = std::make_unique<QWidget>();
        m_ownerWindow->setObjectName(QStringLiteral("ModuleOwnerWindow"));
        m_ownerWindow->setWindowTitle(QStringLiteral("Mapeamento Desossa"));
    }
    return m_ownerWindow.get();
}

void ModuleApplication::hostApplicationGoing() {
    if (!current)
        return;
    if (current->m_beforeHostApplicationGoes)
        current->m_beforeHostApplicationGoes();
    current->m_ownerWindow.reset();
}

} // namespace korva
