// Runs a page source in short slices between the events of the user-interface thread.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <exception>

namespace korva {

class PageSource;
class PageStore;

/// Generation without threads: a zero timer runs the source's steps for at most a time budget
/// per slice, then lets the window handle its events, so the first pages show and the window
/// answers while a long report is still being made.
class SlicedGenerator : public QObject {
    Q_OBJECT

public:
    explicit SlicedGenerator(QObject* parent = nullptr);

    std::chrono::milliseconds budget() const { return m_budget; }
    /// The longest a slice runs before the window handles its events again.
    void setBudget(std::chrono::milliseconds budget) { m_budget = budget; }

    /// Starts the source into store and runs a first slice at once, ending as soon as the first
    /// page is in the store (or after a second); errors of that slice are thrown. Later slices
    /// follow between events. Source and store must outlive the generation (or stop() it).
    void start(PageSource& source, PageStore& store);
    /// Abandons the generation; the pages made so far stay in the store.
    void stop();
    /// Runs every remaining step now. Errors are thrown (the generation stops).
    void complete();
    bool isRunning() const { return m_source != nullptr; }

Q_SIGNALS:
    /// A slice has run; the store may hold more pages.
    void progressed();
    /// The last page is in the store.
    void finished();
    /// A slice run between events failed; the generation has stopped.
    void failed(std::exception_ptr error);

private:
    /// Runs steps until the budget is spent or, with firstPage, the store holds a page.
    void runSlice(bool firstPage);
    void done();

    QTimer m_timer;
    std::chrono::milliseconds m_budget{25};
    PageSource* m_source = nullptr;
    PageStore* m_store = nullptr;
    bool m_inSlice = false;
};

} // namespace korva
