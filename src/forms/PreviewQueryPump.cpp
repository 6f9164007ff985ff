// Keeps the preview answering while the report runs a query in the middle of making pages.
#include "forms/PreviewQueryPump.h"

#include "platform/data/Connection.h"
#include "platform/reporting/viewer/PageViewer.h"

#include <QApplication>

namespace korva {

// Answers the periodic calls of a running statement by processing events, with a result that says
// whether the statement should be cancelled. Inside a page slice it first disables the held
// controls, which regain their earlier state when the viewer reports the slice returned or when
// this object is destroyed. Outside a slice nothing is disabled and the statement is never
// cancelled from here.
PreviewQueryPump::PreviewQueryPump(Connection& connection, PageViewer& viewer,
                                   std::vector<QObject*> held)
    : m_watching(connection.statementControl(), *this)
    , m_viewer(viewer)
    , m_held(held.begin(), held.end()) {
    connect(&viewer, &PageViewer::sliceReturned, this, &PreviewQueryPump::release);
}

PreviewQueryPump::~PreviewQueryPump() {
    release();
}

bool PreviewQueryPump::statementRunning() {
    if (m_viewer.isInsideSlice()) {
        hold();
        QCoreApplication::processEvents();
        // A generation stopped meanwhile ("Cancelar", closing the window) needs no more rows.
        return !m_viewer.isGenerating();
    }
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_viewer.window())
        QCoreApplication::processEvents();
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return false;
}

void PreviewQueryPump::hold() {
    // A long statement calls this repeatedly; a second pass would record the controls as disabled,
    // and release would then leave them so.
    if (!m_disabled.empty())
        return;
    for (const QPointer<QObject>& control : m_held) {
        if (!control)
            continue;
        m_disabled.emplace_back(control, control->property("enabled").toBool());
        control->setProperty("enabled", false);
    }
}

void PreviewQueryPump::release() {
    // The list is emptied before the controls are restored, so a second release finds nothing and
    // the next hold records afresh.
    for (const auto& [control, enabled] : std::exchange(m_disabled, {})) {
        if (control)
            control->setProperty("enabled", enabled);
    }
}

} // namespace korva
