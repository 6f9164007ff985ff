// A PDF file written object by object: numbers reserved ahead, cross-reference table at the end.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

struct libdeflate_compressor;

namespace korva::pdf {

/// Writes the objects of one PDF file to a device, in any order of their numbers, and closes it
/// with the cross-reference table. A failed write throws ReportError naming the file.
class PdfFile {
public:
    PdfFile(QIODevice& device, QString fileName);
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
    void beginObject(int id);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void write(const char* bytes, qint64 size);

    struct CompressorDeleter {
        void operator()(libdeflate_compressor* compressor) const;
    };

    QIODevice& m_device;
    QString m_fileName;
    qint64 m_offset = 0;
    /// Byte offset of each object, by number (0 is the free head of the table).
    std::vector<qint64> m_offsets{0};
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> m_compressor;
    /// The last stream's compressed bytes; kept so its capacity serves the next stream.
    QByteArray m_deflated;
};

} // namespace korva::pdf
