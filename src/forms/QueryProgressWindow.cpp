// The small window that shows a report's queries at work and lets the user cancel them.
#include "forms/QueryProgressWindow.h"

#include "platform/data/Connection.h"

#include <QCoreApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Queries shorter than this show no window.
constexpr qint64 showAfterMs = 500;

} // namespace

QueryProgressWindow::QueryProgressWindow(Connection& connection, QWidget* parent)
    : m_watching(connection.statementControl(), *this)
    , m_parent(parent) {
    m_elapsed.start();
}

QueryProgressWindow::~QueryProgressWindow() = default;

QString QueryProgressWindow::labelText(qint64 seconds) {
    return u"Consultando o banco de dados...\n%1 s"_s.arg(seconds);
}

void QueryProgressWindow::showWindow() {
    m_window = std::make_unique<QProgressDialog>(m_parent);
    m_window->setWindowTitle(m_parent ? m_parent->windowTitle() : QString());
    m_window->setCancelButtonText(u"Cancelar"_s);
    m_window->setRange(0, 0);
    m_window->setMinimumDuration(0);
    m_window->setAutoClose(false);
    m_window->setAutoReset(false);
    // No other window of the module or the host takes input while the queries run.
    m_window->setWindowModality(Qt::ApplicationModal);
    QObject::connect(m_window.get(), &QProgressDialog::canceled, m_window.get(),
                     [this] { m_cancelled = true; });
    m_window->setLabelText(labelText(m_elapsed.elapsed() / 1000));
    m_window->show();
}

bool QueryProgressWindow::statementRunning() {
    if (!m_window && m_elapsed.elapsed() >= showAfterMs)
        showWindow();
    if (m_window) {
        m_window->setLabelText(labelText(m_elapsed.elapsed() / 1000));
        QCoreApplication::processEvents();
    } else {
        // Before the window keeps them out, a click could close the form under the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return m_cancelled;
}

} // namespace korva
