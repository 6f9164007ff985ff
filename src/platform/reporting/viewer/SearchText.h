// Text as the preview's search compares it: without letter case and accents.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace korva {

/// The text with its letters case-folded and their accents dropped ("CÂMARA" -> "camara"),
/// so that a search finds a word however it is written. Characters without accents pass as
/// they are.
QString foldForSearch(QStringView text);

/// foldForSearch of UTF-8 text, as UTF-8; ASCII takes a fast road.
QByteArray foldUtf8ForSearch(QByteArrayView utf8);

/// How often `needle` occurs in `haystack` without overlapping; 0 for an empty needle.
int countOccurrences(QByteArrayView haystack, QByteArrayView needle);

} // namespace korva
