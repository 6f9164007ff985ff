#include "SlicedGenerator.h"

#include "PageStore.h"
#include "platform/reporting/page/PageSource.h"
#include "platform/reporting/template/ReportError.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

constexpr std::chrono::milliseconds firstPageBudget{1000};

} // namespace

SlicedGenerator::SlicedGenerator(QObject* parent)
    : QObject(parent) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Events handled inside a slice (a query of the report that keeps the window answering,
        // a message box of the report) must not start another slice inside this one.
        if (m_inSlice)
            return;
        if (const std::exception_ptr error = runAsSlice([this] { runSteps(false); })) {
            stop();
            Q_EMIT failed(error);
        }
    });
}

template <typename Work> std::exception_ptr SlicedGenerator::runAsSlice(Work work) {
    m_inSlice = true;
    std::exception_ptr error;
    try {
        work();
    } catch (...) {
        if (isRunning())
            error = std::current_exception();
    }
    m_inSlice = false;
    Q_EMIT sliceReturned();
    return error;
}

void SlicedGenerator::refuseInsideSlice() const {
    if (m_inSlice)
        throw ReportError(u"The report is still being generated; try again in a moment."_s);
}

void SlicedGenerator::start(PageSource& source, PageStore& store) {
    refuseInsideSlice();
    stop();
    m_source = &source;
    m_store = &store;
    const std::exception_ptr error = runAsSlice([this] {
        m_source->start(*m_store);
        runSteps(true);
    });
    if (error) {
        stop();
        std::rethrow_exception(error);
    }
    if (isRunning())
        m_timer.start();
}

void SlicedGenerator::stop() {
    m_timer.stop();
    m_source = nullptr;
    m_store = nullptr;
}

bool SlicedGenerator::complete() {
    refuseInsideSlice();
    if (!isRunning())
        return true;
    bool completed = false;
    const std::exception_ptr error = runAsSlice([this, &completed] {
        // A stop handled while a step runs a query ends the loop before the next step.
        while (m_source->step()) {
            if (!isRunning())
                return;
        }
        completed = isRunning();
    });
    if (error) {
        stop();
        std::rethrow_exception(error);
    }
    if (completed)
        done();
    return completed;
}

void SlicedGenerator::runSteps(bool firstPage) {
    QElapsedTimer clock;
    clock.start();
    // The first slice is there to show the first page, however long it takes to make, within
    // reason: a report that prints nothing for long still lets the window answer.
    const auto budget = firstPage ? firstPageBudget.count() : m_budget.count();
    for (;;) {
        const bool more = m_source->step();
        // A window event handled inside the step (its query's progress, a message box of the
        // report) stopped it.
        if (!isRunning())
            return;
        if (!more) {
            done();
            return;
        }
        if (clock.elapsed() >= budget || (firstPage && m_store->count() > 0))
            break;
    }
    Q_EMIT progressed();
}

void SlicedGenerator::done() {
    stop();
    Q_EMIT progressed();
    Q_EMIT finished();
}

} // namespace korva
