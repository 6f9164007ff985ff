#include "SlicedGenerator.h"

#include "PageSource.h"
#include "PageStore.h"

#include <QElapsedTimer>

namespace korva {

SlicedGenerator::SlicedGenerator(QObject* parent)
    : QObject(parent) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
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
    QElapsedTimer clock;
    clock.start();
    const auto budget = m_budget.count();
    for (;;) {
        if (!m_source->step()) {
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
