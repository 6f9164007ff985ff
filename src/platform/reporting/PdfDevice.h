// PDF output: text stays text, fonts embedded.
#pragma once

#include "OutputDevice.h"
#include "PagePainter.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPdfWriter;

namespace korva {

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
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<PagePainter> m_pagePainter;
    int m_pages = 0;
};

} // namespace korva
