// Text as the preview's search compares it: without letter case and accents.
#include "SearchText.h"

#include <algorithm>

namespace korva {

// Compatibility decomposition splits "Â" into "A" and a combining mark; dropping the non-spacing
// marks leaves "A", which case folding turns into "a".
QString foldForSearch(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            folded.append(character);
    }
    return folded.toCaseFolded();
}

// Pure ASCII has no accents to drop, so lowering A to Z byte by byte is enough and avoids the
// conversion to UTF-16 and back.
QByteArray foldUtf8ForSearch(QByteArrayView utf8) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    if (!ascii)
        return foldForSearch(QString::fromUtf8(utf8)).toUtf8();
    QByteArray folded(utf8.data(), utf8.size());
    for (char& byte : folded) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
    }
    return folded;
}

// Each search resumes behind the last match, so "aa" occurs twice in "aaaa". An empty needle would
// never advance the loop, hence the early return.
int countOccurrences(QByteArrayView haystack, QByteArrayView needle) {
    if (needle.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = haystack.indexOf(needle); at >= 0;
         at = haystack.indexOf(needle, at + needle.size()))
        ++count;
    return count;
}

} // namespace korva
