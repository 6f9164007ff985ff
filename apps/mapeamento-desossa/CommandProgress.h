// The progress line of mapeamento-desossa on standard error, and the checks that stop a run
// that was interrupted.
#pragma once

#include "platform/data/StatementControl.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace korva {

class DataSet;
class OutputDevice;

/// Watches the statements and the pages of one run. While statements run, the line shows the
/// time since the first one; while pages are made, the rows read, the pages so far and the pages
/// per second. The line is drawn only when `shown` (standard error is a terminal and --quiet is not
/// given), at most ten times a second, and cleared by clear(). An interruption (see Interruption.h)
/// cancels the running statement or stops the pages with RunInterrupted.
class CommandProgress final : public StatementWatcher {
public:
    explicit CommandProgress(bool shown);
    ~CommandProgress() override;

    bool statementRunning() override;

    /// The report's rows, whose number read so far is shown from now on; must outlive the
    /// run.
    void countRowsOf(const DataSet& rows) { m_rows = &rows; }
    /// `device` with every page counted on the line and an interruption checked before each
    /// page and before the output is completed.
    std::unique_ptr<OutputDevice> watch(std::unique_ptr<OutputDevice> device);
    /// Called for each page made; throws RunInterrupted.
    void pageMade();
    /// Removes the line.
    void clear();

private:
    void draw(const QString& text);

    bool m_shown;
    bool m_drawn = false;
    const DataSet* m_rows = nullptr;
    int m_pages = 0;
    QElapsedTimer m_sinceDrawn;
    QElapsedTimer m_statement;
    QElapsedTimer m_generation;
};

} // namespace korva
