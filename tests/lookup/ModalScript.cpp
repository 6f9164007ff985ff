// Drives a modal dialog from inside its own event loop.
#include "ModalScript.h"

#include <QDialog>
#include <QTest>

namespace korva::test {

ModalScript::ModalScript(QDialog& dialog, std::function<void()> script)
    : m_dialog(&dialog)
    , m_script(std::move(script)) {
    // Polling is needed because the caller blocks in the dialog's modal loop; the timer fires
    // inside that loop.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(10);
}

void ModalScript::poll() {
    if (!m_dialog || !m_dialog->isVisible())
        return;
    // Stopped before the wait, which processes events and could otherwise enter poll again and run
    // the script twice.
    m_timer.stop();
    m_dialog->activateWindow();
    if (QTest::qWaitForWindowActive(m_dialog)) {
        m_ran = true;
        m_script();
    }
    if (m_dialog && m_dialog->isVisible()) {
        m_leftOpen = true;
        m_dialog->reject();
    }
}

} // namespace korva::test
