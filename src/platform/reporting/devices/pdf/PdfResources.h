// The fonts and images a PDF's pages share, each embedded once.
#pragma once

#include "PdfFont.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRawFont>

#include <memory>
#include <vector>

namespace korva::pdf {

class PdfFile;

/// Every page refers to one resource dictionary; it lists what any page used and is written
/// after the last page, with the fonts.
class PdfResources {
public:
    explicit PdfResources(PdfFile& file);

    int objectId() const { return m_objectId; }
    /// The font for a face (any pixel size); faces are told apart by family, style and weight.
    PdfFont& font(const QRawFont& raw);
    /// The resource name of an image, written to the file the first time it is used.
    QByteArray image(const QImage& image);

    /// Writes the fonts and the dictionary. True when a font needs PDF 1.6.
    bool write();

private:
    int writeImage(const QImage& image);

    PdfFile& m_file;
    int m_objectId = 0;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    QHash<QString, PdfFont*> m_fontsByFace;
    /// Image object numbers by the image's cache key, and in order of first use.
    QHash<qint64, int> m_imagesByKey;
    std::vector<int> m_images;
};

} // namespace korva::pdf
