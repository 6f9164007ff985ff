// The small window that shows a report's queries at work and lets the user cancel them.
#pragma once

#include "platform/data/StatementControl.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace korva {

class Connection;

/// While alive, watches the statements of a connection. Once they have run for half a second
/// a modal window over `parent` shows "Consultando o banco de dados..." with the elapsed time
/// and a "Cancelar" button, which cancels the running statement (it then throws
/// StatementCancelled, a silent abort). The thread's events are processed every 50 ms while a
/// statement runs, user input only once the window shows and keeps the other windows out.
class QueryProgressWindow final : public StatementWatcher {
public:
    QueryProgressWindow(Connection& connection, QWidget* parent);
    ~QueryProgressWindow() override;
    QueryProgressWindow(const QueryProgressWindow&) = delete;
    QueryProgressWindow& operator=(const QueryProgressWindow&) = delete;

    bool statementRunning() override;

    /// The window's text after `seconds` of queries.
    static QString labelText(qint64 seconds);

private:
    void showWindow();

    ScopedStatementWatcher m_watching;
    QPointer<QWidget> m_parent;
    std::unique_ptr<QProgressDialog> m_window;
    QElapsedTimer m_elapsed;
    bool m_cancelled = false;
};

} // namespace korva
