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
    explicit PdfDevice(QString fileName);
    ~PdfDevice() override;

    void begin(const RunInfo& info) override;
    void addPage(Page page) override;
    void finish() override;

private:
    QString m_fileName;
    std::unique_ptr<OutputFile> m_file;
    std::unique_ptr<pdf::PdfDocument> m_document;
};

} // namespace korva
