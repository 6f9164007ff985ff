/*
 * Renders each page to a raster image, encodes it as PNG and keeps it in a temporary file until
 * the run ends. addPage() does the rendering and writing, and its temporaries collect in m_pages,
 * whose order gives the page positions. finish() renames them to the names from fileFor() and
 * deletes leftover images with higher positions.
 */
#include "PngDevice.h"

#include "OutputFile.h"
#include "platform/reporting/page/PagePainter.h"
#include "platform/reporting/template/ReportError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString imageKind = u"the image"_s;

// Encodes into memory, so that encoding errors are reported apart from the write errors, which
// come from writeToDescriptor with the system's reason.
QByteArray encodedPng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw ReportError(u"Cannot encode a page as PNG: %1"_s.arg(writer.errorString()));
    return png;
}

/// Whether `path` names a regular file itself, not through a link.
bool isRegularFile(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

PngDevice::PngDevice(QString fileName, int dotsPerInch)
    : m_fileName(std::move(fileName))
    , m_dotsPerInch(dotsPerInch) {}

PngDevice::~PngDevice() = default;

// With "%1" the position replaces the marker: "p%1.png" gives "p3.png" for page 3. Otherwise only
// the last suffix is split off, so "out/sales.v2.png" gives "out/sales.v2-3.png", and a name
// without a suffix gets "png".
QString PngDevice::fileFor(int position) const {
    if (m_fileName.contains(u"%1"_s))
        return m_fileName.arg(position);
    const QFileInfo info(m_fileName);
    const QString suffix = info.suffix().isEmpty() ? u"png"_s : info.suffix();
    return info.path() + u'/' + info.completeBaseName() + u'-' + QString::number(position) + u'.' +
           suffix;
}

void PngDevice::begin(const RunInfo&) {
    // Destroying the temporaries of an unfinished run also deletes their files.
    m_pages.clear();
}

void PngDevice::addPage(Page page) {
    // At 150 dots per inch this is about 5.906 dots per mm, so A4 paper of 210 x 297 mm becomes
    // 1240 x 1754 pixels.
    const double dotsPerMm = m_dotsPerInch / 25.4;
    QImage image(static_cast<int>(std::lround(page.paperMm().width() * dotsPerMm)),
                 static_cast<int>(std::lround(page.paperMm().height() * dotsPerMm)),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerMm * 1000.0));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter painter(&image);
        PagePainter(dotsPerMm).paint(painter, page);
    }
    // The page is not yet in m_pages, so the first one sees size 0 and gets position 1.
    const QString file = fileFor(static_cast<int>(m_pages.size()) + 1);
    // Links are resolved here, so the temporary lies beside the file they lead to, not beside the
    // link.
    const QFileInfo target(checkedOutputPath(file, imageKind));
    // Beside its image, so that putting it in place is a rename within one file system.
    auto part = std::make_unique<QTemporaryFile>(target.absolutePath() + u"/."_s +
                                                 target.fileName() + u".XXXXXX"_s);
    const QByteArray png = encodedPng(image);
    if (!part->open())
        throw ReportError(
            u"Cannot write %1 \"%2\": %3"_s.arg(imageKind, file, part->errorString()));
    if (const QString reason = writeToDescriptor(part->handle(), png.constData(), png.size());
        !reason.isEmpty())
        throw ReportError(u"Cannot write %1 \"%2\": %3"_s.arg(imageKind, file, reason));
    part->close();
    // Kept only once fully written; after an exception above, the local pointer deletes the
    // partial file.
    m_pages.push_back(std::move(part));
}

void PngDevice::finish() {
    for (std::size_t index = 0; index < m_pages.size(); ++index) {
        QTemporaryFile& part = *m_pages[index];
        const QString file = fileFor(static_cast<int>(index) + 1);
        // Resolved again because the name may have changed on disk since addPage() checked it.
        const QString target = checkedOutputPath(file, imageKind);
        // An image that replaces one keeps its permissions; a new one gets the usual ones.
        const QFileInfo existing(target);
        part.setPermissions(existing.exists()
                                ? existing.permissions()
                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // std::rename replaces an existing target in one step, whereas QFile::rename refuses to
        // overwrite.
        if (std::rename(QFile::encodeName(part.fileName()).constData(),
                        QFile::encodeName(target).constData()) != 0)
            throw ReportError(u"Cannot write %1 \"%2\": %3"_s.arg(
                imageKind, file, QString::fromLocal8Bit(std::strerror(errno))));
        // The file now belongs to the output set, so the temporary object must no longer delete
        // it.
        part.setAutoRemove(false);
    }
    // The pages of an earlier, longer run after the last one would read as part of this run.
    for (int position = static_cast<int>(m_pages.size()) + 1; isRegularFile(fileFor(position));
         ++position)
        QFile::remove(fileFor(position));
    m_pages.clear();
}

} // namespace korva
