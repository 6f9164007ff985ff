#include "SlicedGenerator.h"

#include "PageStore.h"
#include "platform/reporting/page/PageSource.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace korva {
namespace {

constexpr std::chrono::milliseconds firstPageBudget{1000};

} // namespace

SlicedGenerator::SlicedGenerator(QObject* parent)
    : QObject(parent) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // An event of the report that runs a nested event loop (a message box) must not start
        // another slice inside this one.
        if (m_inSlice)
            return;
        try {
            runSlice(false);
        } catch (...) {
            stop();
            Q_EMIT failed(std::current_exception());
        }
    });
}

void SlicedGenerator::start(PageSource& source, PageStore& store) {
    stop();
    m_source = &source;
    m_store = &store;
    try {
        m_source->start(store);
        runSlice(true);
    } catch (...) {
        stop();
        throw;
    }
    if (isRunning())
        m_timer.start();
}

void SlicedGenerator::stop() {
    m_timer.stop();
    m_source = nullptr;
    m_store = nullptr;
}

void SlicedGenerator::complete() {
    if (!isRunning())
        return;
    try {
        while (m_source->step()) {
        }
    } catch (...) {
        stop();
        throw;
    }
    done();
}

void SlicedGenerator::runSlice(bool firstPage) {
    m_inSlice = true;
    const auto sliceDone = qScopeGuard([this] { m_inSlice = false; });
    QElapsedTimer clock;
    clock.start();
    // The first slice is there to show the first page, however long it takes to make, within
    // reason: a report that prints nothing for long still lets the window answer.
    const auto budget = firstPage ? firstPageBudget.count() : m_budget.count();
    for (;;) {
        const bool more = m_source->step();
        // A window event handled inside the step (a message box of the report) stopped it.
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
