/*
 * Builds a BMP file in one byte array: the header fields are written at their fixed offsets, then
 * each pixel is coloured by asking whether it falls on the ink of a letter. Letters come from
 * small character grids enlarged by a whole factor, so no font is involved. Integers are stored
 * little-endian whatever the host's byte order.
 */
#include "plantdb/generator/BitmapLogo.h"

#include <QtEndian>

#include <array>

namespace korva::plantdb {

namespace {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
// A letter covers 30 x 42 pixels at this scale, and with the gap the next one starts 36 pixels
// further on.
constexpr int scale = 6;
constexpr int gap = 6;

using Glyph = std::array<const char*, glyphHeight>;

// The letters the seeded companies' initials use, five by seven pixels each.
const Glyph* glyphFor(QChar letter) {
    static const Glyph c = {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "};
    static const Glyph f = {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "};
    static const Glyph k = {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"};
    switch (letter.toUpper().unicode()) {
    case u'C':
        return &c;
    case u'F':
        return &f;
    case u'K':
        return &k;
    // A letter without a grid still takes up its cell; isInk() leaves it in the background colour.
    default:
        return nullptr;
    }
}

void putLittleEndian32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

} // namespace

QByteArray bitmapLogo(const QString& initials, quint32 background, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int pixelBytes = rowBytes * height;
    constexpr int headerBytes = 14 + 40;
    // The zero fill also supplies the row padding and the header fields not set below, among them
    // compression 0, meaning uncompressed.
    QByteArray bmp(headerBytes + pixelBytes, '\0');

    bmp[0] = 'B';
    bmp[1] = 'M';
    putLittleEndian32(bmp, 2, static_cast<quint32>(bmp.size()));
    putLittleEndian32(bmp, 10, headerBytes);
    putLittleEndian32(bmp, 14, 40); // BITMAPINFOHEADER
    putLittleEndian32(bmp, 18, static_cast<quint32>(width));
    putLittleEndian32(bmp, 22, static_cast<quint32>(height)); // positive: rows bottom-up
    qToLittleEndian(quint16{1}, bmp.data() + 26);             // planes
    qToLittleEndian(quint16{24}, bmp.data() + 28);            // bits per pixel
    putLittleEndian32(bmp, 34, static_cast<quint32>(pixelBytes));
    putLittleEndian32(bmp, 38, 2835); // 72 dpi
    putLittleEndian32(bmp, 42, 2835);

    // The last letter has no gap after it. Two initials give 2 * 36 - 6 = 66 pixels, so at the
    // default size left is 27 and top is 9.
    const auto textWidth = static_cast<int>(initials.size()) * (glyphWidth * scale + gap) - gap;
    const int left = (width - textWidth) / 2;
    const int top = (height - glyphHeight * scale) / 2;
    auto isInk = [&](int x, int y) {
        const int gx = x - left;
        const int gy = y - top;
        // Negative offsets must be refused before dividing: integer division rounds towards zero,
        // so gx = -3 would count as column 0 of the first letter.
        if (gx < 0 || gy < 0 || gy >= glyphHeight * scale)
            return false;
        const int cell = glyphWidth * scale + gap;
        const int index = gx / cell;
        const int column = gx % cell / scale;
        // Offsets 30 to 35 within a cell give column 5, which is the gap.
        if (index >= initials.size() || column >= glyphWidth)
            return false;
        const Glyph* glyph = glyphFor(initials.at(index));
        return glyph && (*glyph)[static_cast<std::size_t>(gy / scale)][column] == '#';
    };

    for (int y = 0; y < height; ++y) {
        // The top picture row goes last in the file, matching the positive height in the header.
        char* row = bmp.data() + headerBytes + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const quint32 colour = isInk(x, y) ? 0xFFFFFFu : background;
            // BMP stores a pixel as blue, green, red, so the lowest byte of 0xRRGGBB comes first.
            row[x * 3] = static_cast<char>(colour & 0xFF);
            row[x * 3 + 1] = static_cast<char>(colour >> 8 & 0xFF);
            row[x * 3 + 2] = static_cast<char>(colour >> 16 & 0xFF);
        }
    }
    return bmp;
}

} // namespace korva::plantdb
