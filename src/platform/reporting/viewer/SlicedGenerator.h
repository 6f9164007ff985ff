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
    /// Runs every remaining step now, as one long slice; false when the generation was stopped
    /// meanwhile (from an event handled while the report ran a query). Errors are thrown (the
    /// generation stops).
    bool complete();
    bool isRunning() const { return m_source != nullptr; }
    /// A slice (or complete()) is on the stack: events are being handled from inside it, while
    /// the report runs a query or shows a message. Starting or completing must wait until it
    /// returns (sliceReturned); stopping is allowed.
    bool isInsideSlice() const { return m_inSlice; }
    /// Throws ReportError while a slice is on the stack.
    void refuseInsideSlice() const;

Q_SIGNALS:
    /// A slice has run; the store may hold more pages.
    void progressed();
    /// The last page is in the store.
    void finished();
    /// A slice run between events failed; the generation has stopped.
    void failed(std::exception_ptr error);
    /// A slice (or complete()) has returned, however it ended.
    void sliceReturned();

private:
    /// Runs work as a slice. Returns its error; an error of a generation stopped meanwhile
    /// (typically its query, cancelled by the stop) is dropped with the generation.
    template <typename Work> std::exception_ptr runAsSlice(Work work);
    /// Runs steps until the budget is spent or, with firstPage, the store holds a page.
    void runSteps(bool firstPage);
    void done();

    QTimer m_timer;
    std::chrono::milliseconds m_budget{25};
    PageSource* m_source = nullptr;
    PageStore* m_store = nullptr;
    bool m_inSlice = false;
};

} // namespace korva
