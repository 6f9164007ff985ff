// Small company logos as Windows bitmap files, drawn without any font or GUI library.
#pragma once

#include <QByteArray>
#include <QString>

namespace korva::plantdb {

/// A 24-bit BMP file of width x height pixels: the initials (letters C, F and K; others are
/// left blank) in white, centred on the background colour 0xRRGGBB. The bytes are the same on
/// every machine.
QByteArray bitmapLogo(const QString& initials, quint32 background, int width = 120,
                      int height = 60);

} // namespace korva::plantdb
