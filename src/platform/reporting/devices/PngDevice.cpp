#include "PngDevice.h"

#include "platform/reporting/page/PagePainter.h"
#include "platform/reporting/template/ReportError.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korva {

PngDevice::PngDevice(QString fileName, int dotsPerInch)
    : m_fileName(std::move(fileName))
    , m_dotsPerInch(dotsPerInch) {}

QString PngDevice::fileFor(int position) const {
    if (m_fileName.contains(u"%1"_s))
        return m_fileName.arg(position);
    const QFileInfo info(m_fileName);
    const QString suffix = info.suffix().isEmpty() ? u"png"_s : info.suffix();
    return info.path() + u'/' + info.completeBaseName() + u'-' + QString::number(position) + u'.' +
           suffix;
}

void PngDevice::begin(const RunInfo&) {
    m_position = 0;
}

void PngDevice::addPage(Page page) {
    const double dotsPerMm = m_dotsPerInch / 25.4;
    QImage image(static_cast<int>(std::lround(page.paperMm().width() * dotsPerMm)),
                 static_cast<int>(std::lround(page.paperMm().height() * dotsPerMm)),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerMm * 1000.0));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PagePainter(dotsPerMm).paint(painter, page);
    }
    const QString file = fileFor(++m_position);
    QImageWriter writer(file, "png");
    if (!writer.write(image))
        throw ReportError(u"Cannot write the image \"%1\": %2"_s.arg(file, writer.errorString()));
}

} // namespace korva
