// Keeps the preview answering while the report runs a query in the middle of making pages.
#pragma once

#include "platform/data/StatementControl.h"

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

namespace korva {

class Connection;
class PageViewer;

/// While alive, watches the statements of the connection a preview's report queries. One that
/// runs inside a slice of page generation handles the window's events every 50 ms, so that the
/// window repaints, scrolls and turns pages, and the status line's "Cancelar" (which stops the
/// generation) also cancels the statement: the slice then ends without a message and the pages
/// made stay. Until the slice returns, `held` (the controls that would print or run statements
/// of their own: "Imprime", the exports; widgets or actions) are disabled. Any other statement
/// (an export's, a print's) lets the window repaint but keeps user input waiting, unless
/// another modal window (the print window) already keeps it from the preview.
class PreviewQueryPump final : public QObject, public StatementWatcher {
public:
    PreviewQueryPump(Connection& connection, PageViewer& viewer, std::vector<QObject*> held);
    ~PreviewQueryPump() override;
    PreviewQueryPump(const PreviewQueryPump&) = delete;
    PreviewQueryPump& operator=(const PreviewQueryPump&) = delete;

    bool statementRunning() override;

private:
    void hold();
    void release();

    ScopedStatementWatcher m_watching;
    PageViewer& m_viewer;
    std::vector<QPointer<QObject>> m_held;
    /// The held controls disabled until the slice returns, each with whether it was enabled.
    std::vector<std::pair<QPointer<QObject>, bool>> m_disabled;
};

} // namespace korva
