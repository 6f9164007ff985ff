/*
 * Hands pages the names under which they refer to fonts and images, and writes the dictionary that
 * resolves those names. The constructor reserves the dictionary's object number, so pages can
 * point to it before its contents are known. Images go to the file on first use, while fonts are
 * gathered and written in write(), which therefore has to follow the last page's font() and
 * image() calls.
 */
#include "PdfResources.h"

#include "PdfFile.h"
#include "PdfSyntax.h"

using namespace Qt::StringLiterals;

namespace korva::pdf {

PdfResources::PdfResources(PdfFile& file)
    : m_file(file)
    , m_objectId(file.reserve()) {}

PdfFont& PdfResources::font(const QRawFont& raw) {
    const QString face = u"%1|%2|%3|%4"_s.arg(raw.familyName(), raw.styleName())
                             .arg(raw.weight())
                             .arg(static_cast<int>(raw.style()));
    PdfFont*& found = m_fontsByFace[face];
    if (!found) {
        // The caller's pixel size is dropped on a copy, so one PdfFont in thousandths of an em
        // serves a face at whatever size it is drawn. Owning it by pointer keeps the returned
        // reference valid when m_fonts grows.
        QRawFont em = raw;
        em.setPixelSize(emUnits);
        m_fonts.push_back(std::make_unique<PdfFont>(m_file, std::move(em),
                                                    "F" + QByteArray::number(m_fonts.size() + 1)));
        found = m_fonts.back().get();
    }
    return *found;
}

QByteArray PdfResources::image(const QImage& image) {
    // A key not seen yet gets 0, which is no usable PDF object number and so marks an image still
    // to be written. The reference survives writeImage(), which leaves the hash alone.
    int& id = m_imagesByKey[image.cacheKey()];
    if (id == 0) {
        id = writeImage(image);
        m_images.push_back(id);
    }
    return "Im" + QByteArray::number(id);
}

int PdfResources::writeImage(const QImage& image) {
    // Colour as 8-bit RGB rows; transparency, when there is any, as a grey soft mask.
    // Straight (not premultiplied) colour, so partly transparent pixels keep their colour.
    const QImage rgb =
        image.hasAlphaChannel()
            ? image.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB888)
            : image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(static_cast<qsizetype>(rgb.width()) * rgb.height() * 3);
    // Scan lines are padded to 32 bits, so rows are copied without the padding: at a width of 5
    // that is 15 bytes of 16.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    const QByteArray size = "/Width " + QByteArray::number(image.width()) + "/Height " +
                            QByteArray::number(image.height()) + "/BitsPerComponent 8";
    QByteArray mask;
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray levels;
        for (int y = 0; y < alpha.height(); ++y)
            levels.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), alpha.width());
        const int maskId = m_file.reserve();
        m_file.writeStream(maskId, "/Type/XObject/Subtype/Image/ColorSpace/DeviceGray" + size,
                           levels);
        mask = "/SMask " + QByteArray::number(maskId) + " 0 R";
    }
    const int id = m_file.reserve();
    m_file.writeStream(
        id, "/Type/XObject/Subtype/Image/ColorSpace/DeviceRGB/Interpolate true" + size + mask,
        pixels);
    return id;
}

bool PdfResources::write() {
    bool needsPdf16 = false;
    QByteArray body("<</ProcSet[/PDF/Text/ImageB/ImageC]/Font<<");
    for (const auto& font : m_fonts) {
        font->write(m_file);
        needsPdf16 = needsPdf16 || font->needsPdf16();
        body.append('/' + font->resourceName() + ' ' + QByteArray::number(font->objectId()) +
                    " 0 R");
    }
    body.append(">>/XObject<<");
    // The names match those image() returned: object 12 is listed as /Im12 12 0 R.
    for (const int id : m_images)
        body.append("/Im" + QByteArray::number(id) + ' ' + QByteArray::number(id) + " 0 R");
    body.append(">>>>");
    m_file.writeObject(m_objectId, body);
    return needsPdf16;
}

} // namespace korva::pdf
