#include "DeflateQueue.h"

#include <new>
#include <system_error>

#include <libdeflate.h>

namespace korva::pdf {

namespace {

/// Speed matters more than the last percents of size: reports run to thousands of pages. On
/// the 1,751 page streams of 100,000 report rows (25 MB of operators), libdeflate's level 1
/// writes 4.68 MB in 69 ms of one core, level 4 4.47 MB in 138 ms and level 6 4.18 MB in
/// 215 ms: the fastest level costs a twentieth more file for half the time.
constexpr int compressionLevel = 1;

} // namespace

void DeflateQueue::CompressorDeleter::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

DeflateQueue::DeflateQueue(Where where)
    : m_compressor(libdeflate_alloc_compressor(compressionLevel)) {
    if (!m_compressor)
        throw std::bad_alloc();
    if (where == Where::WorkerThread) {
        try {
            m_worker = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // No thread to be had (a process at its limit): the caller compresses.
        }
    }
}

DeflateQueue::~DeflateQueue() {
    if (!m_worker.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_one();
    m_worker.join();
}

void DeflateQueue::compress(Job& job) const {
    const auto size = static_cast<std::size_t>(job.input.size());
    const std::size_t bound = libdeflate_zlib_compress_bound(m_compressor.get(), size);
    job.output.resize(static_cast<qsizetype>(bound));
    const std::size_t deflated = libdeflate_zlib_compress(m_compressor.get(), job.input.constData(),
                                                          size, job.output.data(), bound);
    job.output.truncate(static_cast<qsizetype>(deflated));
    job.input = QByteArray();
}

void DeflateQueue::push(QByteArray data) {
    if (!m_worker.joinable()) {
        Job& job = m_jobs.emplace_back();
        job.input = std::move(data);
        compress(job);
        job.done = true;
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.emplace_back().input = std::move(data);
    }
    m_queued.notify_one();
}

qsizetype DeflateQueue::size() const {
    const std::lock_guard lock(m_mutex);
    return static_cast<qsizetype>(m_jobs.size());
}

bool DeflateQueue::frontReady() const {
    const std::lock_guard lock(m_mutex);
    return !m_jobs.empty() && m_jobs.front().done;
}

QByteArray DeflateQueue::takeFront() {
    std::unique_lock lock(m_mutex);
    m_compressed.wait(lock, [this] { return m_jobs.front().done; });
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    lock.unlock();
    if (job.error)
        std::rethrow_exception(job.error);
    return std::move(job.output);
}

void DeflateQueue::work() {
    // The worker compresses one job at a time, in order, so the first job not done is the next.
    const auto nextJob = [this]() -> Job* {
        for (Job& job : m_jobs)
            if (!job.done)
                return &job;
        return nullptr;
    };
    std::unique_lock lock(m_mutex);
    for (;;) {
        Job* job = nullptr;
        m_queued.wait(lock, [&] { return m_stopping || (job = nextJob()) != nullptr; });
        if (m_stopping)
            return;
        lock.unlock();
        try {
            compress(*job);
        } catch (...) {
            job->error = std::current_exception();
        }
        lock.lock();
        job->done = true;
        m_compressed.notify_one();
    }
}

} // namespace korva::pdf
