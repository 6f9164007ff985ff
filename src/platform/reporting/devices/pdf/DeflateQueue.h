// Flate compression of a PDF's streams, in the order given, on a worker thread while the
// caller builds the next page, or on the caller's own thread.
#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

struct libdeflate_compressor;

namespace korva::pdf {

/// Streams go in with push() and come out compressed, in the same order, with takeFront().
/// The worker, when there is one, lives as long as the queue: it is started by the
/// constructor and joined by the destructor, so a document that fails or is abandoned leaves
/// no thread behind. Both places give the same bytes.
class DeflateQueue {
public:
    enum class Where { CallerThread, WorkerThread };

    /// A worker that cannot be started leaves the work on the caller's thread.
    explicit DeflateQueue(Where where);
    ~DeflateQueue();
    DeflateQueue(const DeflateQueue&) = delete;
    DeflateQueue& operator=(const DeflateQueue&) = delete;

    /// Queues `data` for compression; on the caller's thread, compresses it at once.
    void push(QByteArray data);
    /// Streams pushed and not yet taken.
    qsizetype size() const;
    /// True when the oldest stream is compressed, so takeFront() will not wait.
    bool frontReady() const;
    /// The oldest stream, compressed in the zlib format PDF readers expect; waits until the
    /// worker is done with it, and throws what the worker threw compressing it.
    QByteArray takeFront();

private:
    struct Job {
        QByteArray input;
        QByteArray output;
        std::exception_ptr error;
        bool done = false;
    };
    struct CompressorDeleter {
        void operator()(libdeflate_compressor* compressor) const;
    };

    void compress(Job& job) const;
    void work();

    std::unique_ptr<libdeflate_compressor, CompressorDeleter> m_compressor;
    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_compressed;
    /// Jobs in push order; the worker takes the first not done. Elements keep their address
    /// while others are added or taken, so the worker compresses one outside the lock.
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace korva::pdf
