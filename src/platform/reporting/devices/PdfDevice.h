// PDF output: text stays text, fonts embedded.
#pragma once

#include "platform/reporting/page/OutputDevice.h"

#include <QString>

#include <memory>

namespace korva {

class OutputFile;

namespace pdf {
class PdfDocument;
}

/// PDF output: text stays text, fonts embedded (subsets). The file appears only when finish()
/// succeeds, so a failed output leaves no partial PDF behind.
class PdfDevice : public OutputDevice {
public:
    /// Where the page streams are compressed. On a machine with more than one core, a worker
    /// thread compresses a page while the next is made; it lives from begin() until finish()
    /// or the device's end. The file's bytes are the same either way.
    enum class Compression { SecondCoreWhenThere, CallerThread };

    explicit PdfDevice(QString fileName,
                       Compression compression = Compression::SecondCoreWhenThere);
    ~PdfDevice() override;

    void begin(const RunInfo& info) override;
    void addPage(Page page) override;
    void finish() override;

private:
    QString m_fileName;
    Compression m_compression;
    std::unique_ptr<OutputFile> m_file;
    std::unique_ptr<pdf::PdfDocument> m_document;
};

} // namespace korva
