// Replacement of every occurrence of a text.
#include "ReplaceAll.h"

namespace korva {

QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText) {
    // QString::replace would insert newText between every character for an empty oldText.
    if (oldText.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(oldText); at >= 0; at = text.indexOf(oldText, from)) {
        result += QStringView(text).mid(from, at - from);
        result += newText;
        from = at + oldText.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

} // namespace korva
