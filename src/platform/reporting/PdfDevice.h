// PDF output: text stays text, fonts embedded.
#pragma once

#include "OutputDevice.h"
#include "PagePainter.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;
class QSaveFile;

namespace korva {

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
    void setPaper(QSizeF paperMm);

    QString m_fileName;
    QString m_title;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<PagePainter> m_pagePainter;
    int m_pages = 0;
};

} // namespace korva
