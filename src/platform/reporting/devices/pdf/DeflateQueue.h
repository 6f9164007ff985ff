// Flate compression of a PDF's streams, in the order given, on a worker thread while the
// caller builds the next page, or on the caller's own thread.
#pragma once

#include "platform/core/OrderedWorkQueue.h"

#include <QByteArray>

#include <memory>

struct libdeflate_compressor;

namespace korva::pdf {

/// Streams go in with push() and come out compressed, in the same order, with takeFront(),
/// the same bytes on either thread. The worker, when there is one, is joined by the destructor,
/// so a document that fails or is abandoned leaves no thread behind.
class DeflateQueue {
public:
    using Where = QueueThread;

    /// A worker that cannot be started leaves the work on the caller's thread.
    explicit DeflateQueue(Where where);
    ~DeflateQueue();
    DeflateQueue(const DeflateQueue&) = delete;
    DeflateQueue& operator=(const DeflateQueue&) = delete;

    /// Queues `data` for compression; on the caller's thread, compresses it at once.
    void push(QByteArray data) { m_streams.push(std::move(data)); }
    /// Streams pushed and not yet taken.
    qsizetype size() const { return m_streams.size(); }
    /// True when the oldest stream is compressed, so takeFront() will not wait.
    bool frontReady() const { return m_streams.frontReady(); }
    /// The oldest stream, compressed in the zlib format PDF readers expect; waits until the
    /// worker is done with it, and throws what the worker threw compressing it.
    QByteArray takeFront() { return m_streams.takeFront(); }

private:
    struct CompressorDeleter {
        void operator()(libdeflate_compressor* compressor) const;
    };

    void compress(QByteArray& data) const;

    std::unique_ptr<libdeflate_compressor, CompressorDeleter> m_compressor;
    /// After the compressor, so that the worker is joined before the compressor is freed.
    OrderedWorkQueue<QByteArray> m_streams;
};

} // namespace korva::pdf
