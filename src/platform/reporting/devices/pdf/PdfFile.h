// A PDF file written object by object: numbers reserved ahead, cross-reference table at the end.
#pragma once

#include "DeflateQueue.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <deque>
#include <vector>

namespace korva::pdf {

/// Writes the objects of one PDF file to a device, in any order of their numbers, and closes it
/// with the cross-reference table. Streams may be compressed on a worker thread: objects then
/// reach the device a little later, in the order they were given, so the file's bytes are the
/// same either way. The bytes reach the device in blocks of 64 KB. A failed write throws
/// ReportError naming the file, from the call that filled a block or a later one, at the
/// latest from finish().
class PdfFile {
public:
    PdfFile(QIODevice& device, QString fileName,
            DeflateQueue::Where compression = DeflateQueue::Where::CallerThread);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    /// A new object number, to refer to before the object is written.
    int reserve();
    /// Writes object `id` whole: its dictionary or value.
    void writeObject(int id, const QByteArray& body);
    /// Writes object `id` as a stream compressed with Flate; `dictionary` holds the entries
    /// besides /Length and /Filter, without the enclosing << >>.
    void writeStream(int id, const QByteArray& dictionary, const QByteArray& data);
    /// The cross-reference table and trailer. Every reserved object must have been written.
    void finish(int catalog, int info);

private:
    /// An object given and not yet written: its whole body, or a stream's dictionary entries
    /// while the stream waits in the compression queue.
    struct PendingObject {
        int id = 0;
        QByteArray bytes;
        bool isStream = false;
    };

    /// Writes the objects given so far as far as their streams are compressed; with
    /// `everything`, waits for every stream.
    void writePending(bool everything);
    void writeObjectNow(int id, const QByteArray& body);
    void writeStreamNow(int id, const QByteArray& dictionary, const QByteArray& deflated);
    void beginObject(int id);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    /// Adds bytes to the buffer, handing it to the device when full.
    void write(const char* bytes, qint64 size);
    void flush();

    QIODevice& m_device;
    QString m_fileName;
    qint64 m_offset = 0;
    /// Bytes not yet handed to the device: a page is a handful of short writes, and the device
    /// may be unbuffered (a write to the file each).
    QByteArray m_buffer;
    /// Byte offset of each object, by number (0 is the free head of the table).
    std::vector<qint64> m_offsets{0};
    std::deque<PendingObject> m_pending;
    DeflateQueue m_deflate;
};

} // namespace korva::pdf
